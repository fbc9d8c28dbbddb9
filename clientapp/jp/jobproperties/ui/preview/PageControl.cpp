/*
 * Keeps the ordered page list of one previewed job and runs the two workers that fill it. A
 * request travels from the loader, which asks for a page by list position through SetJobPageIndex,
 * to the fetcher, whose answer comes back by page number through UpdateBitmapSource and wakes the
 * loader. Both directions convert between list positions and document page numbers, because
 * inserted sheets take a position but no number. The workers hold a pointer to this object, so
 * they are stopped or paused before the list or the fetcher changes.
 */
#include "PageControl.h"

#include "BitmapSource.h"
#include "JPCtrlData.h"
#include "JPResourceManager.h"
#include "JobManager.h"
#include "JobThread.h"
#include "UILanguageManager.h"

#include <algorithm>

PageControl::PageControl(long uiSession, const CStdStr<wchar_t>& jobId)
    : m_strJobId(jobId), m_strBlankTitle(UILanguageManager::Localize1("Blank")),
      m_strTabTitle(UILanguageManager::Localize1("Tab"))
{
    const JPUISession* session = GetControlData(static_cast<int32_t>(uiSession));
    // Without a session the job counts as not processed, and page numbers are then found by
    // counting document pages.
    m_bProcessed = session != nullptr && session->GetJobManager().IsJobProcessed(jobId);
    Reset();
}

PageControl::~PageControl()
{
    // Both workers read this object, so they must have ended before their objects and then the
    // pages are destroyed.
    ExitThreads();
    m_pJobThread.reset();
    m_pBitmapSource.reset();
    DeletePages(m_vPages);
}

void PageControl::Reset()
{
    // The loader is paused first because its worker reaches the fetcher through SetJobPageIndex;
    // dropping the fetcher while it runs would leave that call a dead pointer. Nothing here
    // resumes the loader afterwards.
    if (m_pBitmapSource != nullptr) {
        m_pBitmapSource->PauseRequest();
        m_pBitmapSource->Reset(nullptr);
    }
    m_pJobThread.reset();
    m_iPaperMaxHeight = 0;
    DeletePages(m_vPages);
}

void PageControl::InitPageProps(long uiSession)
{
    const JPUISession* session = GetControlData(static_cast<int32_t>(uiSession));
    // Read into a local, so that a failed query leaves the present layout untouched.
    TabInfo info;
    if (session != nullptr && session->GetJobTabInfo(m_strJobId, info) >= 0)
        m_tabInfo = info;
}

void PageControl::InitBitmapSource()
{
    if (m_pBitmapSource != nullptr)
        return;
    m_pBitmapSource = std::make_unique<BitmapSource>(this);
    m_pBitmapSource->RequestThread(/*once=*/false);
}

void PageControl::InitJobSource(long uiSession, const std::vector<int>& pageNums)
{
    const JPUISession* session = GetControlData(static_cast<int32_t>(uiSession));
    if (session == nullptr)
        return;
    const std::string folder =
        session->GetResources().GetJobTempPath(static_cast<int32_t>(uiSession), m_strJobId);
    // The loader must not call SetJobPageIndex while the pointer is being replaced. It is resumed
    // below only if it was running, so a caller that paused it earlier keeps it paused.
    const bool loaderWasRunning = PauseRequest();
    // The new fetcher is constructed before the assignment destroys a previous one.
    m_pJobThread = std::make_unique<JobThread>(static_cast<int>(uiSession), this, folder,
                                               pageNums);
    m_pJobThread->ResumeThread();
    if (loaderWasRunning)
        ResumeRequest();
}

void PageControl::ExitThreads()
{
    if (m_pJobThread != nullptr)
        m_pJobThread->ExitThread();
    if (m_pBitmapSource != nullptr)
        m_pBitmapSource->ExitThread();
}

bool PageControl::AreThreadsExited() const
{
    const auto exited = [](const ThreadInfo* worker) {
        // A worker that was never made counts as exited.
        return worker == nullptr || worker->GetStatus() == ThreadInfo::StatusExited;
    };
    return exited(m_pJobThread.get()) && exited(m_pBitmapSource.get());
}

void PageControl::SetJobPageIndex(int index)
{
    if (m_pJobThread == nullptr || !IsIndex(index))
        return;
    // The fetcher counts from 0. In a processed job each list item has its own number; otherwise
    // sheets are left out: for page, tab, page, index 2 gives page number 2 and so 1 here.
    const int number = m_bProcessed ? index : GetPageNumFromIndex(index) - 1;
    m_pJobThread->SetIndex(number);
}

bool PageControl::PauseRequest()
{
    return m_pBitmapSource != nullptr && m_pBitmapSource->PauseRequest();
}

void PageControl::ResumeRequest()
{
    if (m_pBitmapSource != nullptr)
        m_pBitmapSource->ResumeRequest();
}

bool PageControl::RequestBitmaps(BitmapView* view, const wxArrayInt& shown,
                                 const wxArrayInt& buffered, bool reset)
{
    return m_pBitmapSource != nullptr &&
           m_pBitmapSource->RequestBitmaps(view, shown, buffered, reset);
}

void PageControl::ResetRequest()
{
    if (m_pBitmapSource != nullptr)
        m_pBitmapSource->Reset(nullptr);
}

bool PageControl::IsBitmapFileReady(int index) const
{
    if (!IsIndex(index))
        return true; // no page to wait for: GetBitmap answers the null image
    const PageInfo& page = *m_vPages[static_cast<size_t>(index)];
    return page.GetType() != PAGE_TYPE_PAGE || page.HasFile();
}

int PageControl::GetTabNum(int index) const
{
    // Clamping lets an index past the end count all tabs and a negative one count none.
    const int end = std::clamp(index, 0, static_cast<int>(m_vPages.size()));
    const auto tabsBefore = std::count_if(m_vPages.begin(), m_vPages.begin() + end,
                                          [](const std::unique_ptr<PageInfo>& page) {
                                              return page->GetType() == PAGE_TYPE_TAB;
                                          });
    // At least one cut, as the remainder below would otherwise divide by zero. With 5 cuts and 6
    // tabs before the index the remainder is 1: position 1 when running first to last, else 5 - 1
    // - 1 = 3.
    const int cuts = std::max(1, static_cast<int>(m_tabInfo.nCuts));
    const int position = static_cast<int>(tabsBefore % cuts);
    return m_tabInfo.bFirstToLast ? position : cuts - 1 - position;
}

void PageControl::SetPaperMaxHeight()
{
    // Computed afresh, so it must be called again after pages or their paper sizes change; an
    // empty list gives 0.
    m_iPaperMaxHeight = 0;
    for (const std::unique_ptr<PageInfo>& page : m_vPages)
        m_iPaperMaxHeight =
            std::max(m_iPaperMaxHeight, static_cast<int>(page->GetProperties().m_paperSize.height));
}

void PageControl::DeletePages(Pages& pages)
{
    while (!pages.empty())
        pages.pop_back();
}

int PageControl::GetPageNumFromIndex(int index) const
{
    const int end = std::clamp(index, 0, static_cast<int>(m_vPages.size()));
    const auto pagesBefore = std::count_if(m_vPages.begin(), m_vPages.begin() + end,
                                           [](const std::unique_ptr<PageInfo>& page) {
                                               return page->GetType() == PAGE_TYPE_PAGE;
                                           });
    return 1 + static_cast<int>(pagesBefore);
}

// Counts document pages until the number is reached: in page, tab, page, number 2 gives index 2.
// Number 3 gives the length 3, which InsertPage takes as a request to append.
int PageControl::GetIndexFromPageNum(int pageNum) const
{
    int number = 0;
    for (size_t i = 0; i < m_vPages.size(); ++i) {
        if (m_vPages[i]->GetType() == PAGE_TYPE_PAGE && ++number == pageNum)
            return static_cast<int>(i);
    }
    return static_cast<int>(m_vPages.size());
}

wxString PageControl::GetPageTitle(int index) const
{
    if (!IsIndex(index))
        return wxString();
    switch (m_vPages[static_cast<size_t>(index)]->GetType()) {
    case PAGE_TYPE_PAGE:
        return wxString::Format("%d", GetPageNumFromIndex(index));
    case PAGE_TYPE_TAB:
        return m_strTabTitle;
    default:
        return m_strBlankTitle;
    }
}

void PageControl::UpdateBitmapSource(int pageNum, const PageSource& source)
{
    // The thumbnails of a processed job include the inserted sheets, so the number maps straight
    // to a position; otherwise sheets have to be skipped.
    const int index = m_bProcessed ? pageNum - 1 : GetIndexFromPageNum(pageNum);
    if (!IsIndex(index))
        return;
    // The source is stored before the loader is woken, so that its next IsBitmapFileReady finds
    // the file.
    m_vPages[static_cast<size_t>(index)]->SetSource(source);
    if (m_pBitmapSource != nullptr)
        m_pBitmapSource->WakeThread();
}

std::unique_ptr<PageInfo> PageControl::GetNewPage(const CStdStr<wchar_t>& path, PAGE_TYPE kind,
                                                  const SizeInfo& size) const
{
    return std::make_unique<PageInfo>(PageSource(path), kind, PageProps(size));
}

void PageControl::InsertPage(std::unique_ptr<PageInfo> page, int position)
{
    // A valid position puts the page before the item now there. Later items move up by one, but
    // the PageInfo objects stay where they are in memory.
    if (position < 0 || position >= static_cast<int>(m_vPages.size()))
        m_vPages.push_back(std::move(page));
    else
        m_vPages.insert(m_vPages.begin() + position, std::move(page));
}

void PageControl::InsertPage(const CStdStr<wchar_t>& path, int position, PAGE_TYPE kind,
                             const SizeInfo& size)
{
    InsertPage(GetNewPage(path, kind, size), position);
}

bool PageControl::IsIndex(int index) const
{
    return index >= 0 && index < static_cast<int>(m_vPages.size());
}
