/*
 * Chooses and orders the options of the colour panel. AddGroupControls takes the filtered list
 * from PanelKeys, lets PlaceColorMode reorder or shorten it, and only then has the base add
 * controls for what is left. GetUIControlKeys reports the expert keys as well, although the panel
 * does not show them.
 */
#include "JPTintwellControls.h"

#include "JPUIBase.h"

#include "JPCtrlData.h"
#include "JPUIControlType.h"
#include "JPUISession.h"
#include "QnControlInfo.h"

#include <wx/sizer.h>

#include <algorithm>

namespace {

const wchar_t* const ExpertFlag = L"TntwelExp";
constexpr int ColorModeLeftPx = 10;
constexpr int ColorModeGapPx = 10;

} // namespace

JPTintwellControls::JPTintwellControls(long session, wxWindow* parent, const KeyValue& group)
    : JPGroupControls(session, parent, group, 0)
{
}

JPTintwellControls::~JPTintwellControls() = default;

void JPTintwellControls::GetUIControlKeys(std::vector<CStdStr<wchar_t>>& keys,
                                          bool withSubHeaders)
{
    JPGroupControls::GetUIControlKeys(keys, withSubHeaders);
    std::vector<CStdStr<wchar_t>> expertKeys;
    // Needs a session that is still registered and has its model.
    GetControlData(static_cast<int32_t>(m_nSession))
        ->GetControlInfo()
        ->GetTintwellExpertKeys(expertKeys, /*dynamicOnly=*/false);
    keys.insert(keys.end(), expertKeys.begin(), expertKeys.end());
}

void JPTintwellControls::AddGroupControls()
{
    std::vector<CStdStr<wchar_t>> keys = PanelKeys();
    PlaceColorMode(keys);
    AddControls(keys);
}

std::vector<CStdStr<wchar_t>> JPTintwellControls::PanelKeys() const
{
    const JPUISession& session = *GetControlData(static_cast<int32_t>(m_nSession));
    const QnControlInfo& model = *session.GetControlInfo();
    std::vector<CStdStr<wchar_t>> keys;
    (void)model.GetGroupControls(m_groupKey, keys, /*withoutSubGrouped=*/false);
    // The keys that stay keep the model's order.
    keys.erase(std::remove_if(keys.begin(), keys.end(),
                              [&](const CStdStr<wchar_t>& key) {
                                  return session.GetControlUIType(key) == JPUIControlType::NoControl ||
                                         model.ControlHasFlag(key, ExpertFlag);
                              }),
               keys.end());
    return keys;
}

void JPTintwellControls::PlaceColorMode(std::vector<CStdStr<wchar_t>>& keys)
{
    const JPUISession& session = *GetControlData(static_cast<int32_t>(m_nSession));
    const CStdStr<wchar_t> modeKey = session.GetControlInfo()->GetColorModeKey();
    const auto found = std::find(keys.begin(), keys.end(), modeKey);
    if (modeKey.empty() || found == keys.end())
        return;
    if (session.GetControlUIType(modeKey) != JPUIControlType::ColorMode) {
        // Only the colour mode moves and the others keep their order: A, B, mode, C becomes mode,
        // A, B, C.
        std::rotate(keys.begin(), found, found + 1);
        return;
    }
    // Taken out first so that AddControls does not make a second control for it. The key stays out
    // even when no control can be made. modeKey is a copy and outlives the erased element.
    keys.erase(found);
    JPUIBase* control = GetControlUI(this, modeKey);
    if (control == nullptr)
        return;
    AddUIBase(control, /*inDialog=*/false);
    GetLayoutSizer()->Add(control, 0, wxLEFT, ColorModeLeftPx);
    GetLayoutSizer()->Add(0, ColorModeGapPx);
}
