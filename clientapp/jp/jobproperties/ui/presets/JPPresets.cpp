/*
 * Turns a preset's stored mixed-media settings, a flat list of key/value pairs, into the localized
 * lines of the preset summary. GetMixedMediaSettings fetches the list and walks it by calling
 * GetMixedMediaSetting, which formats one item at a time and answers how many pairs it used, so
 * the caller knows where the next item starts. Names and values come from the session, window or
 * control model, and fallbacks cover the lookups that give nothing.
 */
#include "JPPresets.h"

#include "JPFrameServices.h"

#include "JPUISession.h"
#include "MixedMediaTexts.h"
#include "QnControlInfo.h"
#include "UILanguageManager.h"
#include "UIResourceManager.h"

#include <algorithm>

namespace {

const wchar_t* const ChaptersKey = L"Chapters";
const wchar_t* const SubsetFinishingKey = L"SubsetFinishing";

} // namespace

JPPresets::JPPresets(long session, const wxString& presetsFile, bool withDefault)
    : JPPresetBase(session, presetsFile, withDefault)
{}

void JPPresets::GetMixedMediaSettings(const wxString& name, wxArrayString& lines,
                                      std::map<int, wxFont>& fonts)
{
    // All three ways out leave `lines` and `fonts` untouched, so a preset without mixed media gets
    // no empty heading.
    const QnControlInfo* model = Model();
    std::vector<KeyValue> mixedMedia;
    if (model == nullptr ||
        model->GetJobTemplateMixedMediaSettings(name.ToStdWstring(), mixedMedia) < 0 ||
        mixedMedia.empty())
        return;
    fonts.emplace(static_cast<int>(lines.size()), GetHeadingFont());
    lines.Add(GroupSettingsHeading(UILanguageManager::Localize1("Mixed Media")));
    fonts.emplace(static_cast<int>(lines.size()), UIResourceManager::GetUIFont());
    // The step is the number of pairs used. It is at least 1, which is what ends this loop.
    for (std::size_t i = 0; i < mixedMedia.size();)
        i += static_cast<std::size_t>(GetMixedMediaSetting(mixedMedia, i, lines));
}

wxString JPPresets::ChapterLine(const KeyValue& entry) const
{
    CStdStr<wchar_t> name = entry.key;
    JPFrameServices* window = GetFrameServices(m_sessionId);
    // A window without a mixed-media control names no chapter key: the key itself is no name
    // for people ("SubsetFinishing") nor in their language.
    if (window == nullptr || !window->GetMixedMediaUIName(entry.key, name))
        (void)MixedMediaTexts(Model(), /*sheetMode=*/false).UIName(entry.key, name);
    return GetSettingString(wxString(name), wxString(entry.value));
}

wxString JPPresets::HeaderLine(const KeyValue& header) const
{
    JPFrameServices* window = GetFrameServices(m_sessionId);
    CStdStr<wchar_t> name = header.key;
    CStdStr<wchar_t> value;
    if (window != nullptr) {
        // The mixed-media name is tried first, then the general control name. If neither gives
        // one, the key set above stays as the name.
        if (!window->GetMixedMediaUIName(header.key, name))
            (void)window->GetControlUIName(header.key, name);
        if (window->GetMixedMediaValueName(m_sessionId, header.key, header.value, value) < 0)
            value.clear();
    }
    // An empty text counts as no display name, so the stored value is shown instead.
    if (value.empty())
        value = header.value;
    return GetSettingString(wxString(name), wxString(value));
}

std::size_t JPPresets::AddPropertyLine(const std::vector<KeyValue>& mixedMedia,
                                       std::size_t index, wxArrayString& lines) const
{
    const KeyValue& entry = mixedMedia[index];
    const JPUISession* session = Session();
    const QnControlInfo* model = Model();
    JPFrameServices* window = GetFrameServices(m_sessionId);
    CStdStr<wchar_t> name = entry.key;
    const bool named = session->KeyToDisplayString(entry.key, name) >= 0 ||
                       (window != nullptr && window->GetControlUIName(entry.key, name) >= 0);
    // The unnamed pair still counts as used, so the caller moves past it.
    if (!named)
        return 1;
    CStdStr<wchar_t> value;
    std::size_t used = 1;
    // A custom page size is spread over two pairs. The model gets this pair together with the next
    // one's value, and on success both are used up by a single line.
    if (index + 1 < mixedMedia.size() &&
        model->GetCustomPageSizeDisplayString(entry, value, mixedMedia[index + 1].value, -1)) {
        used = 2;
    } else if (window == nullptr ||
               window->GetMixedMediaValueName(m_sessionId, entry.key, entry.value, value) < 0 ||
               value.empty()) {
        // The window's wording comes first. The model's option name is the fallback, and if that
        // fails too the line is added with an empty value.
        if (model->GetControlOptionNameFromKey(entry.key, entry.value, value, -1) < 0)
            value.clear();
    }
    lines.Add(GetSettingString(wxString(name), wxString(value)));
    return used;
}

int JPPresets::GetMixedMediaSetting(const std::vector<KeyValue>& mixedMedia, std::size_t index,
                                    wxArrayString& lines) const
{
    const QnControlInfo* model = Model();
    if (model == nullptr || index >= mixedMedia.size())
        return 1;
    const KeyValue& first = mixedMedia[index];
    if (first.key == ChaptersKey) {
        lines.Add(ChapterLine(first));
        if (index + 1 < mixedMedia.size() && mixedMedia[index + 1].key == SubsetFinishingKey) {
            lines.Add(ChapterLine(mixedMedia[index + 1]));
            return 2;
        }
        return 1;
    }
    // Without a header at `index` the properties are read from `index` itself, up to the next
    // header or the end. A header followed by three single-pair properties answers 4.
    std::size_t next = index;
    if (model->IsMixedMediaSettingHeader(first.key)) {
        lines.Add(HeaderLine(first));
        ++next;
    }
    while (next < mixedMedia.size() && !model->IsMixedMediaSettingHeader(mixedMedia[next].key))
        next += AddPropertyLine(mixedMedia, next, lines);
    return static_cast<int>(std::max<std::size_t>(next - index, 1));
}
