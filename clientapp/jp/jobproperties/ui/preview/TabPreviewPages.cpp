/*
 * Turns a job's thumbnail files and mixed-media entries into the page list of a preview. ReadJob
 * gathers the facts from the session, and Build uses them to lay out the document pages in number
 * order, then adds the inserted sheets and special papers, and returns the page numbers that still
 * need an image. For a processed job the sheets are already among the thumbnails, so the same
 * layout is made on a scratch list and its kinds and papers are copied over. Range texts are split
 * in one place, which keeps the sheet count and the insert positions in step.
 */
#include "TabPreviewPages.h"

#include "JPJobPageInfo.h"
#include "PageControl.h"

#include "JPCtrlData.h"
#include "JPResourceManager.h"
#include "JPServer.h"
#include "JPUISession.h"
#include "JobManager.h"
#include "QnControlInfo.h"
#include "QnMMSetting.h"

#include <wx/string.h>

#include <algorithm>
#include <climits>
#include <cwctype>

namespace {

// In hundredths of a point: 612 by 792 points, or 8.5 by 11 inches.
const SizeInfo USLetter(61200, 79200);
// A job's mixed media lists far fewer entries; the walk stops here whatever the model answers.
constexpr int MaxEntries = 10000;

// The integer at `pos` (an optional sign and digits), clamped to the int range; `pos` moves
// past it. 0 and `pos` unchanged without digits.
int ReadNumber(const std::wstring& text, size_t& pos)
{
    size_t at = pos;
    const bool negative = at < text.size() && text[at] == L'-';
    if (at < text.size() && (text[at] == L'-' || text[at] == L'+'))
        ++at;
    if (at >= text.size() || !std::iswdigit(text[at]))
        return 0;
    long long value = 0;
    // Clamping after each digit keeps the product far inside long long, however many digits
    // follow.
    for (; at < text.size() && std::iswdigit(text[at]); ++at)
        value = std::min<long long>(value * 10 + (text[at] - L'0'), INT_MAX);
    pos = at;
    return static_cast<int>(negative ? -value : value);
}

std::vector<std::wstring> RangeItems(const CStdStr<wchar_t>& range, bool& before)
{
    const std::wstring text = QnMMSetting::RevertInsertRange(range, before);
    std::vector<std::wstring> items;
    size_t start = 0;
    // The last item ends at the text's length, which moves start one past it and ends the loop.
    // Empty items are dropped: "1,,3" gives two.
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(L',', start), text.size());
        if (comma > start)
            items.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return items;
}

void SetPaperSize(PageInfo& page, const SizeInfo& size)
{
    PageProps props = page.GetProperties();
    props.m_paperSize = size;
    props.m_pageSize = size;
    page.SetProperties(props);
}

// Puts the entries' sheets between the list's document pages and gives the pages of the
// mixed-paper ranges their paper. The list holds `documentPages` document pages, maybe more.
void ApplyEntries(PageControl& pages, const std::vector<TabPreviewEntry>& entries,
                  int documentPages)
{
    for (const TabPreviewEntry& entry : entries) {
        if (!TabPreviewPages::IsInsert(entry.kind)) {
            for (const int pageNum : TabPreviewPages::GetRangePages(entry.range, documentPages)) {
                const int index = pages.GetIndexFromPageNum(pageNum);
                // An index equal to the length means the list has no such page.
                if (index < static_cast<int>(pages.GetPages().size()))
                    SetPaperSize(*pages.GetPages()[static_cast<size_t>(index)], entry.paperSize);
            }
            continue;
        }
        const PAGE_TYPE kind = entry.kind == MMSettingBlankInsert ? PAGE_TYPE_BLANK : PAGE_TYPE_TAB;
        bool before = false;
        // The numbers name the document page each sheet goes in front of. When two entries name
        // the same place, the later entry's sheet lands next to the page, behind the earlier
        // one's.
        const std::vector<int> numbers =
            TabPreviewPages::GetPageNumbers(entry.range, before, documentPages);
        // Last first: the earlier sheets' places count document pages only and stay put.
        for (auto number = numbers.rbegin(); number != numbers.rend(); ++number)
            pages.InsertPage(L"", pages.GetIndexFromPageNum(*number), kind, entry.paperSize);
    }
}

// The server's thumbnails of a processed job hold the inserted sheets already: the kinds and
// papers of the laid-out document pages and sheets go to the thumbnails in order.
void MarkProcessedPages(PageControl& pages, const TabPreviewJob& job)
{
    // The thumbnail count includes the sheets: 12 thumbnails with 2 inserted sheets leave 10
    // document pages. The floor of 0 covers entries that ask for more sheets than there are
    // thumbnails.
    const int documentPages =
        std::max(0, job.pageCount - TabPreviewPages::CountInsertSheets(job.entries));
    // A scratch list that gets neither loader nor fetcher; its pages have empty paths because only
    // kinds and papers are taken from it.
    PageControl layout(-1, L"");
    for (int page = 0; page < documentPages; ++page)
        layout.InsertPage(L"", -1, PAGE_TYPE_PAGE, job.paperSize);
    ApplyEntries(layout, job.entries, documentPages);
    // The layout can come out longer than the thumbnails when the sheets outnumber them. Build has
    // already added an item for each thumbnail number, and leftover files after those keep their
    // kind and paper.
    const size_t count = std::min<size_t>(layout.GetPages().size(), job.pageCount);
    for (size_t index = 0; index < count; ++index) {
        PageInfo& page = *pages.GetPages()[index];
        const PageInfo& laidOut = *layout.GetPages()[index];
        page.SetType(laidOut.GetType());
        SetPaperSize(page, laidOut.GetProperties().m_paperSize);
    }
}

SizeInfo JobPaperSize(const QnControlInfo& model, int32_t job)
{
    KeyValue setting(L"*PageSize", L"");
    // The job's own setting comes first, then the control's current one, then the model's
    // substitute for an absent size, and US Letter when none of them gives dimensions.
    if (job < 0 || model.GetJobControlSetting(job, setting) < 0)
        (void)model.GetControlCurrentSetting(L"*PageSize", setting.value);
    CStdStr<wchar_t> size = setting.value;
    int32_t width = 0;
    int32_t height = 0;
    if (size.empty() || model.GetPaperSizeDimension(size, width, height, L"Point") < 0) {
        (void)model.GetAbsentPaperSize(size);
        if (model.GetPaperSizeDimension(size, width, height, L"Point") < 0)
            return USLetter;
    }
    return width > 0 && height > 0 ? SizeInfo(width, height) : USLetter;
}

std::vector<TabPreviewEntry> MixedMediaEntries(long uiSession)
{
    JPJobPageInfo info(uiSession);
    (void)info.UpdateMediaViewSettings();
    std::vector<TabPreviewEntry> entries;
    // Entries are numbered from 1, and the first number the model refuses ends the list.
    for (int number = 1; number <= MaxEntries && info.SetMixedMediaPageInfo(number, false);
         ++number) {
        const PAGEINFO& page = info.GetMixedMediaPageInfo();
        entries.push_back({page.mixedMediaKind, page.rangeText, page.pageSize});
    }
    return entries;
}

} // namespace

bool TabPreviewPages::IsInsert(int32_t kind)
{
    return kind == MMSettingBlankInsert || kind == MMSettingTab;
}

TabPreviewJob TabPreviewPages::ReadJob(long uiSession, const CStdStr<wchar_t>& jobId,
                                       bool processed, bool master)
{
    TabPreviewJob job;
    job.processed = processed;
    job.master = master;
    const JPUISession* session = GetControlData(static_cast<int32_t>(uiSession));
    // Without a session the job goes back with just its two flags set and its other members at
    // their defaults.
    if (session == nullptr)
        return job;
    if (const JPServer* server = session->GetServer())
        job.pageCount = std::clamp(server->GetJobThumnailCount(jobId), 0, MaxPageCount);
    session->GetResources().GetJobFileNames(static_cast<int32_t>(uiSession), jobId,
                                            job.fileNames);
    if (const QnControlInfo* model = session->GetControlInfo())
        job.paperSize = JobPaperSize(*model, session->GetJobManager().GetJobIndex(jobId));
    if (!master)
        job.entries = MixedMediaEntries(uiSession);
    return job;
}

std::vector<int> TabPreviewPages::Build(PageControl& pages, const TabPreviewJob& job)
{
    const int pageCount = std::clamp(job.pageCount, 0, MaxPageCount);
    std::vector<std::string> files = job.fileNames;
    // Equal numbers are ordered by path, so which of two files wins does not depend on the order
    // they were listed in. Files without a number get -1 and sort first.
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        const int left = GetFilePageNumber(a);
        const int right = GetFilePageNumber(b);
        return left != right ? left < right : a < b;
    });
    // A page's file goes to its number's place; a second file of the same number is a leftover.
    std::vector<std::string> byNumber(static_cast<size_t>(pageCount));
    std::vector<std::string> unplaced;
    for (const std::string& file : files) {
        const int number = GetFilePageNumber(file);
        // With 3 pages and the files 0.jpg, 0.png, 2.png and 7.png, 0.jpg and 2.png take their
        // places, 0.png is dropped, 7.png is unplaced and number 1 is missing.
        if (number < 0 || number >= pageCount)
            unplaced.push_back(file);
        else if (byNumber[static_cast<size_t>(number)].empty())
            byNumber[static_cast<size_t>(number)] = file;
    }
    std::vector<int> missing;
    for (int number = 0; number < pageCount; ++number) {
        const std::string& file = byNumber[static_cast<size_t>(number)];
        if (file.empty())
            missing.push_back(number);
        // A missing page still gets its item, with an empty path, so later pages keep their
        // positions and the fetcher can fill in the file afterwards.
        pages.InsertPage(wxString::FromUTF8(file).ToStdWstring(), -1, PAGE_TYPE_PAGE,
                         job.paperSize);
    }
    for (const std::string& file : unplaced)
        pages.InsertPage(wxString::FromUTF8(file).ToStdWstring(), -1, PAGE_TYPE_PAGE,
                         job.paperSize);
    // Runs after all document pages are in the list, because entries find their places by counting
    // those pages.
    if (!job.master) {
        if (job.processed)
            MarkProcessedPages(pages, job);
        else
            ApplyEntries(pages, job.entries, pageCount);
    }
    // Comes last, since an inserted sheet or a mixed paper may be the tallest.
    pages.SetPaperMaxHeight();
    return missing;
}

std::vector<int> TabPreviewPages::GetPageNumbers(const CStdStr<wchar_t>& range, bool& before,
                                                 int pageCount)
{
    std::vector<int> numbers;
    for (const std::wstring& item : RangeItems(range, before)) {
        size_t pos = 0;
        int number = ReadNumber(item, pos);
        // -1 stands for the last page. With 10 pages it becomes 10 when inserting before, or 11
        // when inserting after, and 11 names no page, so the sheet goes to the end unless unplaced
        // files follow.
        if (number == -1)
            number = pageCount;
        // INT_MAX is left as it is, since adding 1 would overflow.
        numbers.push_back(before || number == INT_MAX ? number : number + 1);
    }
    return numbers;
}

int TabPreviewPages::CountInsertSheets(const std::vector<TabPreviewEntry>& entries)
{
    int sheets = 0;
    for (const TabPreviewEntry& entry : entries) {
        bool before = false;
        if (IsInsert(entry.kind))
            sheets += static_cast<int>(RangeItems(entry.range, before).size());
    }
    return sheets;
}

// With 10 pages, "2-4" gives 2, 3 and 4, and "8--1" gives 8, 9 and 10, as the second dash is read
// as the sign of -1. Pages named by overlapping items appear more than once.
std::vector<int> TabPreviewPages::GetRangePages(const CStdStr<wchar_t>& range, int pageCount)
{
    const auto resolved = [pageCount](int number) { return number == -1 ? pageCount : number; };
    std::vector<int> pages;
    bool before = false;
    for (const std::wstring& item : RangeItems(range, before)) {
        size_t pos = 0;
        const int first = resolved(ReadNumber(item, pos));
        int last = first;
        if (pos < item.size() && item[pos] == L'-') {
            size_t end = pos + 1;
            const int number = ReadNumber(item, end);
            // Without digits after the dash, "5-" stays the single page 5; a reversed range such
            // as "6-2" shrinks to its first page.
            if (end > pos + 1)
                last = std::max(first, resolved(number));
        }
        // Cut to the pages from 1 to the page count, so 0 or text without a number yields nothing.
        for (int page = std::max(first, 1); page <= std::min(last, pageCount); ++page)
            pages.push_back(page);
    }
    return pages;
}

int TabPreviewPages::GetFilePageNumber(const std::string& path)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return -1;
    const size_t slash = path.rfind('/', dot);
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::wstring name = wxString::FromUTF8(path.substr(start, dot - start)).ToStdWstring();
    size_t pos = 0;
    const int number = ReadNumber(name, pos);
    // The name must start with the number: "12.png" and "12a.png" give 12, "page3.png" gives -1.
    // Build treats a negative number as unplaced.
    return pos == 0 ? -1 : number;
}
