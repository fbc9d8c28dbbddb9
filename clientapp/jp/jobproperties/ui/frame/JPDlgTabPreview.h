#pragma once

#include "CStdString.h"

#include <wx/dialog.h>

#include <memory>

class JPUIBitmaps;
class PageBitmapInfo;
class PageControl;

// The modal "Preview" dialog: the page thumbnails of one server job, with the blank and tab
// sheets of its mixed media at their places (TabPreviewPages lays them out). It owns the page
// list with its two workers, which start during construction, and the thumbnails' bitmap set;
// the view is a child window. Closing it, by any path, waits until both workers have ended.
// GUI thread only.
class JPDlgTabPreview : public wxDialog
{
public:
    static constexpr int ThumbnailHeight = 260; // pixels of the tallest paper
    static constexpr int ViewWidth = 720;
    static constexpr int ViewMargin = 12; // below the titles

    // `processed`: the server's thumbnails hold the inserted sheets already; `master`: a
    // variable-data master, whose mixed media does not apply.
    JPDlgTabPreview(long session, wxWindow* parent, const CStdStr<wchar_t>& jobId, bool processed,
                    bool master);
    ~JPDlgTabPreview() override;

    // Lays out the page list and starts fetching the pages not on disk.
    void InitBitmapSize(const CStdStr<wchar_t>& jobId, bool processed, bool master);
    // Returns once both workers have ended; the toolkit's events keep flowing meanwhile.
    void ExitThreads();

    int GetPageCount() const { return m_pageCount; }
    PageControl* GetPageControl() const { return m_pageControl.get(); }
    JPUIBitmaps* GetView() const { return m_view; }

private:
    void CreateView();
    void OnClose(wxCloseEvent& event);
    void OnCancel(wxCommandEvent& event);

    long m_sessionId;
    int m_pageCount = 0;
    std::unique_ptr<PageControl> m_pageControl;
    std::unique_ptr<PageBitmapInfo> m_bitmapInfo;
    JPUIBitmaps* m_view = nullptr; // child window, destroyed before the page list
};
