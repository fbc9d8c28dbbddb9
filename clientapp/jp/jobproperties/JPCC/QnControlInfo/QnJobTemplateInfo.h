#pragma once

#include "CStdString.h"
#include "KeyValue.h"
#include "QnModelTypes.h"
#include "QnTemplate.h"

#include <cstdint>
#include <memory>
#include <vector>

class QnControlInfo;
class QnFile;

// The job templates (presets) of one model, in the order they were made; a template's index is
// its position and its number in the presets file. Names need not be unique: lookups take the
// first match. Settings of password controls (flag "Password") are never stored.
//
// Presets file ("presets.xml", and "tabpresets.xml" for tab presets), one line feed after each
// line, one tab per level of indentation:
//
//   <?xml version="1.0" standalone="no" ?>
//   <Presets>
//   \t<0 Title = "name">
//   \t\t<Settings>
//   \t\t\t<Key Control="TimeStamp">"time stamp"</Key>      always first
//   \t\t\t<Key Control="key">"value"</Key>                 one per setting
//   \t\t</Settings>
//   \t\t<MixedMediaSettings> ... </MixedMediaSettings>     only with mixed media
//   \t</0>
//   </Presets>
//
// Names, keys and values are escaped as XMLInfo escapes them; XMLInfo reads the file back.
// Owned by the model, used on its thread.
class QnJobTemplateInfo
{
public:
    explicit QnJobTemplateInfo(QnControlInfo* owner);
    // Releases every template.
    virtual ~QnJobTemplateInfo();

    QnJobTemplateInfo(const QnJobTemplateInfo&) = delete;
    QnJobTemplateInfo& operator=(const QnJobTemplateInfo&) = delete;

    // Null for an index outside the store.
    QnTemplate* GetJobTemplate(int32_t index) const;
    int32_t GetJobTemplateCount() const { return static_cast<int32_t>(m_templates.size()); }
    // The first template of the kind with exactly that name; -1 for none.
    int32_t GetJobTemplateIndex(const std::wstring& name, TMPLT_TYPE kind) const;
    // Appends a template; its time stamp is the settings' first "TimeStamp" entry, which is not
    // stored among its settings. kModelResultFailed, nothing created, for an empty name.
    int32_t CreateJobTemplate(const CStdStr<wchar_t>& name, const std::vector<KeyValue>& settings,
                              const std::vector<KeyValue>& mixedMedia, TMPLT_TYPE kind);

    // Operations on the template at an index: kModelResultFailed (kind TemplateNone) when there
    // is none, nothing changed.
    int32_t GetJobTemplateSettings(int32_t index, std::vector<KeyValue>& settings) const;
    int32_t SetJobTemplateSettings(int32_t index, const std::vector<KeyValue>& settings,
                                   const std::vector<KeyValue>& mixedMedia);
    int32_t GetJobTemplateMixedMediaSettings(int32_t index,
                                             std::vector<KeyValue>& mixedMedia) const;
    int32_t GetJobTemplateName(int32_t index, CStdStr<wchar_t>& name) const;
    int32_t GetJobTemplateTimeStamp(int32_t index, CStdStr<wchar_t>& timeStamp) const;
    TMPLT_TYPE GetJobTemplateType(int32_t index) const;
    int32_t SetJobTemplateName(int32_t index, const CStdStr<wchar_t>& name);
    // Later templates move up one place.
    int32_t DeleteJobTemplate(int32_t index);
    void Reset();

    // Applies the template's settings to the model's controls and, while "*QnMMInUse" is
    // enabled, its mixed media to the selected jobs; with `mixedMediaOnly`, only its page and
    // sheet ranges, and the chapters as unknown.
    int32_t ApplyJobTemplate(int32_t index, bool mixedMediaOnly);

    // Writes every template to the presets file at the path, replacing the file only once it is
    // written whole: kModelResultFailed, the old file as it was, when any step fails.
    int32_t SaveJobTemplates(const CStdStr<wchar_t>& path) const;
    // Writes one template's entry into the open file.
    int32_t SaveJobTemplateToFile(int32_t index, QnFile& file) const;

private:
    // The settings without those of password controls.
    std::vector<KeyValue> WithoutPasswords(const std::vector<KeyValue>& settings) const;

    std::vector<std::unique_ptr<QnTemplate>> m_templates;
    QnControlInfo* m_pOwner; // not owned: the model owns this store
};
