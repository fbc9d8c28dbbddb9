#pragma once

#include "PageInfo.h"

#include "CStdString.h"
#include "JPUISession.h"

#include <wx/dynarray.h>
#include <wx/image.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class BitmapSource;
class BitmapView;
class JobThread;

// The pages of one previewed job in display order (document pages, blank and tab sheets), with
// the two workers that fill in their thumbnails: the page fetcher (JobThread), which has the host
// write each missing page image into the job's temporary folder, and the bitmap loader
// (BitmapSource), which loads those files for the views. It owns the pages and both workers.
//
// Threads: the GUI thread builds the list, starts and stops the workers and answers the views.
// While the workers run the list does not change (Reset first ends the fetcher and pauses the
// loader). The loader's worker calls IsBitmapFileReady, GetBitmap and SetJobPageIndex; the
// fetcher's calls UpdateBitmapSource; a page's source changes whole under its own lock. Make the
// loader before the fetcher. ExitThreads waits, yielding to the toolkit, until both workers
// have ended; the destructor does so before anything goes.
class PageControl
{
public:
    using Pages = std::vector<std::unique_ptr<PageInfo>>;

    static constexpr int DefaultNumCuts = 5;

    PageControl(long uiSession, const CStdStr<wchar_t>& jobId);
    virtual ~PageControl();
    PageControl(const PageControl&) = delete;
    PageControl& operator=(const PageControl&) = delete;

    // Ends the fetcher, pauses the loader and forgets its requests, and destroys every page.
    virtual void Reset();
    // The tab layout from the job's mixed-media settings; a job the session does not list keeps
    // 5 positions, first to last.
    virtual void InitPageProps(long uiSession);

    // Makes the loader, its worker paused.
    void InitBitmapSource();
    // Makes the job's temporary folder and starts the fetcher on the page numbers (from 0).
    void InitJobSource(long uiSession, const std::vector<int>& pageNums);
    // Ends the fetcher, then the loader; returns once both have ended.
    void ExitThreads();
    bool AreThreadsExited() const;
    // Loader's worker: the fetcher fetches the document page at list position `index` next.
    void SetJobPageIndex(int index);

    // The loader's operations; without a loader they do nothing (false).
    bool PauseRequest();
    void ResumeRequest();
    bool RequestBitmaps(BitmapView* view, const wxArrayInt& shown, const wxArrayInt& buffered,
                        bool reset);
    void ResetRequest();

    // Loader's worker: a sheet needs no file; a document page is ready once its file is; an
    // index outside the list has nothing to wait for.
    bool IsBitmapFileReady(int index) const;
    // The tab position (0 = top) of the tab sheet at the index.
    int GetTabNum(int index) const;
    void SetPaperMaxHeight();
    int GetPaperMaxHeight() const { return m_iPaperMaxHeight; }
    static void DeletePages(Pages& pages);
    // 1 + the document pages before the index.
    int GetPageNumFromIndex(int index) const;
    // The position of the document page with that number (from 1); 0 for an empty list, the
    // length when there is no such page.
    int GetIndexFromPageNum(int pageNum) const;
    wxString GetPageTitle(int index) const;
    // Fetcher's worker: the page with that number (from 1) takes the source; a number that names
    // no page is ignored.
    void UpdateBitmapSource(int pageNum, const PageSource& source);

    // The toolkit's image type by the file name's extension (PNG, BMP, JPG, JPEG in any case);
    // wxBITMAP_TYPE_INVALID for any other.
    static wxBitmapType GetImageType(const wxString& path);
    // Turns the image file by 90, 180 or 270 degrees clockwise and writes it back in its type,
    // replacing the file whole; false when it could not be read or written.
    static bool SaveRotatedBitmap(const wxString& path, wxBitmapType type, int angle);

    std::unique_ptr<PageInfo> GetNewPage(const CStdStr<wchar_t>& path, PAGE_TYPE kind,
                                         const SizeInfo& size) const;
    // Position -1, any other negative one or one at or past the end appends.
    void InsertPage(std::unique_ptr<PageInfo> page, int position);
    void InsertPage(const CStdStr<wchar_t>& path, int position, PAGE_TYPE kind,
                    const SizeInfo& size);
    // Loader's worker: the page image, turned upright once (the file is rewritten and the page's
    // rotation cleared). `size` receives GetDiffPageSize when the page has an image file. The null
    // image for an empty path, an unknown type or a file that does not read whole. A JPEG is
    // decoded at a reduced scale when `atLeast` is fully specified, never below that size.
    virtual wxImage GetBitmap(int index, SizeInfo& size, const wxSize& atLeast = wxDefaultSize);

    const CStdStr<wchar_t>& GetJobId() const { return m_strJobId; }
    bool IsProcessed() const { return m_bProcessed; }
    Pages& GetPages() { return m_vPages; }
    const Pages& GetPages() const { return m_vPages; }
    const TabInfo& GetTabInfo() const { return m_tabInfo; }
    void SetTabInfo(const TabInfo& info) { m_tabInfo = info; }

private:
    bool IsIndex(int index) const;

    CStdStr<wchar_t> m_strJobId;
    bool m_bProcessed = false;
    Pages m_vPages;
    int m_iPaperMaxHeight = 0;
    TabInfo m_tabInfo{DefaultNumCuts, true};
    std::unique_ptr<BitmapSource> m_pBitmapSource;
    std::unique_ptr<JobThread> m_pJobThread; // replaced only while the loader is paused
    wxString m_strBlankTitle;
    wxString m_strTabTitle;
};
