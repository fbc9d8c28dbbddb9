/*
 * Each ThreadCall removes one page number from the list, has the server write that page's file and
 * points the page list at it. The number goes before the fetch, so a failed page is not tried
 * again.
 */
#include "JobThread.h"

#include "JPServer.h"
#include "LocalText.h"
#include "JPUISession.h"
#include "JPCtrlData.h"
#include "PageControl.h"

#include <algorithm>

JobThread::JobThread(int uiSession, PageControl* pageControl, const std::string& folder,
                     const std::vector<int>& pageNums)
    : m_vPageNums(pageNums), m_strFolder(folder),
      m_pPageControl(pageControl)
{
    const JPUISession* session = GetControlData(uiSession);
    m_pServer = session != nullptr ? session->GetServer() : nullptr;
    RequestThread(/*once=*/true);
}

JobThread::~JobThread()
{
    ExitThread();
}

void JobThread::SetIndex(int value)
{
    m_iNextIndex.store(value);
}

void JobThread::TakeIndex()
{
    // Read and clear are one atomic step, so a SetIndex arriving in between is not lost; of
    // several requests the last wins.
    const int value = m_iNextIndex.exchange(NoIndex);
    if (value == NoIndex)
        return;
    const auto found = std::find(m_vPageNums.begin(), m_vPageNums.end(), value);
    if (found != m_vPageNums.end())
        m_iCursor = static_cast<int>(found - m_vPageNums.begin());
}

bool JobThread::ThreadCall()
{
    if (m_vPageNums.empty() || m_pServer == nullptr)
        return false;
    TakeIndex();
    // Erasing the last entry leaves the cursor past the end: with pages 4 and 7 left and the
    // cursor at 1, page 7 goes, then the cursor steps back to 0 for page 4.
    if (m_iCursor >= static_cast<int>(m_vPageNums.size()))
        m_iCursor = static_cast<int>(m_vPageNums.size()) - 1;
    const int number = m_vPageNums[m_iCursor];
    m_vPageNums.erase(m_vPageNums.begin() + m_iCursor);

    const CStdStr<wchar_t> widePath =
        LocalToWide(m_strFolder + "/" + std::to_string(number) + ".jpg");
    int32_t rotation = 0;
    if (!m_pServer->GetJobPageBitmap(m_pPageControl->GetJobId(), number, widePath, rotation))
        return false;
    m_pPageControl->UpdateBitmapSource(number + 1, PageSource(widePath, rotation / 90));
    return true;
}
