/*
 * Keeps the templates in a vector and reaches them through GetJobTemplate, where the index is
 * checked; a bad index comes back as null, which the callers turn into their failure value.
 * Creation appends a template and fills it through SetJobTemplateSettings, so new and changed
 * settings pass the same password filter. Applying hands the settings to the model first and the
 * mixed media second. Saving writes the entries to a replacement file that is committed last.
 */
#include "QnJobTemplateInfo.h"

#include "MMSettingData.h"
#include "QnControlInfo.h"
#include "QnFile.h"
#include "QnJobTemplate.h"
#include "QnMixedMediaInfo.h"
#include "QnMixedMediaSettings.h"
#include "QnUnknownSetting.h"
#include "StrFmt.h"
#include "StrUtl.h"
#include "XMLInfo.h"

#include <algorithm>

namespace {

const wchar_t* const TimeStampKey = L"TimeStamp";
const wchar_t* const PasswordFlag = L"Password";

// Writes one line after another until one fails; the first failure sticks.
class LineWriter
{
public:
    explicit LineWriter(QnFile& file) : m_file(file) {}

    // Calls after a failure write nothing, so a chain needs just one check of Result() at its end;
    // the arguments are still built each time.
    LineWriter& operator<<(const CStdStr<wchar_t>& line)
    {
        if (m_result == kModelResultOk)
            m_result = m_file.WriteString(line);
        return *this;
    }
    int32_t Result() const { return m_result; }

private:
    QnFile& m_file;
    int32_t m_result = kModelResultOk;
};

} // namespace

QnJobTemplateInfo::QnJobTemplateInfo(QnControlInfo* owner) : m_pOwner(owner) {}

QnJobTemplateInfo::~QnJobTemplateInfo()
{
    // Goes through Reset so that each template gets its Delete() call before it is destroyed.
    Reset();
}

// The -1 that GetJobTemplateIndex gives for no match yields null here, so it can be passed on
// unchecked. The store keeps ownership: the pointer dies when that template is deleted or the
// store is reset.
QnTemplate* QnJobTemplateInfo::GetJobTemplate(int32_t index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_templates.size())
        return nullptr;
    return m_templates[static_cast<std::size_t>(index)].get();
}

int32_t QnJobTemplateInfo::GetJobTemplateIndex(const std::wstring& name, TMPLT_TYPE kind) const
{
    const auto found = std::find_if(m_templates.begin(), m_templates.end(), [&](const auto& t) {
        return t->GetType() == kind && t->GetName() == name;
    });
    return found != m_templates.end() ? static_cast<int32_t>(found - m_templates.begin()) : -1;
}

int32_t QnJobTemplateInfo::CreateJobTemplate(const CStdStr<wchar_t>& name,
                                             const std::vector<KeyValue>& settings,
                                             const std::vector<KeyValue>& mixedMedia,
                                             TMPLT_TYPE kind)
{
    if (name.empty())
        return kModelResultFailed;
    const CStdStr<wchar_t> timeStamp = StrUtl::GetValue(settings, TimeStampKey);
    const QnMixedMediaInfo* feature = m_pOwner->GetMixedMediaInfo();
    const MMSettingData::Prototypes initial =
        feature != nullptr ? feature->GetSettings().GetInitialSettings() : nullptr;
    m_templates.push_back(std::make_unique<QnJobTemplate>(name, timeStamp, initial, kind));
    // The template was just appended, so its index is the new count less one: with 3 before, the
    // count is 4 and the index 3.
    return SetJobTemplateSettings(GetJobTemplateCount() - 1, settings, mixedMedia);
}

std::vector<KeyValue>
QnJobTemplateInfo::WithoutPasswords(const std::vector<KeyValue>& settings) const
{
    std::vector<KeyValue> kept;
    // Keeps the remaining pairs in their order, duplicates included. The model is asked at the
    // time of the call, so the answer follows the controls it has then.
    std::copy_if(
        settings.begin(), settings.end(), std::back_inserter(kept),
        [this](const KeyValue& pair) { return !m_pOwner->ControlHasFlag(pair.key, PasswordFlag); });
    return kept;
}

int32_t QnJobTemplateInfo::GetJobTemplateSettings(int32_t index,
                                                  std::vector<KeyValue>& settings) const
{
    const QnTemplate* found = GetJobTemplate(index);
    return found != nullptr ? found->GetSettings(settings) : kModelResultFailed;
}

// The results of both setters are dropped: success means only that the template exists.
int32_t QnJobTemplateInfo::SetJobTemplateSettings(int32_t index,
                                                  const std::vector<KeyValue>& settings,
                                                  const std::vector<KeyValue>& mixedMedia)
{
    QnTemplate* found = GetJobTemplate(index);
    if (found == nullptr)
        return kModelResultFailed;
    (void)found->SetSettings(WithoutPasswords(settings));
    (void)found->SetMixedMediaSettings(mixedMedia);
    return kModelResultOk;
}

int32_t QnJobTemplateInfo::GetJobTemplateMixedMediaSettings(int32_t index,
                                                            std::vector<KeyValue>& mixedMedia) const
{
    const QnTemplate* found = GetJobTemplate(index);
    return found != nullptr ? found->GetMixedMediaSettings(mixedMedia) : kModelResultFailed;
}

int32_t QnJobTemplateInfo::GetJobTemplateName(int32_t index, CStdStr<wchar_t>& name) const
{
    const QnTemplate* found = GetJobTemplate(index);
    if (found == nullptr)
        return kModelResultFailed;
    name = found->GetName();
    return kModelResultOk;
}

int32_t QnJobTemplateInfo::GetJobTemplateTimeStamp(int32_t index, CStdStr<wchar_t>& timeStamp) const
{
    const QnTemplate* found = GetJobTemplate(index);
    if (found == nullptr)
        return kModelResultFailed;
    timeStamp = found->GetTimeStamp();
    return kModelResultOk;
}

TMPLT_TYPE QnJobTemplateInfo::GetJobTemplateType(int32_t index) const
{
    const QnTemplate* found = GetJobTemplate(index);
    return found != nullptr ? found->GetType() : TemplateNone;
}

int32_t QnJobTemplateInfo::SetJobTemplateName(int32_t index, const CStdStr<wchar_t>& name)
{
    QnTemplate* found = GetJobTemplate(index);
    if (found == nullptr)
        return kModelResultFailed;
    found->SetName(name);
    return kModelResultOk;
}

int32_t QnJobTemplateInfo::DeleteJobTemplate(int32_t index)
{
    QnTemplate* found = GetJobTemplate(index);
    if (found == nullptr)
        return kModelResultFailed;
    // Delete() must come before erase, which destroys the object and shifts the later ones. After
    // deleting index 1 of 3, the old index 2 is 1, so indexes held by callers go stale.
    found->Delete();
    m_templates.erase(m_templates.begin() + index);
    return kModelResultOk;
}

void QnJobTemplateInfo::Reset()
{
    while (!m_templates.empty()) {
        m_templates.back()->Delete();
        m_templates.pop_back();
    }
}

// Controls are set before the mixed media because the template's own settings may change the
// mixed-media control, whose enabled state is read afterwards. Once the index is valid the result
// is kModelResultOk, even when the mixed media is skipped.
int32_t QnJobTemplateInfo::ApplyJobTemplate(int32_t index, bool mixedMediaOnly)
{
    const QnTemplate* found = GetJobTemplate(index);
    if (found == nullptr)
        return kModelResultFailed;
    if (!mixedMediaOnly) {
        std::vector<KeyValue> ui;
        std::vector<KeyValue> unusedMixedMedia;
        // The mixed media split off here is thrown away, since the template's own data is applied
        // further down. `ui` is already in window form, so the next call is told not to convert
        // again.
        m_pOwner->ConvertJobPropertiesToUI(found->Settings(), ui, unusedMixedMedia,
                                           /*fixRange=*/false);
        (void)m_pOwner->SetControlsSettings(ui, /*checkJobs=*/true, /*convert=*/false);
    }
    const MMSettingData* templateMixedMedia = found->GetMixedMediaSettingData();
    QnMixedMediaInfo* feature = m_pOwner->GetMixedMediaInfo();
    if (templateMixedMedia == nullptr || feature == nullptr)
        return kModelResultOk;
    // Starts true because the lookup's result is ignored: a value left untouched counts as
    // enabled.
    bool enabled = true;
    (void)m_pOwner->GetControlEnabled(m_pOwner->GetMixedMediaKey(), enabled);
    if (!enabled)
        return kModelResultOk;
    if (!mixedMediaOnly) {
        (void)feature->ApplyJobTemplate(*templateMixedMedia);
        return kModelResultOk;
    }
    // The stored template keeps everything; only what is applied is narrowed.
    MMSettingData ranges = *templateMixedMedia;
    ranges.SetChapters(GetUnknownSetting());
    const int32_t count = static_cast<int32_t>(ranges.GetSettingList().size());
    // Runs from the end because a deletion moves later entries down. With types range, other,
    // other, range it drops 2 and then 1, leaving both ranges; going upwards would skip the entry
    // that slid into the freed place.
    for (int32_t setting = count - 1; setting >= 0; --setting) {
        if (ranges.GetSettingType(setting) != MMSettingPageRange)
            ranges.DeleteSetting(setting);
    }
    (void)feature->ApplyJobTemplate(ranges);
    return kModelResultOk;
}

int32_t QnJobTemplateInfo::SaveJobTemplates(const CStdStr<wchar_t>& path) const
{
    QnFile file(path);
    if (file.OpenReplacement() != kModelResultOk)
        return kModelResultFailed;
    LineWriter lines(file);
    lines << XMLInfo::GetPrologString()
          << XMLInfo::GetHeaderString(L"Presets", 0, /*closing=*/false);
    // Each entry is written through its own LineWriter, so a failure there shows in the returned
    // result and not in `lines`; the loop's check of `lines` catches a failed prolog or opening
    // tag before an entry is written.
    for (int32_t index = 0; index < GetJobTemplateCount() && lines.Result() == kModelResultOk;
         ++index) {
        if (SaveJobTemplateToFile(index, file) != kModelResultOk)
            return kModelResultFailed; // the replacement goes with `file`
    }
    lines << XMLInfo::GetHeaderString(L"Presets", 0, /*closing=*/true);
    if (lines.Result() != kModelResultOk)
        return kModelResultFailed;
    return file.CommitReplacement();
}

int32_t QnJobTemplateInfo::SaveJobTemplateToFile(int32_t index, QnFile& file) const
{
    const QnTemplate* found = GetJobTemplate(index);
    if (found == nullptr)
        return kModelResultFailed;
    // The position also serves as the element name, used again in the closing tag, so numbers
    // follow the current order: after template 0 is deleted, the old 1 is saved as 0.
    const CStdStr<wchar_t> number = StrFmt::GetTxt(static_cast<int>(index));
    LineWriter lines(file);
    lines << XMLInfo::GetTabString(1) + L"<" + number + L" Title = \"" +
                 XMLInfo::EscapeText(found->GetName()) + L"\">\n"
          << XMLInfo::GetHeaderString(L"Settings", 2, /*closing=*/false)
          << XMLInfo::GetPairNameString(3, KeyValue(TimeStampKey, found->GetTimeStamp()));
    for (const KeyValue& setting : found->Settings())
        lines << XMLInfo::GetPairNameString(3, setting);
    lines << XMLInfo::GetHeaderString(L"Settings", 2, /*closing=*/true);
    std::vector<KeyValue> mixedMedia;
    (void)found->GetMixedMediaSettings(mixedMedia);
    // An empty list leaves out the whole section, tags included.
    if (!mixedMedia.empty()) {
        lines << XMLInfo::GetHeaderString(L"MixedMediaSettings", 2, /*closing=*/false);
        for (const KeyValue& setting : mixedMedia)
            lines << XMLInfo::GetPairNameString(3, setting);
        lines << XMLInfo::GetHeaderString(L"MixedMediaSettings", 2, /*closing=*/true);
    }
    lines << XMLInfo::GetHeaderString(number, 1, /*closing=*/true);
    return lines.Result();
}
