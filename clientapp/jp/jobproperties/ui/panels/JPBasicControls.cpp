/*
 * Fills a page with the controls of a chosen list of option keys and keeps them in step with the
 * frame's controls for the same keys. The keys come from the UI configuration, or from the model's
 * shortcuts when that gives none. An update first copies the enabled states, then runs the base
 * class's update.
 */
#include "JPBasicControls.h"

#include "JPFrameServices.h"
#include "JPUIBase.h"
#include "JPUIConfig.h"

#include "JPCtrlData.h"
#include "JPUISession.h"
#include "QnControlInfo.h"

#include <algorithm>

namespace {

bool HasKey(const JPUIBase& item, const wxString& key)
{
    wxArrayString keys;
    item.GetKeys(keys);
    return keys.Index(key) != wxNOT_FOUND;
}

} // namespace

JPBasicControls::JPBasicControls(long session, wxWindow* parent, const KeyValue& group)
    : JPGroupControls(session, parent, group, 0)
{
}

JPBasicControls::~JPBasicControls() = default;

void JPBasicControls::GetDefaultBasicKeys(long session, std::vector<CStdStr<wchar_t>>& keys)
{
    keys.clear();
    const JPUISession* owner = GetControlData(static_cast<int32_t>(session));
    if (owner == nullptr)
        return;
    QnControlInfo& model = *owner->GetControlInfo();
    keys = model.GetShortcuts();
    keys.erase(std::remove_if(keys.begin(), keys.end(),
                              [&](const CStdStr<wchar_t>& key) {
                                  // Shortcuts that the model has no control for are dropped, so no
                                  // row is asked for an unknown key.
                                  return model.FindQnControlFromKeyword(key) == nullptr;
                              }),
               keys.end());
}

std::vector<CStdStr<wchar_t>> JPBasicControls::GetCurrentBasicKeys(long session)
{
    std::vector<CStdStr<wchar_t>> keys;
    if (const JPUIConfig* config = GetJPUIConfig(session))
        keys = config->m_vecBasicKeys;
    // A missing configuration and an empty saved list are treated alike: both lead to the default
    // keys.
    if (keys.empty())
        GetDefaultBasicKeys(session, keys);
    return keys;
}

void JPBasicControls::AddGroupControls()
{
    AddControls(GetCurrentBasicKeys(m_nSession));
    FitInside();
}

void JPBasicControls::UpdateUIs()
{
    EnableUIs(true);
    JPGroupControls::UpdateUIs();
}

// The argument is ignored; each control's state comes from its counterpart in the frame. Without a
// frame nothing changes.
void JPBasicControls::EnableUIs(bool)
{
    JPFrameServices* frame = GetFrameServices(m_nSession);
    if (frame == nullptr)
        return;
    for (JPUIBase* item : Items()) {
        wxArrayString keys;
        item->GetKeys(keys);
        for (const wxString& key : keys) {
            JPUIBase* home = frame->GetUIBaseFromKeyword(key.ToStdWstring());
            auto* own = dynamic_cast<JPUIBase*>(item->GetUIBase(key));
            // The frame may give back this page's own control for the key, and then there is no
            // other state to copy.
            if (home != nullptr && own != nullptr && home != own)
                own->EnableUI(home->IsEnabled());
        }
    }
}

void JPBasicControls::UpdateUIFromControl(const CStdStr<wchar_t>& key, wxWindow* source)
{
    const wxString wanted(key);
    // The loop does not stop at the first match, so each item that holds the key is refreshed.
    for (JPUIBase* item : Items()) {
        if (HasKey(*item, wanted))
            RefreshItem(dynamic_cast<JPUIBase*>(item->GetUIBase(wanted)), source);
    }
}
