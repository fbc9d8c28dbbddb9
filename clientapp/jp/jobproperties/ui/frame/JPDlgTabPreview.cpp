/*
 * Builds the dialog in a fixed order: the page list and its properties, then the job's page
 * layout, then the thumbnail set and the view made from them. The view is handed plain pointers to
 * the page list and the thumbnail set, so it has to go before they do. The close handler, the
 * button handler and the destructor share one routine for ending the workers.
 */
#include "JPDlgTabPreview.h"

#include "JPUIBitmaps.h"
#include "PageBitmapInfo.h"
#include "PageControl.h"
#include "TabPreviewPages.h"
#include "UIBase.h"

#include "UILanguageManager.h"
#include "UIResourceManager.h"

#include <wx/button.h>
#include <wx/settings.h>
#include <wx/sizer.h>

namespace {

constexpr int CloseId = 5101;
constexpr int ButtonBorder = 10;
constexpr int TitlePoints = 12;
const wxColour ViewBackground(240, 240, 240);

} // namespace

JPDlgTabPreview::JPDlgTabPreview(long session, wxWindow* parent, const CStdStr<wchar_t>& jobId,
                                 bool processed, bool master)
    : wxDialog(parent, wxID_ANY, WithoutMnemonic(Tr("Previe&w"))), m_sessionId(session)
{
    m_pageControl = std::make_unique<PageControl>(session, jobId);
    m_pageControl->InitBitmapSource();
    m_pageControl->InitPageProps(session);
    m_bitmapInfo = std::make_unique<PageBitmapInfo>();
    InitBitmapSize(jobId, processed, master);
    // The size carries two heights, not a width and a height: 260 for the thumbnails and the
    // tallest paper. InitBitmapSize comes first so that both arguments are read from the finished
    // layout.
    m_bitmapInfo->SetBitmaps(m_pageControl->GetPages(),
                             wxSize(ThumbnailHeight, m_pageControl->GetPaperMaxHeight()));
    CreateView();
    Bind(wxEVT_CLOSE_WINDOW, &JPDlgTabPreview::OnClose, this);
    Bind(wxEVT_BUTTON, &JPDlgTabPreview::OnCancel, this, CloseId);
}

JPDlgTabPreview::~JPDlgTabPreview()
{
    ExitThreads();
    m_pageControl->ResetRequest();
    // Members are destroyed before the base class removes its child windows, so without this call
    // the view would outlive the page list and the thumbnail set it points to.
    DestroyChildren();
}

void JPDlgTabPreview::CreateView()
{
    m_view = new JPUIBitmaps(this, m_pageControl.get(), m_bitmapInfo.get(), wxHORIZONTAL);
    m_view->GetDrawState().m_font =
        wxFont(TitlePoints, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
               UIResourceManager::GetUIFontName(), UIResourceManager::GetUIFontEncoding());
    m_view->SetBackgroundColour(ViewBackground);
    m_view->GetMetrics().m_iBitmapHeight = ThumbnailHeight;
    // The font and thumbnail height are set before this because the row height read below becomes
    // the view's minimum height and, through SetSizerAndFit, shapes the dialog.
    m_view->UpdateRowHeight();
    // One row of thumbnails with its titles, and the scroll bar below it.
    const int height = m_view->GetMetrics().m_iRowHeight + ViewMargin +
                       wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this);
    m_view->SetMinSize(wxSize(ViewWidth, height));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_view, 1, wxEXPAND);
    sizer->Add(UIBase::CreateButtonUI(this, CloseId, Tr("&Close")), 0,
               wxALIGN_RIGHT | wxALL, ButtonBorder);
    SetSizerAndFit(sizer);
}

void JPDlgTabPreview::InitBitmapSize(const CStdStr<wchar_t>& jobId, bool processed, bool master)
{
    const TabPreviewJob job = TabPreviewPages::ReadJob(m_sessionId, jobId, processed, master);
    m_pageCount = job.pageCount;
    const std::vector<int> missing = TabPreviewPages::Build(*m_pageControl, job);
    if (!missing.empty())
        m_pageControl->InitJobSource(m_sessionId, missing);
}

void JPDlgTabPreview::ExitThreads()
{
    if (m_pageControl != nullptr)
        m_pageControl->ExitThreads();
}

void JPDlgTabPreview::OnClose(wxCloseEvent& event)
{
    ExitThreads();
    event.Skip();
}

void JPDlgTabPreview::OnCancel(wxCommandEvent& event)
{
    ExitThreads();
    event.Skip();
}
