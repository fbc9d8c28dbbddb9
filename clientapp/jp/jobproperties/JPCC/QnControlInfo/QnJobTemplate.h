#pragma once

#include "MMSettingData.h"
#include "QnTemplate.h"

// A job template with the mixed media of a job, which it owns.
class QnJobTemplate : public QnTemplate
{
public:
    // The mixed media starts from the collection's prototypes (none: no mixed media offered).
    QnJobTemplate(const CStdStr<wchar_t>& name, const CStdStr<wchar_t>& timeStamp,
                  const MMSettingData::Prototypes& initSettings, TMPLT_TYPE kind);

    void Delete() override;
    const MMSettingData* GetMixedMediaSettingData() const override;
    int32_t GetMixedMediaSettings(std::vector<KeyValue>& settings) const override;
    int32_t SetMixedMediaSettings(const std::vector<KeyValue>& settings) override;

private:
    MMSettingData m_mixedMediaSettings;
};
