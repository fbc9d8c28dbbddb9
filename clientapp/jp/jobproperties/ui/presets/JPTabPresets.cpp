/*
 * Lists a tab preset's settings by reading the first pair as the tab count and passing the rest to
 * the mixed-media formatting of the base class.
 */
#include "JPTabPresets.h"

#include "QnControlInfo.h"
#include "UILanguageManager.h"

JPTabPresets::JPTabPresets(long session, const wxString& presetsFile)
    : JPPresets(session, presetsFile, /*withDefault=*/false)
{}

void JPTabPresets::ApplyPreset(const wxString&, TMPLT_TYPE) {}

void JPTabPresets::GetPresetSettings(const wxString& name, wxArrayString& lines,
                                     std::map<int, wxFont>&, TMPLT_TYPE type)
{
    const QnControlInfo* model = Model();
    if (model == nullptr)
        return;
    // The result is ignored because the empty-list test below also covers a call that delivered
    // nothing.
    std::vector<KeyValue> settings;
    (void)model->GetJobTemplateSettings(name.ToStdWstring(), settings, type);
    if (settings.empty())
        return;
    lines.Add(GetSettingString(UILanguageManager::Localize1("Number of tabs in a set"),
                               wxString(settings.front().value)));
    // Starts at 1 because pair 0 is the tab count. Each call answers at least 1, so the loop ends.
    for (std::size_t i = 1; i < settings.size();)
        i += static_cast<std::size_t>(GetMixedMediaSetting(settings, i, lines));
}
