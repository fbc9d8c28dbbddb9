/*
 * Builds the booklet maker's notebook, wizard pages and button row, and moves the user through
 * them. The advanced page comes first, because the wizard pages are handed its type control and
 * are sized together with it. Back and Next go through SelectNextBasicGroup, which validates the
 * shown page and picks the next index, and then SelectBasicGroup, which swaps the windows in the
 * row sizer. No index of the current page is stored: the page whose window is shown is the current
 * one, so only one may be shown at a time. Each switch ends by asking for a second measuring after
 * the next paint.
 */
#include "BmDlgBookletMaker.h"

#include "BmCoverContentGroupControl.h"
#include "BmPageAlignGroupControl.h"
#include "BmPerfectCoverGroupControl.h"
#include "BmSizeGroupControl.h"
#include "BmSummaryGroupControl.h"
#include "BmTypeGroupControl.h"
#include "BmUIAdvanced.h"
#include "BmWrapTypeCoverGroupControl.h"
#include "JPUIBMMaker.h"
#include "JPUIBMRadios.h"

#include "JPFrameServices.h"
#include "JPUIConfig.h"

#include "JPCtrlData.h"
#include "JPResourceManager.h"
#include "JPUISession.h"
#include "UILanguageManager.h"

#include "QnControlInfo.h"

#include <wx/button.h>
#include <wx/filefn.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

#include <algorithm>

namespace {

using namespace BookletWizardSteps;

constexpr int DialogStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;
constexpr int BasicPage = 0;
constexpr int AdvancedPage = 1;
constexpr int SidePicture = 0;
const wxColour BasicBackground(205, 205, 205);
const wxPoint ProgressPlace(10, 36);

wxString NextLabel()
{
    return Tr("Next") + " >";
}

// Only -1 in both coordinates means that nothing is stored: (-1, 40) is returned as a real place.
// The "nothing stored" answer is wxDefaultPosition, which the constructor tests before it moves
// the dialog.
wxPoint StoredPlace(long session)
{
    const JPUIConfig* config = GetJPUIConfig(session);
    if (config == nullptr || (config->m_nBMDlgX == -1 && config->m_nBMDlgY == -1))
        return wxDefaultPosition;
    return wxPoint(config->m_nBMDlgX, config->m_nBMDlgY);
}

// Forgets the best size the toolkit gave each window of the tree.
void InvalidateBestSizes(wxWindow& window)
{
    for (wxWindow* child : window.GetChildren())
        InvalidateBestSizes(*child);
    window.InvalidateBestSize();
}

int NewId(long session)
{
    return GetControlData(static_cast<int32_t>(session))->GetResources().GetNewId();
}

} // namespace

// The order matters: Init saves keys and disables options before any control can write to the
// model, and the controls must exist before BackupSettings and the first page selection. A failed
// advanced page ends the construction early, without a button row; ShowModal makes the same
// IsFailed test and does not show such a dialog.
BmDlgBookletMaker::BmDlgBookletMaker(long session, wxWindow* parent)
    : JPDlgContainer(session, parent, CStdStr<wchar_t>(), StoredPlace(session), wxDefaultSize,
                     DialogStyle)
{
    // The base centres the dialog; a stored place wins.
    const wxPoint place = StoredPlace(session);
    if (place != wxDefaultPosition)
        Move(place);
    SetTitle(Tr("Booklet Maker"));
    Init();
    CreateUIs();
    if (IsFailed())
        return;
    BackupSettings();
    InitNoteBookPage();
}

// Covers a dialog that was built but never run: without this the options disabled in Init would
// stay disabled. After a modal run m_ended is already set and End is not repeated.
BmDlgBookletMaker::~BmDlgBookletMaker()
{
    if (!m_ended)
        End();
}

void BmDlgBookletMaker::Init()
{
    // The media keys come from the model's own flag, so the list follows the printer's controls
    // and is not fixed here.
    if (QnControlInfo* model = Model()) {
        std::vector<CStdStr<wchar_t>> mediaKeys;
        model->GetControlsWithPPDFlag(mediaKeys, L"MediaKey");
        for (const CStdStr<wchar_t>& key : mediaKeys)
            BackupSetting(key);
    }
    // The booklet key first: the advanced page writes "TwoUp" while it is built when the jobs
    // name no common booklet type, and Cancel must give each job its own type back.
    for (const wchar_t* key : {L"*QnRIPBooklet", L"*QnPCMID", L"*QnBookletReduce",
                               L"*QnBookCoverEnabled", L"*QnBookCoverInType"})
        BackupSetting(CStdStr<wchar_t>(key));
    // The list must be filled before the call below, which loops over it: with an empty list
    // nothing would be disabled.
    m_otherOptions = {L"False", L"Speed", L"Double"};
    SetOtherKeyConstraints(false);
}

// Also true before CreateAdvancedUI has run, as m_advanced is still null then. A page that failed
// stays in m_advanced, so the answer holds for the dialog's whole life.
bool BmDlgBookletMaker::IsFailed() const
{
    return m_advanced == nullptr || m_advanced->IsFailed();
}

// Searches the job container, not the dialog's own controls; null when there is no container.
JPUIBase* BmDlgBookletMaker::Item(const wchar_t* key) const
{
    JPUIContainer* container = GetJobContainer();
    return container != nullptr ? container->GetUIBaseFromKeyword(CStdStr<wchar_t>(key)) : nullptr;
}

// --- Building ---

void BmDlgBookletMaker::CreateUIs()
{
    SetSizer(new wxBoxSizer(wxVERTICAL));
    CreateNoteBookPages();
    if (IsFailed())
        return;
    GetSizer()->Add(m_notebook, 0, 0, 0);
    CreateButtonUIs();
    // Fitted last, so that the first size counts both the notebook and the button row.
    GetSizer()->Fit(this);
}

void BmDlgBookletMaker::CreateNoteBookPages()
{
    m_notebook = new wxNotebook(this, wxID_ANY);
    m_basicPage = new wxPanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTAB_TRAVERSAL | wxNO_BORDER);
    auto* advanced = new wxPanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxTAB_TRAVERSAL | wxNO_BORDER);
    m_notebook->AddPage(m_basicPage, Tr("Basic"), /*select=*/true);
    m_notebook->AddPage(advanced, Tr("Advanced"));
    // The advanced page must be complete before the basic one: CreateBasicUI takes the type
    // control from it, and GetMaxSize reads its minimum size.
    CreateAdvancedUI(advanced);
    if (!IsFailed())
        CreateBasicUI(m_basicPage);
    // Bound only after the pages are added, so that a selection event raised while the notebook is
    // being filled cannot reach handlers that rely on the wizard pages and buttons.
    m_notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, &BmDlgBookletMaker::OnPageChanging, this);
    m_notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &BmDlgBookletMaker::OnPageChanged, this);
}

void BmDlgBookletMaker::CreateAdvancedUI(wxWindow* page)
{
    m_advanced = new BmUIAdvanced(m_nSession, page, /*defer=*/false);
    if (m_advanced->IsFailed())
        return;
    // The dialog's backup, validation and refresh cover the advanced page's controls.
    for (int i = 0; i < m_advanced->GetUICount(); ++i)
        AddUIBase(m_advanced->GetUI(i, /*enabledOnly=*/false));
}

void BmDlgBookletMaker::CreateBasicUI(wxWindow* page)
{
    page->SetBackgroundColour(BasicBackground);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    page->SetSizer(row);

    wxArrayString steps;
    for (const char* step : {"Booklet Type", "Paper Size", "Page Alignment", "Cover", "Summary"})
        steps.Add(Tr(step));
    // The list has fewer steps than the wizard has pages, so a page index is never used as a
    // selection directly: GetUISelectionFromIndex translates it.
    m_progress = new JPUIBMRadios(m_nSession, page, steps);
    m_progress->SetUISelection(0L);
    AddUIBase(m_progress);
    // The list is placed by hand and is not in the row sizer, which therefore knows nothing of its
    // width; the left column has to reserve that room itself.
    m_progress->Move(ProgressPlace);
    // The list stands at its place: the column left of the pages starts at the page's edge.
    const int listWidth = ProgressPlace.x + m_progress->GetSizer()->GetMinSize().GetWidth();

    auto* side = new wxStaticBitmap(page, wxID_ANY, GetGlobalData()->GetBookletBitmap(SidePicture));
    row->Add(side, 0, wxALIGN_BOTTOM);
    const int sideWidth = side->GetBestSize().GetWidth();
    // The wider of list and picture sets the column. With a list of 180 and a picture of 150 the
    // column is 180 and a spacer of 30 follows the picture; with a picture of 200 the column is
    // 200 and no spacer is needed.
    const int leftWidth = std::max(listWidth, sideWidth);
    if (listWidth > sideWidth)
        row->Add(listWidth - sideWidth, 0);

    CreateWizardUIs(m_nSession, page, m_advanced->GetTypeControl());
    GetMaxSize(leftWidth);
}

// Creates the page only; its controls follow in CreateUIs, called by CreateWizardUIs. An index
// without a case of its own yields the summary, which is given the list of pages gathered so far.
JPUIContainer* BmDlgBookletMaker::CreateWizardPage(int index, long session, wxWindow* parent)
{
    const CStdStr<wchar_t> typeTitle =
        Tr("Select a booklet type you would like to create.").ToStdWstring();
    switch (index) {
    case TypePage:
        return new BmTypeGroupControl(session, parent, typeTitle);
    case WrapCoverPage:
        return new BmWrapTypeCoverGroupControl(session, parent, typeTitle);
    case SizePage:
        return new BmSizeGroupControl(
            session, parent,
            Tr("Select the size of the paper to print your document.").ToStdWstring());
    case PageAlignPage:
        return new BmPageAlignGroupControl(session, parent, L"Page Align");
    case CoverContentPage:
        return new BmCoverContentGroupControl(session, parent);
    case CoverMediaPage:
        return new BmPerfectCoverGroupControl(session, parent, L"Cover Media");
    default:
        return new BmSummaryGroupControl(
            session, parent, m_pages,
            Tr("Confirm the settings for your booklet. To change any of the settings, "
                       "go back.")
                .ToStdWstring());
    }
}

void BmDlgBookletMaker::CreateWizardUIs(long session, wxWindow* page, JPUIBMMaker* typeControl)
{
    for (int index = 0; index < PageCount; ++index) {
        JPUIContainer* container = CreateWizardPage(index, session, page);
        auto* wizardPage = static_cast<BmGroupControlBase*>(container);
        // Set before CreateUIs, so that a page can already ask for the booklet type while it
        // builds its controls.
        wizardPage->SetTypeControl(typeControl);
        wizardPage->CreateUIs(session);
        if (index == TypePage) {
            wizardPage->AddUIBase(Item(wizardPage->GetPaperSizeKey().c_str()),
                                  /*inDialog=*/false);
        }
        if (index == SummaryPage)
            static_cast<BmSummaryGroupControl*>(wizardPage)->SetCoveredControls(GetContainer());
        // Pages start hidden and outside the row sizer. GetCurrentBasicUI thus finds none until
        // SelectBasicGroup shows the first one. They are appended in index order, which lets
        // m_pages be addressed by the page constants.
        wizardPage->Hide();
        m_pages.push_back(wizardPage);
    }
}

void BmDlgBookletMaker::GetMaxSize(int leftWidth)
{
    // Takes the largest width and height over the advanced page and all wizard pages, the latter
    // widened by the left column. For example, with leftWidth 180, an advanced minimum of 600 x
    // 400 and a largest page of 450 x 420, size becomes 630 x 420. The cover media page then gets
    // a maximum width of 630 - 10 - 180 - 20 = 420, and the advanced page is set to 620 x 448.
    wxSize size = m_advanced->GetMinSize();
    for (JPUIContainer* page : m_pages) {
        const wxSize pageSize = page->GetSizer()->GetMinSize();
        size.x = std::max(size.x, pageSize.x + leftWidth);
        size.y = std::max(size.y, pageSize.y);
    }
    static_cast<BmGroupControlBase*>(m_pages[CoverMediaPage])
        ->SetMaxUIWidth(size.x - 10 - leftWidth - 20);
    m_advanced->SetSize(size.x - 10, size.y + 28);
}

void BmDlgBookletMaker::CreateButtonUIs()
{
    JPFrameServices* frame = GetFrameServices(m_nSession);
    // Without a help file m_help stays null. The row then has one column less, and every column
    // index computed from it shifts by one.
    if (frame != nullptr && wxFileExists(frame->GetBookletMarkHelpFile()))
        m_help = new JPUIBase(m_nSession, this, NewId(m_nSession), Tr("Help"));
    m_back = new JPUIBase(m_nSession, this, NewId(m_nSession), Tr("< Back"));
    m_next = new JPUIBase(m_nSession, this, NewId(m_nSession), NextLabel());

    m_buttonRow = new wxFlexGridSizer(1, m_help != nullptr ? 5 : 4, 0, 0);
    if (m_help != nullptr)
        m_buttonRow->Add(m_help, 0, 0, 0);
    m_buttonRow->Add(m_back, 0, wxALIGN_RIGHT | wxRIGHT, 10);
    m_buttonRow->Add(m_next, 0, wxALIGN_RIGHT | wxRIGHT, 10);
    CreateOKCancelUIs(m_buttonRow, wxALIGN_RIGHT | wxRIGHT, 10);
    // Back's column takes the spare width. Since its button is aligned right, Back and what
    // follows move to the right edge while Help stays at the left.
    m_growableColumn = m_help != nullptr ? 1 : 0;
    m_buttonRow->AddGrowableCol(static_cast<size_t>(m_growableColumn));

    // Can be looked up only now, after CreateOKCancelUIs has made the button.
    m_ok = GetUIBaseFromUIId(wxID_OK);
    if (auto* okButton = dynamic_cast<wxButton*>(FindWindow(wxID_OK))) {
        okButton->SetDefault();
        SetDefaultItem(okButton);
    }
    GetSizer()->Add(m_buttonRow, 0, wxEXPAND | wxALL, 10);
}

void BmDlgBookletMaker::InitNoteBookPage()
{
    const JPUIConfig* config = GetJPUIConfig(m_nSession);
    const int stored = config != nullptr && config->m_nBMStartPage == AdvancedPage ? AdvancedPage
                                                                                   : BasicPage;
    // ChangeSelection sends no page events, unlike SetSelection, so SetNoteBookPage is called
    // explicitly below. Any stored value other than the advanced page opens the basic one.
    m_notebook->ChangeSelection(static_cast<size_t>(stored));
    m_advanced->SetUISettings();
    SetNoteBookPage(stored);
}

// --- Page order ---

BookletWizardSteps::CoverState BmDlgBookletMaker::GetCoverState() const
{
    // Worked out anew on each call, so a cover or type changed on either notebook page counts at
    // the very next step. Before the pages exist both flags are false.
    CoverState state;
    state.coverEnabled = m_advanced != nullptr && m_advanced->IsCoverEnabled();
    state.coverDefined = !m_pages.empty() &&
                         static_cast<BmGroupControlBase*>(m_pages.front())->IsCoverDefined();
    return state;
}

int BmDlgBookletMaker::GetValidGroupIndex(int index, int direction) const
{
    return BookletWizardSteps::GetValidGroupIndex(index, direction, GetCoverState());
}

int BmDlgBookletMaker::GetUISelectionFromIndex(int index)
{
    return BookletWizardSteps::GetUISelectionFromIndex(index);
}

// Relies on each window's own shown flag, so it still finds the wizard page while the notebook
// displays the advanced one.
JPUIContainer* BmDlgBookletMaker::GetCurrentBasicUI(int& index) const
{
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i]->IsShown()) {
            index = static_cast<int>(i);
            return m_pages[i];
        }
    }
    index = -1;
    return nullptr;
}

bool BmDlgBookletMaker::SelectNextBasicGroup(int direction)
{
    int current = -1;
    JPUIContainer* page = GetCurrentBasicUI(current);
    if (m_progress == nullptr || page == nullptr)
        return false;
    // Applies to Back as well as Next: a page with invalid settings cannot be left in either
    // direction.
    if (!page->ValidateSettings())
        return false;
    if (current == SummaryPage && direction > 0)
        return true;
    int next = GetValidGroupIndex(current + direction, direction);
    // Whether the cover media page has anything to offer is known only after it has been
    // refreshed, hence UpdateUIs before IsEmpty. An empty page is stepped over in the direction of
    // travel: to the page after it for +1, to the one before it for -1.
    if (next == CoverMediaPage) {
        m_pages[CoverMediaPage]->UpdateUIs();
        if (m_pages[CoverMediaPage]->IsEmpty())
            next = CoverMediaPage + direction;
    }
    m_progress->SetUISelection(static_cast<long>(GetUISelectionFromIndex(next)));
    m_progress->Refresh();
    SelectBasicGroup(next, page);
    return false;
}

void BmDlgBookletMaker::SelectBasicGroup(int index, JPUIContainer* previous)
{
    if (index < 0 || index >= static_cast<int>(m_pages.size()) || m_basicPage == nullptr)
        return;
    wxSizer* row = m_basicPage->GetSizer();
    // `previous` may be the very page that is about to be shown, as when SetNoteBookPage returns
    // to the basic page. Detaching it first keeps the same window from being added to the sizer
    // twice.
    if (previous != nullptr) {
        row->Detach(previous);
        previous->Hide();
    }
    JPUIContainer* page = m_pages[static_cast<std::size_t>(index)];
    page->Show();
    row->Add(page, 1, wxEXPAND | wxTOP, 14);
    // Values are loaded and the controls updated before the width is taken below, because the
    // filled-in texts decide how wide the rows are.
    page->SetUISettings();
    page->UpdateUIs();
    // The page scrolls down, never sideways: it is as wide as its rows are now.
    page->SetMinSize(wxSize(page->GetSizer()->GetMinSize().x, wxDefaultCoord));
    page->Layout();
    m_basicPage->Layout();
    // Comes before FitToPages, since a changed button label can alter the width that the dialog
    // needs.
    UpdateButtons(index);
    FitToPages();
    RefitOnceStyled();
}

// The Refresh makes sure that a paint follows even if nothing else changed. Several requests
// before that paint merge into one refit through the flag.
void BmDlgBookletMaker::RefitOnceStyled()
{
    m_refitPending = true;
    Refresh();
}

void BmDlgBookletMaker::OnPaint(wxPaintEvent& event)
{
    event.Skip();
    if (!m_refitPending)
        return;
    // GTK paints after it has restyled and laid out what it shows.
    m_refitPending = false;
    // The work is put off to the event loop, so no window is resized inside the paint handler. The
    // flag is already cleared and the refit does not set it again, so the paints it causes do not
    // start another round.
    CallAfter([this] {
        // The toolkit caches best sizes; without dropping them throughout the tree, the layouts
        // below would reuse the measurements made in the old font.
        InvalidateBestSizes(*this);
        int index = -1;
        if (JPUIContainer* page = GetCurrentBasicUI(index)) {
            page->SetMinSize(wxSize(page->GetSizer()->GetMinSize().x, wxDefaultCoord));
            page->Layout();
        }
        if (m_basicPage != nullptr)
            m_basicPage->Layout();
        if (m_advanced != nullptr)
            m_advanced->Layout();
        FitToPages();
        Layout();
    });
}

void BmDlgBookletMaker::FitToPages()
{
    // Both caches must go first, otherwise the sizer would report the size needed by the page
    // shown before.
    m_basicPage->InvalidateBestSize();
    m_notebook->InvalidateBestSize();
    const wxSize needed = GetSizer()->GetMinSize();
    wxSize client = GetClientSize();
    if (needed.x <= client.x && needed.y <= client.y)
        return;
    // Each direction grows on its own: a client area of 640 x 480 that needs 700 x 450 becomes 700
    // x 480.
    client.IncTo(needed);
    SetClientSize(client);
    Layout();
}

void BmDlgBookletMaker::UpdateButtons(int index)
{
    if (m_back == nullptr || m_next == nullptr)
        return;
    m_back->Enable(index != TypePage);
    SetButtonLabel(m_next, index == SummaryPage ? Tr("Finish") : NextLabel());
    Layout();
}

void BmDlgBookletMaker::SetButtonLabel(JPUIBase* button, const wxString& label)
{
    // The JPUIBase is a window around the real button, which is found by its id. An unchanged
    // label returns early and saves a layout.
    wxWindow* widget = button->FindWindow(button->GetUIId());
    if (widget == nullptr || widget->GetLabel() == label)
        return;
    widget->SetLabel(label);
    widget->InvalidateBestSize();
    // The wrapper's minimum size still fits the old text, so it is set again before the row is
    // laid out; otherwise a longer label could be cut off.
    button->GetSizer()->SetSizeHints(button);
    if (m_buttonRow != nullptr)
        m_buttonRow->Layout();
}

void BmDlgBookletMaker::SetNoteBookPage(int page)
{
    if (page == AdvancedPage && m_advanced != nullptr) {
        m_advanced->SetUISettings();
        m_advanced->UpdateUIs();
    }
    if (page == BasicPage && m_progress != nullptr) {
        int current = -1;
        JPUIContainer* shown = GetCurrentBasicUI(current);
        // On the first visit no page is shown and the search starts at the type page. Later it
        // starts at the page last shown and goes forward, as changes on the advanced page may have
        // made that page invalid.
        const int valid = GetValidGroupIndex(current < 0 ? TypePage : current, +1);
        m_progress->SetUISelection(static_cast<long>(GetUISelectionFromIndex(valid)));
        SelectBasicGroup(valid, shown);
    }
    if (m_ok == nullptr || m_back == nullptr || m_next == nullptr || m_buttonRow == nullptr)
        return;
    if (JPUIConfig* config = GetJPUIConfig(m_nSession))
        config->m_nBMStartPage = page;
    const bool advanced = page == AdvancedPage;
    m_ok->Show(advanced);
    m_back->Show(!advanced);
    m_next->Show(!advanced);
    // The old growable column must be removed first, or two columns would share the spare width.
    // With Help the growable column is 1 on the basic page and 1 + 2 = 3 on the advanced one, past
    // the hidden Back and Next; without Help it is 0 and 2.
    m_buttonRow->RemoveGrowableCol(static_cast<size_t>(m_growableColumn));
    m_growableColumn = (m_help != nullptr ? 1 : 0) + (advanced ? 2 : 0);
    m_buttonRow->AddGrowableCol(static_cast<size_t>(m_growableColumn));
    m_buttonRow->Layout();
    Layout();
    RefitOnceStyled();
}

// --- Events ---

void BmDlgBookletMaker::OnCommandEvent(wxCommandEvent& event)
{
    if (event.GetEventType() == wxEVT_BUTTON) {
        OnButton(event);
        return;
    }
    JPDlgContainer::OnCommandEvent(event);
}

void BmDlgBookletMaker::OnButton(wxCommandEvent& event)
{
    const int id = event.GetId();
    // A button event sent by the type page itself counts as Next, whatever its id.
    const bool fromTypePage = !m_pages.empty() && event.GetEventObject() == m_pages.front();
    if (m_back != nullptr && id == m_back->GetUIId()) {
        SelectNextBasicGroup(-1);
        JPDlgContainer::OnCommandEvent(event);
        return;
    }
    if ((m_next != nullptr && id == m_next->GetUIId()) || fromTypePage) {
        // With the id changed, the base ends the modal run with the OK result, and ShowModal then
        // writes the duplex and the defaults for Finish too.
        if (SelectNextBasicGroup(+1))
            event.SetId(wxID_OK); // Finish closes as OK does
        JPDlgContainer::OnCommandEvent(event);
        return;
    }
    if (m_help != nullptr && id == m_help->GetUIId()) {
        if (JPFrameServices* frame = GetFrameServices(m_nSession))
            frame->ShowBookletMakerHelps();
        return;
    }
    JPDlgContainer::OnCommandEvent(event);
}

void BmDlgBookletMaker::OnPageChanging(wxBookCtrlEvent& event)
{
    // Page changes before the dialog is on screen are let through without validation.
    if (!IsShown())
        return;
    // The page being left is the one validated; a veto keeps the notebook on it, and OnPageChanged
    // does not follow.
    if (event.GetOldSelection() == AdvancedPage) {
        if (m_advanced != nullptr && m_advanced->IsShown() && !m_advanced->ValidateSettings())
            event.Veto();
        return;
    }
    int current = -1;
    JPUIContainer* page = GetCurrentBasicUI(current);
    if (page != nullptr && !page->ValidateSettings())
        event.Veto();
}

void BmDlgBookletMaker::OnPageChanged(wxBookCtrlEvent& event)
{
    SetNoteBookPage(event.GetSelection());
    event.Skip();
}
