/*
 * Common base of the option controls: it builds the row of icon, name and lock, and carries values
 * between the model's option keys and the shown text. The constructors for a keyed option run
 * JPInit and then CreateUIs, after which AddControl, AddSizer, AddCheckBox and AddButton fill the
 * layout. m_pColumnSizer steers that layout: when set, added parts go below the name, otherwise
 * they join the row. The conversion, selection and lock methods are hooks with neutral defaults.
 * Calls made during construction run this class's versions, even where a subclass has its own.
 */
#include "JPUIBase.h"

#include "CNBitmapButton.h"
#include "JPUIConfig.h"

#include "JPCtrlData.h"
#include "JPResourceManager.h"
#include "JPUIControlType.h"
#include "JPUIManager.h"
#include "JPUISession.h"
#include "UILanguageManager.h"

#include "QnControlInfo.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace {

constexpr int LockedUIType = 2; // values can be locked
constexpr int SetUIType = 3;    // values can be left not set
constexpr std::size_t LongestUnwrappedName = 20;
constexpr int OptionIconWidth = 40;

bool IsBlank(const wxString& text)
{
    // An empty text counts as blank too, since nothing but spaces is found in it.
    return text.find_first_not_of(' ') == wxString::npos;
}

bool EndsWithPunctuation(const wxString& text)
{
    // Last needs a non-empty text, which CreateNameUI makes sure of before calling.
    return wxString(":?.,").find(text.Last()) != wxString::npos;
}

} // namespace

JPUIBase::JPUIBase(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                   const CStdStr<wchar_t>& name, int style)
    : UIBase(parent, wxString(key), wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNO_BORDER),
      m_nSession(session)
{
    // Has to precede CreateUIs, which fills the sizer and reads the name set here.
    JPInit(name);
    CreateUIs(session, style);
}

JPUIBase::JPUIBase(long session, wxWindow* parent, const CStdStr<wchar_t>& key, int style)
    : UIBase(parent, wxString(key), wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNO_BORDER),
      m_nSession(session)
{
    CStdStr<wchar_t> name;
    // Without a given name the key is translated through the session, so the session must already
    // exist.
    KeyToDisplayString(name);
    JPInit(name);
    CreateUIs(session, style);
}

JPUIBase::JPUIBase(long session, wxWindow* parent, int arrow)
    : UIBase(parent, wxEmptyString), m_nSession(session)
{
    JPInit(CStdStr<wchar_t>());
    // With arrow 0 the result is an empty container that has a row sizer but no name, icon or
    // lock.
    if (arrow != 0)
        BuildArrow(arrow);
}

JPUIBase::JPUIBase(long session, wxWindow* parent, int id, const wxString& label)
    : UIBase(parent, id, label), m_nSession(session)
{
    // JPInit is not run here, so this constructor sets no row sizer and no name; the label goes
    // straight to UIBase.
    m_nUIId = id;
}

void JPUIBase::JPInit(const CStdStr<wchar_t>& name)
{
    m_nIconId = -1;
    m_pLockButton = nullptr;
    // -1 marks a lock without a fixed place, which OnSize then leaves to the sizer.
    m_nLockX = -1;
    m_bNoSetIndicator = false;
    m_bUpdating = false;
    m_bDialogOn = false;
    m_pColumnSizer = nullptr;
    m_strUIName = wxString(name);
    SetSizer(new wxBoxSizer(wxHORIZONTAL));
}

JPUISession& JPUIBase::Session() const
{
    // The lookup result is not tested, so the session must be live. Code that may run without one
    // calls GetControlData itself, as IsLockUINeeded does.
    return *GetControlData(static_cast<int32_t>(m_nSession));
}

QnControlInfo& JPUIBase::Model() const
{
    return *Session().GetControlInfo();
}

JPUIConfig* JPUIBase::Config() const
{
    return GetJPUIConfig(m_nSession);
}

int JPUIBase::NewId() const
{
    return Session().GetResources().GetNewId();
}

// --- Row ---

void JPUIBase::CreateUIs(long session, int style)
{
    // Stored before the lock question below, because IsLockUINeeded reads this flag for sessions
    // whose values can be left not set.
    m_bNoSetIndicator = (style & JPStyleNoSetIndicator) != 0;
    // The lock needs the consent of both session and style. The bit is cleared in a local copy, so
    // a later AddCheckBox call with the caller's style has to ask again.
    if (!IsLockUINeeded(session) || (style & JPStyleNoLock) != 0)
        style &= ~JPStyleLock;
    if (!IsIconSupported())
        style &= ~JPStyleIcon;
    const JPUIConfig* config = Config();
    // The configuration can force names beside the controls, whatever the caller's style says.
    if (config != nullptr && config->m_bNamesBeside)
        style |= JPStyleNameBeside;

    wxStaticBitmap* icon = CreateIconUI(session, style);
    const int align = (style & JPStyleCentred) != 0 ? wxALIGN_CENTER_VERTICAL : 0;
    m_nUIId = NewId(); // after the icon's, which stays outside the run
    wxSizer* main = GetSizer();
    const bool row = (style & JPStyleNameBeside) != 0;
    // Here the icon stands ahead of a column, or alone when there is no name. In a named row it is
    // added further down with a different margin.
    if (icon != nullptr && (!row || (style & JPStyleNoName) != 0))
        main->Add(icon, 0, align | wxRIGHT, 6);
    // No column is made in this case, so controls added later go directly into the row, and no
    // lock is created here.
    if ((style & JPStyleNoName) != 0)
        return;

    wxStaticText* name = CreateNameUI(style);
    CNBitmapButton* lock = (style & JPStyleLock) != 0 ? CreateLockedUI(session) : nullptr;
    if (row) {
        if (icon != nullptr)
            main->Add(icon, 0, align | wxLEFT, 10);
        // GTK's controls are taller than the name: centred, the name stays level with their text.
        const int nameAlign = wxALIGN_CENTER_VERTICAL;
        if ((style & JPStyleNameTopGap) != 0)
            main->Add(name, 0, nameAlign | wxTOP, 2);
        else
            main->Add(name, 0, nameAlign, 0);
        if (lock != nullptr)
            main->Add(lock, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
        // The row ends with m_pColumnSizer still null, which makes AddControl put the control to
        // the right of the name.
        main->AddSpacer(4);
        return;
    }
    m_pColumnSizer = new wxBoxSizer(wxVERTICAL);
    const int nameFlag = (style & JPStyleNoLock) != 0 ? wxBOTTOM | wxLEFT : wxBOTTOM;
    if (lock != nullptr) {
        // Name and lock share a line of their own, so that the controls added to the column later
        // start below both.
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        line->Add(name, 0, wxRIGHT, 4);
        line->Add(lock, 0, wxTOP, 2);
        m_pColumnSizer->Add(line, 0, nameFlag, 2);
    } else {
        m_pColumnSizer->Add(name, 0, nameFlag, 2);
    }
    main->Add(m_pColumnSizer, 0, 0, 0);
}

wxStaticBitmap* JPUIBase::CreateIconUI(long, int style)
{
    if ((style & JPStyleIcon) == 0)
        return nullptr;
    const wxSize size = GetControlIconSize();
    // Created with a bitmap of full icon size and then emptied; DisplayUIIcon finds it again
    // through m_nIconId and fills in the picture.
    auto* icon = new wxStaticBitmap(this, NewId(), wxBitmap(size), wxDefaultPosition, size, 0);
    icon->SetBitmap(wxNullBitmap);
    m_nIconId = icon->GetId();
    return icon;
}

wxStaticText* JPUIBase::CreateNameUI(int style)
{
    wxString text = (style & JPStyleNoName) != 0 ? wxString() : GetUIName(wxString());
    // Centred and blank names get no colon and are not wrapped.
    if (!text.empty() && (style & JPStyleCentred) == 0 && !IsBlank(text)) {
        // The length of the name itself decides the wrapping, not its added colon.
        const bool longName = text.length() > LongestUnwrappedName;
        if (!EndsWithPunctuation(text))
            text += ":";
        const JPUIConfig* config = Config();
        // Wrapping needs the configuration's setting as well as the style bit, so a row placed
        // beside by its caller's style alone keeps a long name on one line. Half the measured text
        // width serves as the line width.
        if (config != nullptr && config->m_bNamesBeside && (style & JPStyleNameBeside) != 0 &&
            longName)
            SetTwoLines(this, text, GetStringSize(text, this).x / 2, false);
    }
    return CreateStaticUI(this, text, false);
}

CNBitmapButton* JPUIBase::CreateLockedUI(long)
{
    // A control has at most one lock button; later callers get the same one.
    if (m_pLockButton != nullptr)
        return m_pLockButton;
    const double scale = GetDPIScaleFactor();
    const wxBitmap unlocked = GetLockedBitmap(false, false, scale);
    // Starts with the unlocked picture; DisplayLockedIcon puts in the model's state.
    m_pLockButton = new CNBitmapButton(this, wxID_ANY, unlocked, unlocked.GetLogicalSize());
    m_pLockButton->m_bmpHover = GetLockedBitmap(false, true, scale);
    m_pLockButton->m_bmpPressed = unlocked;
    return m_pLockButton;
}

wxStaticBoxSizer* JPUIBase::CreateBox()
{
    wxString title = GetUIName(wxString());
    const bool lockNeeded = IsLockUINeeded(m_nSession);
    if (lockNeeded) {
        int width = GetStringSize(title, this).x;
        if (!IsSimpleUI() && GetUIType() != JPUIControlType::ColorMode)
            width += OptionIconWidth + 10;
        // The lock sits after the title. For a title 80 wide this is 80 + 50 + 10 = 140 with room
        // for an option icon, or 80 + 10 = 90 for a simple UI or the colour mode; the button is
        // then moved to 144 or 94.
        m_nLockX = width + 10;
        title += "       "; // room for the indicator
    }
    auto* box = new wxStaticBox(this, wxID_ANY, title);
    auto* sizer = new wxStaticBoxSizer(box, wxVERTICAL);
    // Placed by coordinates and not by a sizer, so OnSize has to put it back after a layout
    // change.
    if (lockNeeded)
        CreateLockedUI(m_nSession)->Move(m_nLockX + 4, 2);
    return sizer;
}

void JPUIBase::AddControl(wxWindow* control, int border)
{
    (m_pColumnSizer != nullptr ? m_pColumnSizer : GetSizer())->Add(control, 0, wxBOTTOM, border);
}

void JPUIBase::AddSizer(wxSizer* sizer, int flag, int border)
{
    (m_pColumnSizer != nullptr ? m_pColumnSizer : GetSizer())->Add(sizer, 0, flag, border);
}

void JPUIBase::AddCheckBox(long session, int style, int border, bool inColumn)
{
    const bool lockNeeded = IsLockUINeeded(session);
    wxSizer* target = GetSizer();
    if (inColumn && m_pColumnSizer == nullptr) {
        m_pColumnSizer = new wxBoxSizer(wxVERTICAL);
        GetSizer()->Add(m_pColumnSizer, 0, 0, 0);
        target = m_pColumnSizer;
    }
    auto* check = new wxCheckBox(this, m_nUIId, GetUIName(wxString()));
    // Vertical centring means nothing in a column (and GTK's toolkit build refuses it there).
    int flag = wxBOTTOM | wxRIGHT;
    if (target == GetSizer())
        flag |= wxALIGN_CENTER_VERTICAL;
    // A lock the row placed already stays beside the name.
    const bool lockPlaced =
        m_pLockButton != nullptr && m_pLockButton->GetContainingSizer() != nullptr;
    if (lockNeeded && (style & JPStyleLock) != 0 && !lockPlaced) {
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        line->Add(check, 0, wxRIGHT, 4);
        // Hands back an existing lock that has no sizer yet, so no second button appears.
        line->Add(CreateLockedUI(session), 0, 0, 0);
        target->Add(line, 0, flag, border);
    } else {
        target->Add(check, 0, flag, border);
    }
}

wxButton* JPUIBase::AddButton(const CStdStr<wchar_t>& label, bool inColumn)
{
    auto* button = new wxButton(this, NewId(), wxString(label) + "...");
    if (inColumn) {
        wxSizer* main = GetSizer();
        // Without a column, the last item of the row is wrapped in a new one, so that the button
        // lands beneath that item and not beside it.
        if (m_pColumnSizer == nullptr && main->GetItemCount() > 0) {
            const std::size_t last = main->GetItemCount() - 1;
            wxSizerItem* item = main->GetItem(last);
            // Window and sizer are read before Detach, which deletes the item but leaves what it
            // held alive to be added again.
            wxWindow* window = item->GetWindow();
            wxSizer* sizer = item->GetSizer();
            main->Detach(static_cast<int>(last));
            m_pColumnSizer = new wxBoxSizer(wxVERTICAL);
            if (window != nullptr)
                m_pColumnSizer->Add(window, 0, 0, 0);
            else if (sizer != nullptr)
                m_pColumnSizer->Add(sizer, 0, 0, 0);
            m_pColumnSizer->AddSpacer(2);
            main->Add(m_pColumnSizer);
        }
        // A column just made thus has 4 pixels above the button, an existing one 2.
        if (m_pColumnSizer != nullptr)
            m_pColumnSizer->AddSpacer(2);
        AddControl(button, 2);
    }
    // Counts the button into the id run that GetButtonId works from. When inColumn is false the
    // button is in no sizer yet, and the caller has to place it.
    ++m_nUIIdCount;
    return button;
}

// --- Lock and icons ---

bool JPUIBase::IsLockUINeeded(long session) const
{
    // Looked up directly rather than through Session, because a missing session is an accepted
    // case here and means no lock.
    const JPUISession* owner = GetControlData(static_cast<int32_t>(session));
    if (owner == nullptr)
        return false;
    switch (owner->GetUIType()) {
    case LockedUIType: {
        // The copies option gets no lock, and its key is spelled differently in the driver scope.
        const bool driverScope = owner->GetControlInfo()->GetScope() == ScopeDriver;
        return !HasKey(driverScope ? "*Qn_COPIES" : "*num copies");
    }
    case SetUIType:
        return !m_bNoSetIndicator;
    default:
        return false;
    }
}

wxBitmap JPUIBase::GetLockedBitmap(bool locked, bool highlighted, double scale)
{
    return JPCtrlData::GetLockBitmap(locked, highlighted, scale);
}

wxSize JPUIBase::GetControlIconSize()
{
    // One pixel of margin on each side of the bitmap.
    return JPCtrlData::GetControlBitmapSize() + wxSize(2, 2);
}

bool JPUIBase::IsSimpleUI() const
{
    const JPUIConfig* config = Config();
    return config != nullptr && config->m_bSimpleUI;
}

bool JPUIBase::IsIconSupported() const
{
    if (IsSimpleUI())
        return false;
    const JPUIConfig* config = Config();
    // Without a configuration icons are supported, just as IsSimpleUI then answers false.
    return config == nullptr || config->m_bOptionIcons;
}

void JPUIBase::DisplayUIIcon()
{
    if (m_nIconId == -1)
        return;
    auto* icon = dynamic_cast<wxStaticBitmap*>(GetUIHandle(m_nIconId));
    // Null when the id finds no window or a window of another kind.
    if (icon == nullptr)
        return;
    icon->SetBitmap(GetUIIconBitmap(icon));
    icon->Refresh();
}

void JPUIBase::DisplayIcons()
{
    DisplayUIIcon();
    DisplayLockedIcon();
}

void JPUIBase::DisplayLockedIcon()
{
    if (m_pLockButton == nullptr)
        return;
    const bool locked = GetControlLocked();
    const double scale = GetDPIScaleFactor();
    // The normal bitmap is replaced before RestoreBitmap, so that the button returns to the new
    // picture and not to the old one.
    m_pLockButton->m_bmpNormal = GetLockedBitmap(locked, false, scale);
    m_pLockButton->m_bAcceptsFocus = true;
    m_pLockButton->RestoreBitmap();
    wxString tip;
    // One button serves two meanings: in a session of this type it shows whether a value is set,
    // otherwise whether it is locked.
    if (Session().GetUIType() == SetUIType)
        tip = locked ? "This value is set." : "This value is not set.";
    else
        tip = locked ? "This value is locked." : "This value is unlocked.";
    m_pLockButton->SetToolTip(UILanguageManager::Localize1(tip));
    m_pLockButton->m_bmpHover = GetLockedBitmap(locked, true, scale);
    m_pLockButton->Refresh();
}

bool JPUIBase::IsLockedUI(wxObject* object) const
{
    // The null test matters when there is no lock: an event without an object would otherwise
    // equal the null m_pLockButton.
    return object != nullptr && object == m_pLockButton;
}

void JPUIBase::OnButton(wxCommandEvent& event)
{
    if (!IsLockedUI(event.GetEventObject())) {
        event.Skip();
        return;
    }
    const bool locked = GetControlLocked();
    wxWindow* main = GetUIHandle();
    // The click is about to unlock the value, so focus moves to the control the user can now
    // change. Radio controls are left out.
    if (locked && main != nullptr && !HasRadioControl())
        main->SetFocus();
    // A refused change keeps the old picture and ends the event here. The default SetControlLocked
    // refuses, so a subclass with a lock has to override it.
    if (!SetControlLocked(!locked))
        return;
    DisplayLockedIcon();
    // After a successful change the event goes on, so that parent windows can react as well.
    event.Skip();
}

void JPUIBase::OnSize(wxSizeEvent& event)
{
    // Repeats the position CreateBox gave the lock; a lock inside a sizer has m_nLockX at -1 and
    // is not touched.
    if (m_nLockX != -1 && m_pLockButton != nullptr)
        m_pLockButton->Move(m_nLockX + 4, 2);
    event.Skip();
}

void JPUIBase::EnableUI(bool enable)
{
    UIBase::EnableUI(enable);
    if (m_pLockButton != nullptr)
        m_pLockButton->Enable(enable);
}

UIBase* JPUIBase::CreateButtonContainer(wxWindow* parent, int id, const wxString& label)
{
    // The container shares this control's session number but has a state of its own.
    return new JPUIBase(m_nSession, parent, id, label);
}

// --- Values and names ---

bool JPUIBase::SetUISetting(const CStdStr<wchar_t>& optionKey)
{
    CStdStr<wchar_t> text;
    const bool converted = OptionKeyToDisplayString(optionKey, text);
    // Raised around the selection so that code run by the change can tell it from a user's choice.
    // The text is shown even when the conversion reported failure.
    m_bUpdating = true;
    SetUISelection(wxString(text));
    m_bUpdating = false;
    return converted;
}

bool JPUIBase::GetUISetting(wxString& out) const
{
    wxString text;
    GetUISelection(text);
    CStdStr<wchar_t> key;
    const bool converted = DisplayStringToOptionKey(text.ToStdWstring(), key);
    // Written even when the conversion fails, so callers should look at the result before using
    // the key.
    out = wxString(key);
    return converted;
}

bool JPUIBase::KeyToDisplayString(CStdStr<wchar_t>& text) const
{
    // A negative result means the session has no name for the key; the key itself, localised, then
    // serves as the name.
    if (Session().KeyToDisplayString(m_strKey.ToStdWstring(), text) >= 0)
        return true;
    text = UILanguageManager::Localize1(m_strKey).ToStdWstring();
    return true;
}

wxWindow* JPUIBase::NameWindow() const
{
    wxSizer* sizer = m_pColumnSizer != nullptr ? m_pColumnSizer : GetSizer();
    if (sizer == nullptr || sizer->GetItemCount() == 0)
        return nullptr;
    // GetWindow gives null when the first item is a sizer, for example the line that holds name
    // and lock together.
    return sizer->GetItem(static_cast<std::size_t>(0))->GetWindow();
}

wxString JPUIBase::GetNewUIName() const
{
    const wxWindow* label = NameWindow();
    if (label == nullptr)
        return GetUIName(wxString());
    wxString name = label->GetLabel();
    // Takes off the colon CreateNameUI appended: "Paper size:" comes back as "Paper size".
    if (name.EndsWith(":"))
        name.RemoveLast();
    return name;
}

void JPUIBase::SetNewUIName(const wxString& name)
{
    if (wxWindow* label = NameWindow())
        label->SetLabel(name.empty() ? GetUIName(wxString()) : name);
}

// --- Defaults of the option contract ---

int JPUIBase::GetUIType() const
{
    return 0;
}

wxString JPUIBase::GetUIName(const wxString&) const
{
    return m_strUIName;
}

void JPUIBase::SetUIWidth(int) {}

bool JPUIBase::UpdateUIFromControl()
{
    // By default a refresh is the same as the first fill, so overriding SetUIFromControl covers
    // both.
    return SetUIFromControl();
}

bool JPUIBase::SetUIFromControl()
{
    return false;
}

long JPUIBase::SetControlFromUI()
{
    return 0;
}

bool JPUIBase::GetControlSetting(CStdStr<wchar_t>&) const
{
    return false;
}

bool JPUIBase::GetControlLocked() const
{
    return false;
}

long JPUIBase::SetControlSetting(const CStdStr<wchar_t>&)
{
    return 0;
}

bool JPUIBase::SetControlLocked(bool)
{
    return false;
}

void JPUIBase::UpdateControlSetting() {}

bool JPUIBase::IsCurrentSettingValid() const
{
    return true;
}

bool JPUIBase::HasIcon() const
{
    return false;
}

bool JPUIBase::DisplayStringToOptionKey(const CStdStr<wchar_t>& text, CStdStr<wchar_t>& key) const
{
    // The plain copy suits options whose key is also their shown text. A subclass that overrides
    // one direction needs the matching other one, or a value would not survive SetUISetting
    // followed by GetUISetting.
    key = text;
    return true;
}

bool JPUIBase::OptionKeyToDisplayString(const CStdStr<wchar_t>& key, CStdStr<wchar_t>& text) const
{
    text = key;
    return true;
}

void JPUIBase::ResetItems(bool) {}

void JPUIBase::ResetOptions() {}

void JPUIBase::SetOptions(const std::vector<CStdStr<wchar_t>>&) {}

int JPUIBase::GetButtonId() const
{
    // The last id of the run: with m_nUIId 100 and a count of 2 this is 101. It names the button
    // last added only while the ids were handed out one after another.
    return m_nUIId + m_nUIIdCount - 1;
}

void JPUIBase::SetDialogOn(bool on)
{
    m_bDialogOn = on;
}

bool JPUIBase::GetDialogOn() const
{
    return m_bDialogOn;
}

bool JPUIBase::HasRadioControl() const
{
    const int type = GetUIType();
    // These types are built from radio buttons; OnButton asks this before it moves the focus.
    return type == JPUIControlType::RadioButton || type == JPUIControlType::PageRange ||
           type == JPUIControlType::ColorMode;
}

bool JPUIBase::CanUpdate(wxWindow* source) const
{
    // The control that caused a change is not refreshed by it; with a null source the answer is
    // true.
    return source != this;
}

void JPUIBase::UpdateButton() {}

void JPUIBase::ResetMMItems(const std::vector<KeyValue>&) {}

void JPUIBase::PopulatePaperCatalog() {}

void JPUIBase::SetUIUnit(const CStdStr<wchar_t>&) {}

wxBitmapBundle JPUIBase::GetUIIconBitmap(wxStaticBitmap*) const
{
    // An empty bundle leaves the icon's place blank when DisplayUIIcon runs.
    return wxBitmapBundle();
}
