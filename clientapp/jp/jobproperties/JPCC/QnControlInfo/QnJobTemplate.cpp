/*
 * Gives a template its own mixed-media data and forwards the mixed-media calls to it, passing
 * their results on unchanged; the name, kind and plain settings stay with the base class.
 */
#include "QnJobTemplate.h"

QnJobTemplate::QnJobTemplate(const CStdStr<wchar_t>& name, const CStdStr<wchar_t>& timeStamp,
                             const MMSettingData::Prototypes& initSettings, TMPLT_TYPE kind)
    : QnTemplate(name, timeStamp, kind)
{
    m_mixedMediaSettings.Init(initSettings);
}

void QnJobTemplate::Delete()
{
    m_mixedMediaSettings.Delete();
}

const MMSettingData* QnJobTemplate::GetMixedMediaSettingData() const
{
    // Points into this template, so it is valid only while the template lives.
    return &m_mixedMediaSettings;
}

int32_t QnJobTemplate::GetMixedMediaSettings(std::vector<KeyValue>& settings) const
{
    return m_mixedMediaSettings.GetSettings(settings);
}

int32_t QnJobTemplate::SetMixedMediaSettings(const std::vector<KeyValue>& settings)
{
    return m_mixedMediaSettings.SetSettings(settings);
}
