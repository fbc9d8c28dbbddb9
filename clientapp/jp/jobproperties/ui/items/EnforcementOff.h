#pragma once

#include "CStdString.h"
#include "QnControlInfo.h"

#include <vector>

// Constraint enforcement switched off for a growing set of keys, each key's earlier state kept
// from the first time; restored when the object ends.
class EnforcementOff
{
public:
    explicit EnforcementOff(QnControlInfo& model) : m_model(model) {}
    EnforcementOff(QnControlInfo& model, const std::vector<CStdStr<wchar_t>>& keys) : m_model(model)
    {
        Add(keys);
    }
    ~EnforcementOff() { m_model.RestoreControlsConstraintEnabled(m_keys, m_states); }
    EnforcementOff(const EnforcementOff&) = delete;
    EnforcementOff& operator=(const EnforcementOff&) = delete;

    void Add(const std::vector<CStdStr<wchar_t>>& keys)
    {
        m_keys.insert(m_keys.end(), keys.begin(), keys.end());
        m_model.SetControlsConstraintEnabled(keys, m_states, /*enabled=*/false);
    }

private:
    QnControlInfo& m_model;
    std::vector<CStdStr<wchar_t>> m_keys;
    std::vector<bool> m_states;
};
