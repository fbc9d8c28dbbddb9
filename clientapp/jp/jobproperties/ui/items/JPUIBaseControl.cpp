/*
 * Binds an option item to its entry in the model and keeps the rest of the window in step with it.
 * A user's change enters through SetControlFromUI, is converted to an option key, written by
 * SetControlSetting and, if the model accepts a different value, spread by UpdateControlSetting to
 * the frame, the job overview and the summary. The way back is SetUIFromControl, which reads the
 * model and shows the value. The unknown value, meaning that the option isn't set, runs through
 * both directions, and a negative model status means failure.
 */
#include "JPUIBaseControl.h"

#include "CNBitmapButton.h"
#include "JPFrameServices.h"
#include "JPUIConfig.h"

#include "JPCtrlData.h"
#include "JPIconStore.h"
#include "JPPictureCache.h"
#include "JPUIManager.h"
#include "JPUISession.h"
#include "JPUIWindow.h"
#include "UILanguageManager.h"

#include "QnControlInfo.h"
#include "QnModelResult.h"
#include "QnUnknownSetting.h"

#include <wx/statbmp.h>

#include <algorithm>
#include <cassert>

namespace {

constexpr int LockedUIType = 2;
const wchar_t* const PaperCatalogKey = L"*QnPCMID";

// The first key equal to `wanted` ignoring case.
const CStdStr<wchar_t>* FindNoCase(const std::vector<CStdStr<wchar_t>>& keys, const wchar_t* wanted)
{
    for (const CStdStr<wchar_t>& key : keys) {
        // The result points into the caller's vector, so it is good only as long as that vector
        // lives unchanged.
        if (key.CompareNoCase(wanted) == 0)
            return &key;
    }
    return nullptr;
}

} // namespace

JPUIBaseControl::JPUIBaseControl(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                                 const CStdStr<wchar_t>& name, int style)
    : JPUIBase(session, parent, key, name, style)
{
    Init();
}

JPUIBaseControl::JPUIBaseControl(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                                 int style)
    : JPUIBase(session, parent, key, style)
{
    Init();
}

// Asks the model about the icon once, and HasIcon answers from the stored flag afterwards. The
// unknown value has no visible name until SetUnknownSetting adds one to a list.
void JPUIBaseControl::Init()
{
    bool hasIcon = false;
    m_bHasIcon = Model().ControlHasIcon(Key(), hasIcon) >= 0 && hasIcon;
    m_bUnknownSettingName = false;
}

// --- Model access ---

bool JPUIBaseControl::GetControlSetting(CStdStr<wchar_t>& value) const
{
    return Model().GetControlCurrentSetting(Key(), value) >= 0;
}

bool JPUIBaseControl::SetUIFromControl()
{
    CStdStr<wchar_t> value;
    // When the model can't be read, the widget keeps what it shows.
    if (!GetControlSetting(value))
        return false;
    return SetUISetting(value);
}

long JPUIBaseControl::SetControlFromUI()
{
    // Events raised while the item fills its own widgets end here; otherwise showing a value would
    // write it straight back to the model.
    if (m_bUpdating)
        return 0;
    wxString value;
    // Where the unknown value is allowed, a failed conversion isn't an error, and the value
    // GetUISetting left behind goes on to the model.
    if (!GetUISetting(value) && !IsUnknownSettingAllowed()) {
        // A text that names no value must not become " " where the option has to be set.
        SetUIFromControl();
        return kModelResultFailed;
    }
    return SetControlSetting(value.ToStdWstring());
}

long JPUIBaseControl::SetControlSetting(const CStdStr<wchar_t>& value)
{
    // Has to be determined before the write, since afterwards the model already holds the new
    // value and the comparison would find no difference.
    const bool changed = IsSettingChanged(value);
    QnControlInfo& model = Model();
    std::vector<int32_t> selected;
    model.GetJobSelected(selected);
    int32_t status = 0;
    if (IsUnknownSetting(value) && selected.size() > 1)
        status = model.SetControlCurrentSetting(Key(), value); // each job keeps its own value
    else
        status = model.SetControlSetting(Key(), value);
    // Rewriting the same value or being refused by the model triggers no refresh of the other
    // controls.
    if (status >= 0 && changed)
        UpdateControlSetting();
    return status;
}

void JPUIBaseControl::UpdateControlSetting()
{
    wxArrayString keys;
    GetKeys(keys);
    assert(!keys.empty() && "an option control has its key");
    JPUISession& session = Session();
    QnControlInfo& model = Model();
    JPFrameServices* frame = GetFrameServices(m_nSession);
    const bool simple = IsSimpleUI();

    // Only the first key decides whether this is a media option. The paper catalog's key then
    // joins the list, so the loop below reports it as well.
    if (model.ControlHasFlag(keys[0].ToStdWstring(), L"MediaKey")) {
        // The paper catalog's choice no longer matches the media.
        model.ResetPaperCatalogControl();
        keys.Add(PaperCatalogKey);
        if (simple)
            session.AddSummaryUpdateKey(PaperCatalogKey);
        if (frame != nullptr)
            frame->UpdateUIFromControl(PaperCatalogKey, nullptr);
    }
    DisplayIcons();
    UpdateButton();
    // Inside a dialog the update stops at the item's own icons and button, plus the catalog reset
    // above; the frame and overview aren't told about the change here.
    if (m_bInDialog)
        return;

    if (frame != nullptr)
        frame->SettingChanged();
    JPUIWindow* window = session.GetUIManager().GetFrame();
    for (const wxString& name : keys) {
        const CStdStr<wchar_t> key = name.ToStdWstring();
        if (simple)
            session.AddSummaryUpdateKey(key);
        // Passing this as the source lets the frame leave out the item that caused the change,
        // whereas the catalog refresh above passes null.
        if (frame != nullptr)
            frame->UpdateUIFromControl(key, this);
        CStdStr<wchar_t> current;
        // Read back from the model for each key, because the list can hold options other than the
        // one just written. An empty key reports an empty value.
        if (!key.empty())
            model.GetControlCurrentSetting(key, current);
        if (window != nullptr)
            window->UpdateJobOverviewSetting(KeyValue(key, current));
        session.UpdateControlUpdateKeys(key);
    }
}

// --- Lock ---

bool JPUIBaseControl::GetControlLocked() const
{
    // The same indicator has two meanings: in UI type 2 the model's lock flag, where a failed
    // query counts as unlocked, and in other types whether the option has a value at all.
    if (Session().GetUIType() == LockedUIType) {
        bool locked = false;
        return Model().GetControlLocked(Key(), locked) >= 0 && locked;
    }
    // Starts as the unknown value, so a read that fails without delivering anything counts as not
    // set.
    CStdStr<wchar_t> value = GetUnknownSetting();
    GetControlSetting(value);
    return !IsUnknownSetting(value);
}

bool JPUIBaseControl::SetControlLocked(bool lock)
{
    if (Session().GetUIType() == LockedUIType) {
        Model().SetControlLocked(Key(), lock);
    } else {
        if (lock)
            return false; // a value becomes set by choosing one
        // Unlocking here means clearing the option. The write comes first because SetUIFromControl
        // shows what the model then holds.
        SetControlSetting(GetUnknownSetting());
        SetUIFromControl();
    }
    if (JPFrameServices* frame = GetFrameServices(m_nSession))
        frame->UpdateUIFromControl(Key(), this);
    return true;
}

// --- Unknown value and conversions ---

bool JPUIBaseControl::IsUnknownSettingAllowed() const
{
    return Session().IsUnknownSettingAllowed(Key());
}

CStdStr<wchar_t> JPUIBaseControl::GetUnknownSettingName()
{
    return UILanguageManager::Localize1("Preserve Document Setting").ToStdWstring();
}

void JPUIBaseControl::SetUnknownSetting(std::vector<CStdStr<wchar_t>>& names)
{
    // The flag and the list entry belong together: with the flag off, the unknown value is shown
    // as an empty text and its name isn't recognised when converted back.
    m_bUnknownSettingName = true;
    names.push_back(GetUnknownSettingName());
}

void JPUIBaseControl::GetControlOptionNames(const CStdStr<wchar_t>& key,
                                            std::vector<CStdStr<wchar_t>>& names, bool withUnknown)
{
    Model().GetControlOptionNames(key, names);
    if (withUnknown)
        SetUnknownSetting(names);
}

bool JPUIBaseControl::GetOptionColor(const CStdStr<wchar_t>&, wxColour&) const
{
    return false;
}

bool JPUIBaseControl::IsSettingUnknown() const
{
    CStdStr<wchar_t> value;
    GetControlSetting(value);
    return IsUnknownSetting(value);
}

bool JPUIBaseControl::IsSettingChanged(const CStdStr<wchar_t>& value) const
{
    CStdStr<wchar_t> current;
    Model().GetControlCurrentSetting(Key(), current);
    return value != current;
}

bool JPUIBaseControl::OptionKeyToDisplayString(const CStdStr<wchar_t>& key,
                                               CStdStr<wchar_t>& text) const
{
    // Handled before asking the model, and successful even when the text comes out empty, since
    // the unknown value is a legitimate state to show.
    if (IsUnknownSetting(key)) {
        text = m_bUnknownSettingName ? GetUnknownSettingName() : CStdStr<wchar_t>();
        return true;
    }
    return Model().GetControlOptionNameFromKey(Key(), key, text, -1) >= 0;
}

bool JPUIBaseControl::DisplayStringToOptionKey(const CStdStr<wchar_t>& text,
                                               CStdStr<wchar_t>& key) const
{
    // Matches the localized entry that SetUnknownSetting added, so it has to be compared before
    // the text is looked up among the model's option names.
    if (m_bUnknownSettingName && text == GetUnknownSettingName()) {
        key = GetUnknownSetting();
        return true;
    }
    if (Model().GetControlOptionKeyFromName(Key(), text, key, -1) >= 0)
        return true;
    // The key is set to the unknown value even on failure; the false result is what lets
    // SetControlFromUI tell a wrong text from a chosen unknown value.
    key = GetUnknownSetting();
    return false;
}

void JPUIBaseControl::InitOnOffKeys(wxString& on, wxString& off) const
{
    // Tries ON/OFF, then True/False, ignoring case, and falls back to Yes/No. The model's own
    // spelling is returned: keys "true" and "FALSE" give exactly those. If only the first of a
    // pair is found, the second keeps its default spelling.
    on = "ON";
    off = "OFF";
    std::vector<CStdStr<wchar_t>> keys;
    Model().GetControlOptionKeys(Key(), keys);
    const CStdStr<wchar_t>* found = FindNoCase(keys, L"ON");
    if (found == nullptr) {
        on = "True";
        off = "False";
        found = FindNoCase(keys, L"True");
    }
    if (found == nullptr) {
        on = "Yes";
        off = "No";
        return;
    }
    on = wxString(*found);
    if (const CStdStr<wchar_t>* unchecked = FindNoCase(keys, off.wc_str()))
        off = wxString(*unchecked);
}

// --- Icons ---

bool JPUIBaseControl::HasIcon() const
{
    return m_bHasIcon;
}

wxBitmapBundle JPUIBaseControl::GetUIIconBitmap(wxStaticBitmap* iconWindow) const
{
    const SvgPicture* frame = JPIconStore::CommonPicture(0);
    const SvgPicture* picture = nullptr;
    // An unset option shows the bare frame if the configuration asks for it and the option has
    // icons; otherwise neither picture nor frame is passed on. Only a set option with icons gets
    // its picture looked up.
    if (IsSettingUnknown()) {
        const JPUIConfig* config = Config();
        if (config != nullptr && config->m_bUnknownFrame && HasIcon())
            return GetGlobalData()->GetCommonBundle(0);
        frame = nullptr;
    } else if (HasIcon()) {
        CStdStr<wchar_t> value;
        GetControlSetting(value);
        picture = Session().GetControlOptionPicture(Key(), value);
    } else {
        frame = nullptr;
    }
    // Composed at each display scale from the pictures at that scale, so it stays crisp.
    const wxSize size = iconWindow->GetSize();
    // Everything is captured by value, so the function doesn't refer to locals of this call. Only
    // the pointers are copied, though, so the pictures must outlive it.
    return JPPictureCache::Composed(size, [size, picture, frame](double scale) {
        return CNBitmapButton::GetBitmapOnClearGround(size, Pictures().Bitmap(picture, scale),
                                                      Pictures().Bitmap(frame, scale), scale);
    });
}
