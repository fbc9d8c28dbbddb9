#pragma once

#include "CStdString.h"
#include "KeyValue.h"
#include "QnModelTypes.h"

#include <cstdint>
#include <vector>

class MMSettingData;

// One stored job template (preset): a name, the kind of chooser it belongs to, the time stamp it
// was made with and its job settings. A plain template has no mixed media; QnJobTemplate adds it.
class QnTemplate
{
public:
    QnTemplate(const CStdStr<wchar_t>& name, const CStdStr<wchar_t>& timeStamp, TMPLT_TYPE kind);
    virtual ~QnTemplate();

    QnTemplate(const QnTemplate&) = delete;
    QnTemplate& operator=(const QnTemplate&) = delete;

    // Releases what the template holds besides its settings.
    virtual void Delete();
    // Null: a plain template has no mixed media.
    virtual const MMSettingData* GetMixedMediaSettingData() const;
    // kModelResultFailed: a plain template has no mixed media.
    virtual int32_t GetMixedMediaSettings(std::vector<KeyValue>& settings) const;
    virtual int32_t SetMixedMediaSettings(const std::vector<KeyValue>& settings);

    // Replaces the list with a copy of the settings. Returns 0.
    int32_t GetSettings(std::vector<KeyValue>& settings) const;
    // A copy of the list without its first "TimeStamp" entry. Returns 0.
    int32_t SetSettings(const std::vector<KeyValue>& settings);

    const std::vector<KeyValue>& Settings() const { return m_settings; }
    const CStdStr<wchar_t>& GetName() const { return m_strName; }
    void SetName(const CStdStr<wchar_t>& name) { m_strName = name; }
    TMPLT_TYPE GetType() const { return m_nType; }
    const CStdStr<wchar_t>& GetTimeStamp() const { return m_strTimeStamp; }

private:
    std::vector<KeyValue> m_settings;
    CStdStr<wchar_t> m_strName;
    TMPLT_TYPE m_nType;
    CStdStr<wchar_t> m_strTimeStamp; // the "TimeStamp" entry it was made with; empty for none
};
