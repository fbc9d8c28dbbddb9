#pragma once

#include "QnOptionControl.h"

// The page range of a job: a pick-one control that takes any typed range as a new option (key and
// display name both the typed text), so the rest of the model handles it like any other option.
// A typed range is forbidden wherever the fixed option "Even" is, and forbids what "Even" forbids.
// Typed ranges follow the fixed options and stay until Reset.
class QnPageRangeControl : public QnOptionControl
{
public:
    // Copies the source control's identity, sub-group, description-file default and options
    // (keys and names only); UI type 3.
    explicit QnPageRangeControl(const QnOptionControl& source);

    // Removes the typed ranges (and every constraint that names them), then QnOptionControl::Reset.
    void Reset() override;
    int32_t SetCurrentOption(const CStdStr<wchar_t>& setting) override;
    int32_t SetJobSetting(int32_t job, const CStdStr<wchar_t>& setting) override;
    int32_t SetJobDefaultSetting(int32_t job, const CStdStr<wchar_t>& setting) override;
    void SetJobSettingAndDefault(int32_t job, const CStdStr<wchar_t>& setting) override;
    // A new range becomes an option, so the order the jobs are set in orders the options.
    bool IsSetForJobAlone() const override { return false; }

    // kUnknownSetting or the key of an option.
    bool IsValidOption(const CStdStr<wchar_t>& setting) const;
    // Appends the text as a typed range; an empty text is refused.
    int32_t AddNewOption(const CStdStr<wchar_t>& range);
    int32_t GetFixedOptionCount() const { return m_fixedOptionCount; }

private:
    void AddRangeIfNew(const CStdStr<wchar_t>& setting);

    int32_t m_fixedOptionCount = 0;
};
