/*
 * Builds the job-properties window in stages, with the contents chosen by UI type. The constructor
 * only binds events; CreateUI then puts the fixed groups into the model, lets BuildUI create the
 * controls and finally sets the jobs. For two UI types BuildUI just runs a dialog and returns its
 * result. For the others it stacks panels in one column, spreads the font, and only then measures
 * and places the window, since the minimum size depends on the font. The session pointer fetched
 * at construction is used throughout without a null check.
 */
#include "JPFrame.h"
#include "JPMixedMediaJob.h"

#include "JPGroupContainer.h"
#include "JPGroupPanelBase.h"
#include "JPPresets.h"
#include "JPSpinButton.h"
#include "JPUIJobOverview.h"
#include "JPUIColorMode.h"
#include "JPUIConfig.h"
#include "UIBase.h"

#include "CNChoice.h"
#include "CNNotebook.h"
#include "CNNotebookEvent.h"
#include "JPCtrlData.h"
#include "JPIconStore.h"
#include "JPPictureCache.h"
#include "JPResourceManager.h"
#include "JPUIManager.h"
#include "JPUISession.h"
#include "JobManager.h"
#include "QnControlInfo.h"
#include "UILanguageManager.h"
#include "UIResourceManager.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

// Caption, system menu, close box, maximise box, resizable border, floating over the parent.
constexpr long FrameStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMAXIMIZE_BOX |
                            wxRESIZE_BORDER | wxFRAME_FLOAT_ON_PARENT;
constexpr int MinWidthPx = 600;
constexpr int MinHeightPx = 450;
// For example, icon id 2500 selects common picture 1 and 2509 selects picture 10.
constexpr int FirstIconId = 2499; // common bitmap n is the group icon FirstIconId + n
constexpr int NoIconImage = 3050;
constexpr int LockNoteBitmap = 42;
constexpr int JobChooserMinWidthPx = 120;
// This window name is the marker by which EmboldenNotes finds the notes again, so another control
// given the same name would turn bold too.
const char* const BoldTextName = "JPFrameNote";

// The notebook's icon tabs have room for an icon this high above their label.
constexpr int TabIconMaxPx = 22;

// The group's icon (the built-in one without), drawn at the height of a tab's icon room.
wxBitmapBundle TabImage(int32_t iconId)
{
    const SvgPicture* picture = iconId < 0 ? JPCtrlData::GetXPMName(NoIconImage)
                                           : JPIconStore::CommonPicture(iconId - FirstIconId);
    // Besides a missing picture this rejects a zero height, which the division below could not
    // take. The empty bundle tells BuildNotebookPages to add the tab without an image.
    if (picture == nullptr || picture->height <= 0)
        return wxBitmapBundle();
    // Pictures are only ever shrunk: one 44 high gets 22 / 44 = 0.5, while one 16 high would get
    // 1.375 and is held at 1.0.
    const double scale = std::min(1.0, double(TabIconMaxPx) / picture->height);
    return JPPictureCache::Bundle(picture,
                                  ScaledSize(wxSize(picture->width, picture->height), scale));
}

// A label "<text>:".
wxStaticText* Label(wxWindow* parent, const wxString& text)
{
    return new wxStaticText(parent, wxID_ANY, text + ":");
}

// A note in bold; the bold face is given again after the window's font is set.
wxStaticText* BoldText(wxWindow* parent, const wxString& note)
{
    auto* text = new wxStaticText(parent, wxID_ANY, note, wxDefaultPosition,
                                  wxDefaultSize, 0, BoldTextName);
    text->SetFont(text->GetFont().Bold());
    return text;
}

void EmboldenNotes(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren()) {
        if (child->GetName() == BoldTextName)
            child->SetFont(child->GetFont().Bold());
        EmboldenNotes(child);
    }
}

} // namespace

JPFrame::JPFrame(long session, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(600, 800), FrameStyle),
      m_sessionId(session), m_session(GetControlData(static_cast<int32_t>(session)))
{
    BindEvents();
}

JPFrame::~JPFrame()
{
    CleanUp();
}

JPUISession& JPFrame::Session() const
{
    return *m_session;
}

JP_UI_TYPE JPFrame::UIType() const
{
    return Session().GetUIType();
}

// The language argument is ignored; face name and encoding come from UIResourceManager. The font
// is registered there and not set on this window: BuildUI fetches the UI font when the controls
// exist and applies it to all of them.
bool JPFrame::SetLanguage(wxLanguage)
{
    wxFont font = GetFont();
    font.SetFaceName(UIResourceManager::GetUIFontName());
    font.SetPointSize(12);
    if (UIResourceManager::GetUIFontEncoding() != wxFONTENCODING_DEFAULT)
        wxFont::SetDefaultEncoding(UIResourceManager::GetUIFontEncoding());
    UIResourceManager::SetUIFont(font, GetFont());
    InitUIStrings();
    return true;
}

void JPFrame::InitUIStrings()
{
    JPUISession& session = Session();
    session.LocalizeControlStrings();
    QnControlInfo& model = *session.GetControlInfo();
    const bool driver = UIType() == JPUITypeDriver;
    const CStdStr<wchar_t> sizeKey = driver ? L"*QnPrintSize" : L"*PageSize";
    // A model without the size keyword has no custom size to name, so the rest, including the
    // custom size set-up at the end, is skipped.
    if (model.FindQnControlFromKeyword(sizeKey) == nullptr)
        return;
    CStdStr<wchar_t> customSize;
    if (const JPUIConfig* config = GetJPUIConfig(m_sessionId))
        customSize = config->m_strCustomPageSize;
    // The fallback covers both a session without a configuration and a configuration whose custom
    // size is empty.
    if (customSize.empty())
        customSize = L"612 792";
    CStdStr<wchar_t> name;
    model.GetControlOptionNameFromKey(QnControlInfo::GetCustomPageSizeKey(), customSize, name, -1);
    if (!driver) {
        model.SetControlOptionName(L"*PageSize", QnControlInfo::GetCustomPageSizeOptionKey(), name);
    } else {
        // The driver shows two size lists. The configured size names the custom entry of
        // *QnPrintSize, while the custom entry of *PageSize is renamed from its own present name,
        // and only if the lookup finds a text for it (a result of 0 or more).
        model.SetControlOptionName(L"*QnPrintSize", L"CustomPrintSize", name);
        CStdStr<wchar_t> pageSizeName, customName;
        model.GetControlOptionNameFromKey(L"*PageSize", QnControlInfo::GetCustomPageSizeOptionKey(),
                                          pageSizeName, -1);
        if (model.GetControlOptionNameFromKey(QnControlInfo::GetCustomPageSizeKey(),
                                              pageSizeName, customName, -1) >= 0) {
            model.SetControlOptionName(L"*PageSize", QnControlInfo::GetCustomPageSizeOptionKey(),
                                       customName);
        }
    }
    model.InitCustomPageSizeSetting(customSize);
}

// The order of the calls matters, because all groups but Basic are appended. A driver with a
// server that is not Corvane gets Summary, Printer, About; every other UI type gets Basic in front
// of the existing groups and Summary after them.
void JPFrame::CreateUIGroups(JP_UI_TYPE type)
{
    QnControlInfo& model = *Session().GetControlInfo();
    if (type != JPUITypeDriver)
        model.CreateUIGroup(2500, Tr(L"Basic").ToStdWstring(), /*atFront=*/true);
    model.CreateUIGroup(2509, Tr(L"Summary").ToStdWstring(), false);
    if (type != JPUITypeDriver)
        return;
    if (model.HasServer() && !model.IsCorvane())
        model.CreateUIGroup(2514, Tr(L"Printer").ToStdWstring(), false);
    model.CreateUIGroup(2515, Tr(L"About").ToStdWstring(), false);
}

// The groups must be in the model before BuildUI makes the panels and tabs, and SetJobs comes last
// so that the controls exist by then. It also runs after the types that only open a dialog. The
// result is BuildUI's; what SetJobs returns is dropped.
int32_t JPFrame::CreateUI(JP_UI_TYPE type)
{
    wxBusyCursor hourglass;
    CreateUIGroups(type);
    const int end = BuildUI(type);
    SetJobs();
    return end;
}

int JPFrame::BuildUI(JP_UI_TYPE type)
{
    // This type needs no controls in the window, so it returns before a sizer is set. The jobs are
    // selected first, so the dialog opens on a selection.
    if (type == JPUITypeMixedMedia) {
        SelectJobs(false);
        return CreateMixedMediaJob(this, /*runDialog=*/true);
    }
    auto* column = new wxBoxSizer(wxVERTICAL);
    SetSizer(column);
    if (type == JPUITypeImpose) {
        CreateMixedMediaJob(this, /*runDialog=*/false);
    } else if (type == JPUITypeTintwell) {
        SelectJobs(false);
        return JPUIColorMode::OpenClrExpertDialog(m_sessionId, this);
    } else {
        if (type != JPUITypeDriver) {
            column->Add(CreateTopPanel(type), wxSizerFlags(0).Expand());
            column->Add(new wxStaticLine(this, wxID_ANY), wxSizerFlags(0).Expand());
        }
        // These four calls depend on each other: the panels need the notebook as parent and the
        // container as their maker, and the pages are added from the panels the container holds.
        CreateNavigationBar();
        CreateGroupContainer();
        CreateGroupPanels(m_notebook, type);
        BuildNotebookPages();
        column->Add(m_notebook, wxSizerFlags(1).Expand());
        CreateJobOverviewPanel();
        if (m_jobOverview != nullptr)
            column->Add(m_jobOverview, wxSizerFlags(0).Expand());
    }
    CreateCmdPanel(type);
    // The creators are virtual, and a derived window may leave its panel null; the column then
    // simply lacks that row.
    if (m_cmdPanel != nullptr)
        column->Add(m_cmdPanel, wxSizerFlags(0).Expand());

    JPUISession& session = Session();
    session.GetResources().SetIdSource(1, /*reset=*/false);
    session.GetControlInfo()->LoadFile(session.GetResources().GetPresetsFileName());
    // Only CreateTopPanel makes the presets, so they are null in the driver and impose windows.
    // The presets file is loaded just above, before the list is initialised.
    if (m_presets != nullptr)
        m_presets->InitPresetsUI(wxString());

    const JPUIConfig* config = GetJPUIConfig(m_sessionId);
    int page = config != nullptr ? config->m_nActivePanel : 0;
    // A damaged uiconfig.xml may store any number: only a page that exists is selected.
    if (m_notebook != nullptr &&
        (page < 0 || page >= static_cast<int>(m_notebook->GetPageCount())))
        page = 0;
    SelectGroupPanel(page);

    // This gives every control the plain UI font and so wipes out the bold notes, which is why
    // EmboldenNotes follows. LeastSize has to come after both, as it measures the texts in their
    // final font.
    UIBase::SetAllWindowsFont(this, UIResourceManager::GetUIFont());
    EmboldenNotes(this);
    const wxSize least = LeastSize();
    SetSizeHints(least);
    if (config != nullptr) {
        const int width = config->m_nFrameWidth;
        const int height = config->m_nFrameHeight;
        // A stored size is raised to the minimum: 500 x 700 with a minimum of 600 x 450 becomes
        // 600 x 700. If either value is negative, the stored position is dropped for 60, 60, and
        // wxSIZE_AUTO lets the toolkit choose a dimension of -1. Without a configuration the
        // constructor's 600 x 800 remains the starting size.
        if (width >= 0 && height >= 0)
            SetSize(config->m_nFrameX, config->m_nFrameY, std::max(least.x, width),
                    std::max(least.y, height), wxSIZE_AUTO);
        else
            SetSize(60, 60, width, height, wxSIZE_AUTO);
    }
    if (wxWindow* ok = FindWindow(wxID_OK))
        SetDefaultItem(ok);
    Layout();
    return CommandOK;
}

wxSize JPFrame::LeastSize() const
{
    wxSize least(std::max({MinWidthPx, m_topPanelMinWidth, GetMixedMediaMinWidth()}), MinHeightPx);
    // The sizer's minimum covers the client area only, so the caption and borders are added before
    // comparing.
    if (GetSizer() != nullptr)
        least.IncTo(ClientToWindowSize(GetSizer()->GetMinSize()));
    const int display = wxDisplay::GetFromWindow(this);
    // The screen limit is applied last and therefore wins: a minimum height of 1100 on a display
    // with 1040 usable pixels ends at 1040. A window that lies on no display is measured against
    // the first one.
    least.DecTo(wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display))
                    .GetClientArea()
                    .GetSize());
    return least;
}

wxPanel* JPFrame::CreateTopPanel(JP_UI_TYPE type)
{
    auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTAB_TRAVERSAL | wxNO_BORDER);
    auto* grid = new wxFlexGridSizer(2, 0, 30);
    // The left column takes all spare width, which lets the job chooser grow while the presets
    // stay at the right edge.
    grid->AddGrowableCol(0);
    auto* left = new wxBoxSizer(wxHORIZONTAL);
    auto* right = new wxBoxSizer(wxHORIZONTAL);
    if (type == JPUITypeKRD || type == JPUITypeKRDCorvane) {
        left->Add(Label(panel, Tr(L"Job")), wxSizerFlags(0).CenterVertical().Border(wxTOP | wxBOTTOM, 6));
        left->AddSpacer(2);
        m_jobChoice = new CNChoice(panel, Session().GetResources().GetNewId());
        // The chooser shares the row's width, whatever its job names: a name it cuts shows as
        // its tooltip.
        m_jobChoice->SetMinSize(wxSize(JobChooserMinWidthPx, -1));
        left->Add(m_jobChoice, wxSizerFlags(1).CenterVertical().Border(wxTOP | wxBOTTOM, 6));
        m_spinButton = new JPSpinButton();
        m_spinButton->Create(panel, Session().GetResources().GetNewId(), wxDefaultPosition,
                             m_jobChoice->GetBestSize(), wxSP_HORIZONTAL | wxSP_WRAP);
        left->Add(m_spinButton,
                  wxSizerFlags(0).CenterVertical().Border(wxLEFT | wxTOP | wxBOTTOM, 6));
        // With fewer than two jobs there is nothing to step through.
        if (Session().GetJobManager().GetJobCount() < 2)
            m_spinButton->Disable();
    } else if (type == JPUITypeVirtualPrinter) {
        // Below the buttons as much room as above them, before the line under the panel.
        left->Add(new wxButton(panel, IdLockAll, Tr(L"Lock All")),
                  wxSizerFlags(0).Border(wxTOP | wxBOTTOM, 6));
        left->Add(new wxButton(panel, IdUnlockAll, Tr(L"Unlock All")),
                  wxSizerFlags(0).Border(wxTOP | wxBOTTOM | wxLEFT, 6));
    }
    right->Add(Label(panel, Tr(L"Presets")), wxSizerFlags(0).CenterVertical().Border(wxTOP | wxBOTTOM, 6));
    m_presets = std::make_unique<JPPresets>(
        m_sessionId, wxString(Session().GetResources().GetPresetsFileName()), /*withDefault=*/true);
    // The width follows the font: at 8 pixels a character it is 26 * 8 + 30 = 238 pixels.
    wxWindow* presets = m_presets->CreateUI(panel, Session().GetResources().GetNewId(),
                                            wxDefaultPosition,
                                            wxSize(26 * GetCharWidth() + 30, -1));
    right->AddSpacer(2);
    right->Add(presets, wxSizerFlags(0).CenterVertical().Border(wxTOP | wxBOTTOM, 6));
    // Without anything on the right the left row keeps its distance from the right edge too.
    grid->Add(left, wxSizerFlags(1).Expand().Border(right->IsEmpty() ? wxLEFT | wxRIGHT : wxLEFT,
                                                    10));
    grid->Add(right, wxSizerFlags(0).Right().Border(wxRIGHT, 10));
    panel->SetSizerAndFit(grid);
    // LeastSize uses this as a lower bound for the window's width. It is taken before BuildUI
    // changes the fonts, so LeastSize also asks the finished sizer.
    m_topPanelMinWidth = grid->GetMinSize().GetWidth();
    return panel;
}

void JPFrame::CreateCmdPanel(JP_UI_TYPE type)
{
    // A repeated call replaces the panel together with its buttons. The new panel is not put into
    // the window's column here; BuildUI does that, and any other caller has to do so itself.
    if (m_cmdPanel != nullptr)
        m_cmdPanel->Destroy();
    m_cmdPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                             wxTAB_TRAVERSAL | wxRAISED_BORDER | wxFULL_REPAINT_ON_RESIZE);
    auto* grid = new wxFlexGridSizer(2, 0, 20);
    grid->AddGrowableCol(1);
    auto* left = new wxBoxSizer(wxHORIZONTAL);
    auto* right = new wxBoxSizer(wxHORIZONTAL);
    wxButton* print = nullptr;
    if (type == JPUITypeKRD || type == JPUITypeKRDCorvane) {
        const wxSizerFlags edge = wxSizerFlags(0).Border(wxLEFT | wxTOP | wxBOTTOM, 10);
        auto* preview = new wxButton(m_cmdPanel, IdPreview, Tr(L"Previe&w"));
        auto* rerip = new wxStaticBitmap(m_cmdPanel, IdRerip,
                                         GetGlobalData()->GetReripBundle(/*triangle=*/true));
        m_reripText = BoldText(m_cmdPanel, Tr(L"Job will be processed again before printing."));
        left->Add(preview, edge);
        left->Add(rerip, edge);
        left->AddSpacer(4);
        left->Add(m_reripText);
        // These controls start both hidden and disabled, as does Print below, so code that shows
        // one must enable it as well.
        for (wxWindow* window : {static_cast<wxWindow*>(preview), static_cast<wxWindow*>(rerip),
                                 m_reripText}) {
            window->Hide();
            window->Disable();
        }
        print = new wxButton(m_cmdPanel, IdPrint, Tr(L"&Print"));
        print->Hide();
        print->Disable();
    } else if (type == JPUITypeVirtualPrinter) {
        // Both centred on the row, so the note stays level with the picture.
        left->Add(new wxStaticBitmap(m_cmdPanel, wxID_ANY,
                                     GetGlobalData()->GetCommonBundle(LockNoteBitmap)),
                  wxSizerFlags(0).CenterVertical().Border(wxALL, 10));
        left->Add(BoldText(m_cmdPanel, Tr(L"Locking prevents users from changing values.")),
                  wxSizerFlags(0).CenterVertical());
    }
    const int buttonEdges = wxRIGHT | wxTOP | wxBOTTOM;
    UIBase::CreatePlainOKCancelUIs(m_cmdPanel, right, buttonEdges, 10);
    // Index 1 places Print directly after the first standard button, so the standard buttons must
    // already be in the row.
    if (print != nullptr)
        right->Insert(1, print, wxSizerFlags(0).Border(buttonEdges, 10));
    grid->Add(left);
    grid->Add(right, wxSizerFlags(0).Right());
    m_cmdPanel->SetSizer(grid);
    grid->SetSizeHints(m_cmdPanel);
    m_cmdPanel->Layout();
}

void JPFrame::CreateNavigationBar()
{
    // Destroying the notebook also destroys its child panels, so the container, panels and pages
    // have to be built again afterwards, in the order BuildUI uses.
    if (m_notebook != nullptr)
        m_notebook->Destroy();
    m_notebook = new CNNotebook();
    m_notebook->Create(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, CNNotebookIconTabs,
                       "CNnotebook");
}

void JPFrame::CreateGroupContainer()
{
    m_groupContainer = std::make_unique<JPGroupContainer>(m_sessionId);
}

void JPFrame::CreateGroupPanels(wxWindow* parent, JP_UI_TYPE type)
{
    // The cast is unchecked: the parent passed in must be a CNNotebook, although the signature
    // accepts any window.
    if (m_groupContainer != nullptr)
        m_groupContainer->BuildGroupPanels(static_cast<CNNotebook*>(parent), type);
}

void JPFrame::BuildNotebookPages()
{
    if (m_groupContainer == nullptr)
        return;
    const std::vector<JPGroupPanelBase*> panels = m_groupContainer->GetGroupPanels();
    QnControlInfo& model = *Session().GetControlInfo();
    // The tabs' pictures as bundles, so the notebook draws them crisp at the display's scale.
    wxWithImages::Images images;
    // Holds one entry per panel, while images holds only the usable pictures. If the second of
    // three panels has none, this becomes 0, NO_IMAGE, 1.
    std::vector<int> imageOfPage;
    for (const JPGroupPanelBase* panel : panels) {
        // A group for which no icon id is filled in keeps -1, and TabImage then draws the built-in
        // picture.
        int32_t iconId = -1;
        model.GetGroupIconId(panel->GetGroup().key, iconId);
        wxBitmapBundle image = TabImage(iconId);
        // The index is the list's size before the picture is appended, so this line must stay
        // ahead of the push_back.
        imageOfPage.push_back(image.IsOk() ? static_cast<int>(images.size())
                                           : wxWithImages::NO_IMAGE);
        if (image.IsOk())
            images.push_back(std::move(image));
    }
    // The complete image list is handed over before the first AddPage, because each page refers to
    // its picture by index.
    m_notebook->SetImages(images);
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const KeyValue& group = panels[i]->GetGroup();
        m_notebook->AddPage(panels[i], wxString(group.value), false, imageOfPage[i]);
        m_notebook->SetHotKey(i, GetGroupHotKey(group.key));
    }
    // Runs once, after the loop has requested a hot key for every group, so that the accelerators
    // cover them all.
    UpdateHotKeyAccelerators();
}

void JPFrame::CreateJobOverviewPanel()
{
    const JPUIConfig* config = GetJPUIConfig(m_sessionId);
    // Without a configuration the last argument is true, the same as a stored setting that is
    // switched on.
    m_jobOverview =
        new JPUIJobOverview(m_sessionId, this, config == nullptr || config->m_bJobOverview);
}

JPFrame* GetJPFrame(long session)
{
    const JPUISession* owner = GetControlData(static_cast<int32_t>(session));
    // The cast also gives null when the session's frame is missing or of another class, so callers
    // have to test the result even for a live session.
    return owner != nullptr ? dynamic_cast<JPFrame*>(owner->GetUIManager().GetFrame()) : nullptr;
}
