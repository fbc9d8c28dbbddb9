// The display list of JPJobPageInfo: the watched options of the job as names and value texts.
#include "JPJobPageInfo.h"

#include "JPCtrlData.h"
#include "JPFrameServices.h"
#include "JPUISession.h"
#include "QnControlInfo.h"

namespace {

// The window's text for the value; the model's option name where the window has none (no
// window, or no panel that shows the option), as the window itself falls back to it.
CStdStr<wchar_t> ValueText(long session, const QnControlInfo& model, const KeyValue& setting)
{
    CStdStr<wchar_t> text;
    // "*" names the job's own custom size.
    if (model.GetCustomPageSizeDisplayString(setting, text, L"*", -1))
        return text;
    JPFrameServices* frame = GetFrameServices(session);
    if (frame != nullptr &&
        frame->OptionKeyToDisplayStringUIFormat(setting.key, setting.value, text, -1) >= 0)
        return text;
    (void)model.GetControlOptionNameFromKey(setting.key, setting.value, text, -1);
    return text;
}

} // namespace

void JPJobPageInfo::GetJobPageSetting(wxArrayString& names, wxArrayString& values) const
{
    const JPUISession* session = GetControlData(static_cast<int32_t>(m_session));
    const QnControlInfo* model = Model();
    if (session == nullptr || model == nullptr)
        return;
    for (const CStdStr<wchar_t>& key : m_watchedKeys) {
        CStdStr<wchar_t> name;
        if (key.empty() || session->KeyToDisplayString(key, name) < 0)
            continue;
        names.Add(wxString(name + L": "));
        KeyValue setting(key);
        (void)model->GetControlCurrentSetting(key, setting.value);
        values.Add(wxString(ValueText(m_session, *model, setting)));
    }
}
