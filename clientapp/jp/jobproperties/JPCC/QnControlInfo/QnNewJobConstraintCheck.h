#pragma once

#include "CStdString.h"
#include "KeyValue.h"

#include <vector>

class QnControlInfo;
class QnOptionControl;

// Whether an option would be forbidden for a job that the model does not hold yet, read from the
// job's settings and the constraints of that one option instead of creating the job and filling
// every control. The answer is the one QnControlInfo::IsControlOptionConstrained gives after a
// new job 0 was created, filled with SetJobProperties and made the only loaded job.
//
// A constraining control's setting is the one the list gives (its last pair, as the control
// stores it), else what the new job would start with: the control's job 0 when it already has
// one (controls that are never reset keep their jobs), its default setting when a new job gets
// an entry for it, otherwise its current option. Borrows the model; its thread only.
class QnNewJobConstraintCheck
{
public:
    explicit QnNewJobConstraintCheck(const QnControlInfo& model) : m_model(model) {}

    // False while the model holds or selects jobs, and when filling the job would change the
    // options or settings the answer reads beyond the list's pairs: the page range, the Looseleaf
    // masters and the mixed-media switch take settings or options from the whole job.
    bool CanAnswer(const KeyValue& pair) const;
    // `settings` in the controls' form (as SetJobProperties takes them). False for a pair that
    // names no option.
    bool IsConstrained(const KeyValue& pair, const std::vector<KeyValue>& settings) const;
    // The keywords of the controls whose settings IsConstrained reads for the pair, each once,
    // sorted; empty for a pair that names no option.
    std::vector<CStdStr<wchar_t>> ConstrainingKeywords(const KeyValue& pair) const;

private:
    bool IsFilledFromTheWholeJob(const CStdStr<wchar_t>& keyword) const;
    CStdStr<wchar_t> NewJobSetting(const QnOptionControl& control,
                                   const std::vector<KeyValue>& settings) const;

    const QnControlInfo& m_model;
};
