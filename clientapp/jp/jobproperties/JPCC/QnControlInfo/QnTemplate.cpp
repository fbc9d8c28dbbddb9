/*
 * Stores the settings of a job template together with its name, kind and time stamp. Settings are
 * copied in and out; the mixed media methods only refuse here and leave their arguments alone, so
 * that a derived class can override them.
 */
#include "QnTemplate.h"

#include "QnModelResult.h"

#include <algorithm>

QnTemplate::QnTemplate(const CStdStr<wchar_t>& name, const CStdStr<wchar_t>& timeStamp,
                       TMPLT_TYPE kind)
    : m_strName(name), m_nType(kind), m_strTimeStamp(timeStamp)
{}

QnTemplate::~QnTemplate() = default;

void QnTemplate::Delete() {}

const MMSettingData* QnTemplate::GetMixedMediaSettingData() const
{
    return nullptr;
}

int32_t QnTemplate::GetMixedMediaSettings(std::vector<KeyValue>&) const
{
    return kModelResultFailed;
}

int32_t QnTemplate::SetMixedMediaSettings(const std::vector<KeyValue>&)
{
    return kModelResultFailed;
}

int32_t QnTemplate::GetSettings(std::vector<KeyValue>& settings) const
{
    settings = m_settings;
    return kModelResultOk;
}

int32_t QnTemplate::SetSettings(const std::vector<KeyValue>& settings)
{
    m_settings = settings;
    // The entry is removed from the stored copy, not from the caller's list. m_strTimeStamp keeps
    // the value given at construction.
    const auto timeStamp =
        std::find_if(m_settings.begin(), m_settings.end(),
                     [](const KeyValue& pair) { return pair.key == L"TimeStamp"; });
    if (timeStamp != m_settings.end())
        m_settings.erase(timeStamp);
    return kModelResultOk;
}
