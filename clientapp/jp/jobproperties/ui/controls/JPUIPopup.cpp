/*
 * Hosts one editor for a job option in a popup window and decides when an event or a close request
 * may end it. A constructor switches on the configuration's simple-UI flag, builds the editor in
 * m_pUI, or in m_pMixedMedia for the mixed-media key, and sizes the window. InitUISetting loads a
 * job's values, command events run through OnCommand, OnClose and ClosesOn, and ClosePopup
 * validates or undoes before the base class closes. Writing to the model is a separate call,
 * SetControlFromUI. The simple-UI flag is shared configuration, so a popup puts back the value it
 * found.
 */
#include "JPUIPopup.h"

#include "JPFrameServices.h"
#include "JPPopupEditor.h"
#include "JPUIBase.h"
#include "JPUIConfig.h"
#include "JPUIControlRecipes.h"
#include "JPUIContainer.h"
#include "JPUIControlType.h"
#include "JPUIListBox.h"
#include "JPUIMargin.h"
#include "JPUIRadioButton.h"
#include "JPUIUnitSize.h"

#include "CNBitmapButton.h"
#include "CNTextArrow.h"
#include "CNTextCtrl.h"
#include "JPCtrlData.h"
#include "JPUISession.h"
#include "QnControlInfo.h"
#include "QnModelResult.h"
#include "UILanguageManager.h"

#include <wx/scrolwin.h>
#include <wx/sizer.h>

namespace {

const wchar_t* const BookletKey = L"*QnRIPBooklet";
const wchar_t* const ImageUnitKey = L"*QnImageUnit";
const wchar_t* const MixedMediaInUseKey = L"*QnMMInUse";
constexpr int32_t BookletMaker3 = 29; // versions above it have the booklet list
constexpr int ListStyle = 0x400;
constexpr int BookletListStyle = 0x501;
constexpr int MixedMediaMarginPx = 10;
constexpr int ScrollUnitPx = 10;
constexpr int PictureGapPx = 6;
constexpr int ListRowExtraPx = 4;

QnControlInfo& ModelOf(long session)
{
    return *GetControlData(static_cast<int32_t>(session))->GetControlInfo();
}

CStdStr<wchar_t> UnitOfValue(const std::wstring& value)
{
    // Inch is tested before Point, and a value naming neither, the empty one included, counts as
    // MM.
    if (value.find(L"Inch") != std::wstring::npos)
        return L"Inch";
    if (value.find(L"Point") != std::wstring::npos)
        return L"Point";
    return L"MM";
}

} // namespace

JPUIPopup::JPUIPopup(long session, wxWindow* parent, const wxString& key)
    : CNPopup(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL),
      m_nSession(session)
{
    // The flag goes up before the editor is created, so it is in force while the control is built.
    SetSimpleUI();
    BindCommands();
    const CStdStr<wchar_t> mixedMediaKey = ModelOf(session).GetMixedMediaKey();
    // The mixed-media path leaves m_pUI null and sizes the window itself, so it skips FitEditor.
    if (!mixedMediaKey.empty() && key == wxString(mixedMediaKey)) {
        CreateMixedMediaEditor();
        return;
    }
    // Booklet version 29 still gets the ordinary option editor; from 30 on, the booklet key gets
    // the list.
    if (ModelOf(session).GetBookletVersion() > BookletMaker3 && key == BookletKey)
        CreateBookletList();
    else
        CreateOptionEditor(key);
    FitEditor();
}

JPUIPopup::JPUIPopup(long session, wxWindow* parent, const wxString& key,
                     const wxArrayString& texts)
    : CNPopup(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL),
      m_nSession(session)
{
    SetSimpleUI();
    m_pUI = new JPUIListBox(session, this, key.ToStdWstring(), texts, ListStyle);
    FitEditor();
    BindCommands();
}

JPUIPopup::JPUIPopup(long session, wxWindow* parent, const wxString& key,
                     const std::vector<wxBitmap>& pictures)
    : CNPopup(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL),
      m_nSession(session)
{
    SetSimpleUI();
    // The last picture's width stands for the whole row: at 40 pixels, the radio control is given
    // 40 + 6 = 46. No pictures means a width of 0.
    const int pictureWidth = pictures.empty() ? 0 : pictures.back().GetWidth();
    const std::vector<CStdStr<wchar_t>> texts(pictures.size());
    auto* radios = new JPUIRadioButton(session, this, key.ToStdWstring(), CStdStr<wchar_t>(), texts,
                                       0, pictureWidth + PictureGapPx);
    m_pUI = radios;
    // Room for the last picture beside the last button; the row's sizer is horizontal.
    radios->GetSizer()->Add(pictureWidth, 0);
    radios->m_bitmaps = pictures;
    SetUISize();
    BindCommands();
}

JPUIPopup::~JPUIPopup()
{
    RestoreSimpleUI();
}

// --- Building ---

void JPUIPopup::BindCommands()
{
    for (const auto& type :
         {wxEVT_CHECKBOX, wxEVT_CHOICE, wxEVT_RADIOBUTTON, wxEVT_TEXT, wxEVT_LISTBOX, wxEVT_BUTTON})
        Bind(type, &JPUIPopup::OnCommand, this);
}

void JPUIPopup::CreateOptionEditor(const wxString& key)
{
    m_pUI = CreateOptionControl(m_nSession, this, key.ToStdWstring());
    if (m_pUI != nullptr && m_pUI->GetUIType() == JPUIControlType::Margin)
        TakeMarginUnit();
}

void JPUIPopup::TakeMarginUnit()
{
    JPFrameServices* frame = GetFrameServices(m_nSession);
    const JPUIBase* shown =
        frame != nullptr ? frame->GetUIBaseFromKeyword(m_pUI->GetKey().ToStdWstring()) : nullptr;
    const auto* margin = dynamic_cast<const JPUIMargin*>(shown);
    // Without a margin control for the same key in the main window, the editor keeps its own unit.
    if (margin == nullptr || shown->GetUIType() != JPUIControlType::Margin)
        return;
    m_pUI->SetUIUnit(margin->IsMMSelected() ? L"MM" : L"Inch");
}

JPUIPopup::MixedMediaEditorMaker& JPUIPopup::MixedMediaEditorMakerSlot()
{
    // A function-local static is initialised on first use, so a maker can be registered during
    // start-up whatever the initialisation order. The slot is shared by the popups, and one made
    // before registration gets no mixed-media editor.
    static MixedMediaEditorMaker maker = nullptr;
    return maker;
}

void JPUIPopup::SetMixedMediaEditorMaker(MixedMediaEditorMaker maker)
{
    MixedMediaEditorMakerSlot() = maker;
}

void JPUIPopup::CreateMixedMediaEditor()
{
    const MixedMediaEditorMaker maker = MixedMediaEditorMakerSlot();
    m_pMixedMedia = maker != nullptr ? maker(m_nSession, this) : nullptr;
    if (m_pMixedMedia == nullptr)
        return;
    wxWindow* editor = m_pMixedMedia->GetEditorWindow();
    // The backup is taken before the user can edit; ClosePopup restores from it on a code other
    // than CloseOk.
    m_pMixedMedia->BackupSettings();
    if (auto* scrolled = dynamic_cast<wxScrollHelperBase*>(editor))
        scrolled->SetScrollbars(ScrollUnitPx, ScrollUnitPx, 0, 0);
    if (wxSizer* sizer = editor->GetSizer())
        sizer->Fit(editor);
    SetSize(editor->GetSize() + wxSize(MixedMediaMarginPx, MixedMediaMarginPx));
}

void JPUIPopup::CreateBookletList()
{
    wxArrayString texts;
    // The order matters: SetBookletSettings hands the selected index, 0 to 2, to
    // ApplyBookletChoice.
    texts.Add(UILanguageManager::Localize1("None"));
    texts.Add(UILanguageManager::Localize1("Booklet") + "...");
    texts.Add(UILanguageManager::Localize1("Gang-up Print") + "...");
    m_pUI = new JPUIListBox(m_nSession, this, BookletKey, texts, BookletListStyle);
}

void JPUIPopup::FitEditor()
{
    if (m_pUI == nullptr)
        return;
    if (wxSizer* sizer = m_pUI->GetSizer())
        sizer->Fit(m_pUI);
    // A list box gets its size later, in SetBestSize, where the wanted position is known.
    if (!IsListBoxCtrl())
        SetUISize();
}

void JPUIPopup::SetUISize()
{
    if (m_pUI == nullptr)
        return;
    if (wxSizer* sizer = m_pUI->GetSizer())
        sizer->SetSizeHints(m_pUI);
    m_pUI->Move(EditorMarginPx, EditorMarginPx);
    SetSize(m_pUI->GetSize() + wxSize(2 * EditorMarginPx, 2 * EditorMarginPx));
}

void JPUIPopup::SetBestSize(wxPoint& position, int height)
{
    if (auto* list = dynamic_cast<JPUIListBox*>(m_pUI); list != nullptr && IsListBoxCtrl()) {
        // The list works out its size from the height of one row, then one more row is added. With
        // characters 16 pixels high, a row is 16 + 4 = 20, so a list that comes back 100 high
        // becomes 120.
        const int rowPx = GetUICharHeight(list) + ListRowExtraPx;
        wxSize size(list->GetSize().GetWidth(), rowPx);
        list->SetBestSize(position, size, height);
        size.SetHeight(size.GetHeight() + rowPx);
        list->SetSize(size);
        SetSize(size);
        return;
    }
    wxWindow* editor = m_pMixedMedia != nullptr ? m_pMixedMedia->GetEditorWindow() : m_pUI;
    if (editor == nullptr)
        return;
    wxSize size = editor->GetSize() + wxSize(2 * EditorMarginPx, 2 * EditorMarginPx);
    // x is settled first because the y adjustment takes it as input.
    position.x = CNTextArrow::AdjustPositionX(position.x, size.GetWidth());
    int popupHeight = size.GetHeight();
    position.y = CNTextArrow::AdjustPositionY(position.x, position.y, height, popupHeight);
}

// --- Values ---

void JPUIPopup::InitUISetting(int job)
{
    if (m_pUI == nullptr)
        return;
    // Units and number format are set before SetUIFromControl, so that the value is loaded into a
    // field already using the job's unit.
    if (IsImageShiftSizeControl()) {
        InitImageShiftSizeKey(m_nSession, dynamic_cast<JPUIUnitSize*>(m_pUI));
        UpdateSizeControlUnit(m_pUI, job);
    }
    // The lock state on opening is kept for ClosePopup, which puts it back on a cancel.
    if (m_pUI->GetLockButton() != nullptr)
        m_bLocked = m_pUI->GetControlLocked();
    m_pUI->SetUIFromControl();
    m_pUI->DisplayIcons();
    m_pUI->ResetItems(false);
}

void JPUIPopup::SetControlFromUI()
{
    if (m_pUI == nullptr)
        return;
    if (m_pUI->HasKey(BookletKey)) {
        SetBookletSettings();
        return;
    }
    // A temporary container does the writing. Being a child window, it is removed with Destroy,
    // while the editor stays a child of the popup.
    auto* writer = new JPUIContainer(m_nSession, this, CStdStr<wchar_t>(), wxDefaultPosition,
                                     wxDefaultSize, wxTAB_TRAVERSAL);
    writer->SetControlFromUI(m_pUI);
    writer->Destroy();
}

// The booklet list applies through the layout panel's booklet choice; a cancelled dialog of the
// chosen entry puts the old value back.
void JPUIPopup::SetBookletSettings()
{
    JPFrameServices* frame = GetFrameServices(m_nSession);
    if (frame == nullptr || !frame->HasLayoutUI())
        return;
    // The old value is read before the choice is applied, since it may have been overwritten by
    // the time a cancel is reported.
    CStdStr<wchar_t> saved;
    m_pUI->GetControlSetting(saved);
    const long choice = m_pUI->GetUISelection();
    if (choice == -1)
        return;
    if (frame->ApplyBookletChoice(static_cast<int>(choice), m_pUI) == CloseCancel)
        m_pUI->SetControlSetting(saved);
}

void JPUIPopup::GetControlKeys(wxArrayString& keys) const
{
    if (m_pUI != nullptr)
        m_pUI->GetKeys(keys);
    if (m_pMixedMedia != nullptr)
        keys.Add(MixedMediaInUseKey);
}

long JPUIPopup::GetUISelection() const
{
    return m_pUI != nullptr ? m_pUI->GetUISelection() : -1;
}

void JPUIPopup::SetUISelection(long index)
{
    if (m_pUI != nullptr)
        m_pUI->SetUISelection(index);
}

void JPUIPopup::SetUIName(const wxString& name)
{
    if (m_pUI != nullptr)
        m_pUI->SetNewUIName(name);
}

// --- Closing ---

bool JPUIPopup::IsEndedByReturnKey()
{
    // The call consumes the flag. The answer is true just when the editor's field is a CNTextCtrl
    // that has not recorded the Return itself; the field's own mark is cleared as well, so the
    // next query starts afresh.
    if (!m_bEndedByReturn)
        return false;
    m_bEndedByReturn = false;
    auto* field = m_pUI != nullptr ? dynamic_cast<CNTextCtrl*>(m_pUI->GetUIHandle()) : nullptr;
    if (field == nullptr)
        return false;
    const bool unseen = !field->m_bReturnPressed;
    field->m_bReturnPressed = false;
    return unseen;
}

void JPUIPopup::CloseUp(int code)
{
    ClosePopup(GetParent(), code);
}

void JPUIPopup::ClosePopup(wxWindow* target, int code)
{
    // A dialog opened from the editor keeps the popup open whatever the code.
    if (IsDialogOn())
        return;
    if (code == CloseOk && m_pUI != nullptr) {
        wxControl* failing = nullptr;
        // On CloseOk, a setting that fails validation keeps the popup open; a cancel skips the
        // test. The caller gets no result telling it that the close was refused.
        if (!m_pUI->ValidateSetting(&failing))
            return;
    }
    if (code != CloseOk && m_pUI != nullptr && m_pUI->GetLockButton() != nullptr)
        m_pUI->SetControlLocked(m_bLocked);
    if (m_pMixedMedia != nullptr) {
        // Restoring comes first so that UpdateMainUI works with the settings that remain.
        if (code != CloseOk)
            m_pMixedMedia->RestoreSettings();
        m_pMixedMedia->UpdateMainUI();
    }
    RestoreSimpleUI();
    CNPopup::ClosePopup(target, code);
}

void JPUIPopup::StartPolling()
{
    // Takes the flag again in case a close has already given it back; otherwise this does nothing.
    SetSimpleUI();
    StartTimer();
}

void JPUIPopup::OnCommand(wxCommandEvent& event)
{
    // Events that arrive before the mouse is released, or while Up or Down walks through a list,
    // must not close the popup and are passed on. An event handed to OnClose is not skipped, even
    // if the popup then stays open.
    if (m_pUI != nullptr && m_bMouseReleased && !IsUpDownKeyDown()) {
        OnClose(event);
        return;
    }
    event.Skip();
}

void JPUIPopup::OnClose(wxCommandEvent& event)
{
    if (m_pUI == nullptr) {
        CloseUp(CloseOk);
        return;
    }
    const CNBitmapButton* lock = m_pUI->GetLockButton();
    m_bLockClicked = lock != nullptr && event.GetId() == lock->GetId();
    if (ClosesOn(event))
        CloseUp(CloseOk);
}

bool JPUIPopup::ClosesOn(const wxCommandEvent& event) const
{
    namespace Type = JPUIControlType;
    // The first group is finished with one choice. A date-time editor closes on its lock button,
    // and a page range on a valid setting but not on a text event, or typing "1" on the way to
    // "1-5" could end it.
    switch (EditorType()) {
    case Type::ComboBox:
    case Type::ListBox:
    case Type::CheckBox:
    case Type::RadioButton:
    case Type::PaperCatalog:
    case Type::PageSize:
    case Type::ColorMode:
    case Type::Preview:
    case Type::NUp:
        return true;
    case Type::DateTime:
        return m_bLockClicked;
    case Type::PageRange:
        return m_pUI->IsCurrentSettingValid() && event.GetEventType() != wxEVT_TEXT;
    default:
        return false;
    }
}

// --- Queries ---

int JPUIPopup::EditorType() const
{
    return m_pUI != nullptr ? m_pUI->GetUIType() : JPUIControlType::None;
}

bool JPUIPopup::IsListBoxCtrl() const
{
    return EditorType() == JPUIControlType::ListBox;
}

bool JPUIPopup::IsDialogOn() const
{
    if (m_pMixedMedia != nullptr)
        return m_pMixedMedia->IsDialogOn();
    return m_pUI != nullptr && m_pUI->GetDialogOn();
}

bool JPUIPopup::ShouldWait() const
{
    const int type = EditorType();
    return type == JPUIControlType::PageSize || type == JPUIControlType::PaperCatalog ||
           type == JPUIControlType::Preview;
}

bool JPUIPopup::IsMouseCancelable() const
{
    return IsListBoxCtrl() || ShouldWait();
}

bool JPUIPopup::IsImageShiftSizeControl() const
{
    return m_pUI != nullptr && QnControlInfo::IsImageShiftSizeKey(m_pUI->GetKey().ToStdWstring());
}

// --- Offset fields of the image shift ---

void JPUIPopup::InitImageShiftSizeKey(long session, JPUIUnitSize* control)
{
    if (control == nullptr)
        return;
    std::vector<CStdStr<wchar_t>> units;
    (void)ModelOf(session).GetControlOptionKeys(ImageUnitKey, units);
    ConvertUnitKeyList(units);
    // A unit key naming neither inches nor points means millimetres, as the job's unit is read
    // (UpdateSizeControlUnit); left as it is, the field could never show millimetres.
    for (CStdStr<wchar_t>& unit : units) {
        if (unit != L"Inch" && unit != L"Point")
            unit = L"MM";
    }
    control->m_units = units;
    control->SetFormat(L"%.02f");
}

void JPUIPopup::ConvertUnitKeyList(std::vector<CStdStr<wchar_t>>& keys)
{
    // A key ends as the first unit found in it: "UnitInch" becomes "Inch", which holds neither
    // "Point" nor "MM", so the later passes leave it alone. A key naming none of the three stays
    // unchanged for the caller to handle.
    for (const wchar_t* unit : {L"Inch", L"Point", L"MM"}) {
        for (CStdStr<wchar_t>& key : keys) {
            if (key.find(unit) != CStdStr<wchar_t>::npos)
                key = unit;
        }
    }
}

void JPUIPopup::UpdateSizeControlUnit(JPUIBase* control, int job)
{
    auto* field = dynamic_cast<JPUIUnitSize*>(control);
    if (field == nullptr || field->GetUIType() != JPUIControlType::UnitSize)
        return;
    // The value starts empty, so if the job supplies none, the field shows MM.
    KeyValue unit(ImageUnitKey, L"");
    (void)ModelOf(field->GetSession()).GetJobControlSetting(job, unit);
    field->UpdateUnits(UnitOfValue(unit.value));
}

// --- The simple-UI flag ---

void JPUIPopup::SetSimpleUI()
{
    JPUIConfig* config = GetJPUIConfig(m_nSession);
    // The second test keeps a repeated call from saving the popup's own true as the old value. If
    // the flag was false, the constructor saves false, a StartPolling that follows returns here,
    // and RestoreSimpleUI writes false.
    if (config == nullptr || m_bSimpleUISet)
        return;
    m_bSimpleUIWas = config->m_bSimpleUI;
    config->m_bSimpleUI = true;
    m_bSimpleUISet = true;
}

void JPUIPopup::RestoreSimpleUI()
{
    JPUIConfig* config = GetJPUIConfig(m_nSession);
    if (config == nullptr || !m_bSimpleUISet)
        return;
    config->m_bSimpleUI = m_bSimpleUIWas;
    // Clearing the mark keeps the destructor from overwriting a value set by others after
    // ClosePopup.
    m_bSimpleUISet = false;
}
