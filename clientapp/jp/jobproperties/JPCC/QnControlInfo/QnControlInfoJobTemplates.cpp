// The model's side of its job templates (presets): the current store, the store a dialog puts
// aside, and the operations by template name and kind.

#include "QnControlInfo.h"

#include "QnJobTemplateInfo.h"

namespace {

// Presets of the panels and of the tab dialog.
constexpr TMPLT_TYPE PresetKind = TemplatePreset;

} // namespace

// The current store is moved aside before the new one takes its place. There is room for one saved
// store only: a second call before RestoreTemplateInfo replaces the saved store with the one from
// the first call.
int32_t QnControlInfo::InitTemplateInfo()
{
    m_savedTemplateInfo = std::move(m_templateInfo);
    m_templateInfo = std::make_unique<QnJobTemplateInfo>(this);
    return kModelResultOk;
}

int32_t QnControlInfo::CreateJobTemplateFromSettings(
    const CStdStr<wchar_t>& name, const std::vector<KeyValue>& settings,
    const std::vector<KeyValue>& mixedMediaSettings, TMPLT_TYPE kind)
{
    if (m_templateInfo == nullptr)
        return kModelResultFailed;
    return m_templateInfo->CreateJobTemplate(name, settings, mixedMediaSettings, kind);
}

// The move empties m_savedTemplateInfo, so a second call changes nothing. With no saved store the
// current one stays, and that also counts as success.
int32_t QnControlInfo::RestoreTemplateInfo()
{
    if (m_savedTemplateInfo != nullptr)
        m_templateInfo = std::move(m_savedTemplateInfo);
    return kModelResultOk;
}

// Gives -1 both without a store and for an unknown name. Methods that go on only for an index of 0
// or more can therefore use m_templateInfo without a null check of their own.
int32_t QnControlInfo::FindJobTemplate(const std::wstring& name, TMPLT_TYPE kind) const
{
    return m_templateInfo != nullptr ? m_templateInfo->GetJobTemplateIndex(name, kind) : -1;
}

// Looks at presets only; a template of another kind with this name gives false.
bool QnControlInfo::IsJobTemplate(const std::wstring& name) const
{
    return FindJobTemplate(name, PresetKind) >= 0;
}

int32_t QnControlInfo::RenameJobTemplate(const CStdStr<wchar_t>& newName,
                                         const std::wstring& oldName, TMPLT_TYPE kind)
{
    const int32_t index = FindJobTemplate(oldName, kind);
    return index < 0 ? kModelResultFailed : m_templateInfo->SetJobTemplateName(index, newName);
}

int32_t QnControlInfo::DeleteJobTemplate(const std::wstring& name, TMPLT_TYPE kind)
{
    const int32_t index = FindJobTemplate(name, kind);
    return index < 0 ? kModelResultFailed : m_templateInfo->DeleteJobTemplate(index);
}

int32_t QnControlInfo::GetJobTemplateSettings(const std::wstring& name,
                                              std::vector<KeyValue>& settings,
                                              TMPLT_TYPE kind) const
{
    const int32_t index = FindJobTemplate(name, kind);
    return index < 0 ? kModelResultFailed : m_templateInfo->GetJobTemplateSettings(index, settings);
}

// Takes no kind and searches the presets, like GetJobTemplateTimeStamp.
int32_t QnControlInfo::GetJobTemplateMixedMediaSettings(const std::wstring& name,
                                                        std::vector<KeyValue>& mixedMedia) const
{
    const int32_t index = FindJobTemplate(name, PresetKind);
    return index < 0 ? kModelResultFailed
                     : m_templateInfo->GetJobTemplateMixedMediaSettings(index, mixedMedia);
}

int32_t QnControlInfo::GetJobTemplateTimeStamp(const std::wstring& name,
                                               CStdStr<wchar_t>& timeStamp) const
{
    const int32_t index = FindJobTemplate(name, PresetKind);
    return index < 0 ? kModelResultFailed
                     : m_templateInfo->GetJobTemplateTimeStamp(index, timeStamp);
}

int32_t QnControlInfo::ApplyJobTemplate(const std::wstring& name, bool mixedMediaOnly,
                                        TMPLT_TYPE kind)
{
    // This check is needed here because the index is not tested: for an unknown name -1 goes on to
    // the store, which decides the result.
    if (m_templateInfo == nullptr)
        return kModelResultFailed;
    return m_templateInfo->ApplyJobTemplate(FindJobTemplate(name, kind), mixedMediaOnly);
}

// Names are appended to what the list already holds. A template of the kind whose name cannot be
// read is left out without failing the call.
int32_t QnControlInfo::GetJobTemplates(std::vector<CStdStr<wchar_t>>& names, TMPLT_TYPE kind) const
{
    if (m_templateInfo == nullptr)
        return kModelResultFailed;
    for (int32_t index = 0; index < m_templateInfo->GetJobTemplateCount(); ++index) {
        CStdStr<wchar_t> name;
        if (m_templateInfo->GetJobTemplateType(index) == kind &&
            m_templateInfo->GetJobTemplateName(index, name) == kModelResultOk)
            names.push_back(std::move(name));
    }
    return kModelResultOk;
}

// An empty settings list asks for a snapshot of the current state. With a filled list the given
// settings are used as they are and mixedMedia stays empty.
int32_t QnControlInfo::CreateJobTemplate(const CStdStr<wchar_t>& name,
                                         const CStdStr<wchar_t>& timeStamp,
                                         const std::vector<KeyValue>& settings, TMPLT_TYPE kind)
{
    if (m_templateInfo == nullptr)
        return kModelResultFailed;
    // A copy is needed because settings is const and the time stamp is added to the list.
    std::vector<KeyValue> templateSettings = settings;
    std::vector<KeyValue> mixedMedia;
    if (templateSettings.empty()) {
        (void)GetControlsCurrentSettings(templateSettings);
        // The settings have to be read before this step, which converts them from their UI form.
        // Job -1 in the next call asks for the mixed media of no particular job.
        ConvertJobPropertiesFromUI(templateSettings, mixedMedia, /*fixRange=*/false);
        (void)GetJobMixedMediaSettings(-1, mixedMedia);
    }
    // Must come after the test for an empty list. Inserted earlier, the stamp would make the list
    // non-empty and the current settings would not be read. A list of two settings ends up with
    // three entries, the stamp first.
    templateSettings.insert(templateSettings.begin(), KeyValue(L"TimeStamp", timeStamp));
    return CreateJobTemplateFromSettings(name, templateSettings, mixedMedia, kind);
}

int32_t QnControlInfo::SaveJobTemplates(const CStdStr<wchar_t>& path) const
{
    if (m_templateInfo == nullptr)
        return kModelResultFailed;
    return m_templateInfo->SaveJobTemplates(path);
}
