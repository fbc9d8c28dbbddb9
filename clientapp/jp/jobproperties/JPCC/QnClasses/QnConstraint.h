#pragma once

#include "CStdString.h"
#include "KeyValue.h"

#include <cstdint>
#include <string_view>
#include <vector>

class QnControl;
class QnControlInfo;
class QnOption;

// One constraint: while its constraining control has its constraining option in force for a
// selected job, the options that hold this constraint are forbidden. A null constraining option
// stands for the whole control: any of its options but "None" and "False".
//
// A constraint is shared by every option that holds it, counted by its use count: the last
// holder to give it back deletes it (QnOption::DeleteConstraint). A constraint made only for one
// conflict report is "owned by the constraint record" instead and held by no option.
class QnConstraint
{
public:
    // The three flags are (enabled, auto-solve allowed, owned by the constraint record).
    QnConstraint(QnControl* control, QnOption* option, bool enabled, bool autoSolveAllowed,
                 bool ownedByRecord);
    // The control of the pair's key and, for an option control, its option of the pair's value;
    // either is null when the model has none.
    QnConstraint(QnControlInfo* model, const KeyValue& pair, bool enabled, bool autoSolveAllowed,
                 bool ownedByRecord);
    virtual ~QnConstraint();

    QnConstraint(const QnConstraint&) = delete;
    QnConstraint& operator=(const QnConstraint&) = delete;

    // Attaches this constraint to the constrained option or, for a null option, to every option
    // of the constrained control but "None" and "False". False when nothing took it.
    bool AddConstraintTo(QnControl* constrainedControl, QnOption* constrainedOption);

    // False while the constraining control's switch is off, else the enabled flag.
    bool IsEnabled() const;
    // Enabled, and the constraining option (or any real option of the control) is in force for
    // a selected job. Writes the key found into the option text.
    bool IsActive();
    bool HasOption(const QnOption* option) const { return m_option == option; }
    // The constraining control belongs to the installable-options group.
    bool IsInstallableControl() const;

    CStdStr<wchar_t> GetControlKeyword() const;
    CStdStr<wchar_t> GetOptionKeyword() const;
    // The constraining option's key, else the key IsActive found.
    CStdStr<wchar_t> GetActiveOptionKeyword() const;
    KeyValue GetKeyValuePair() const;
    // GetControlKeyword and GetActiveOptionKeyword as views, valid while the control, the option
    // and this constraint stay as they are.
    std::wstring_view ControlKeywordView() const;
    std::wstring_view ActiveOptionKeywordView() const;
    // Every option key of the constraining control but "None" and "False", in its order.
    void GetAllConstrainingOptionKeys(std::vector<CStdStr<wchar_t>>& keys) const;
    // (control keyword, option key) for the constraining option, or for each key above.
    void GetActiveKeyValuePairs(std::vector<KeyValue>& pairs) const;

    QnControl* GetControl() const { return m_control; }
    QnOption* GetOption() const { return m_option; }
    const CStdStr<wchar_t>& GetOptionText() const { return m_optionText; }
    bool IsOwnedByRecord() const { return m_ownedByRecord; }
    bool GetEnabledFlag() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsAutoSolveAllowed() const { return m_autoSolveAllowed; }
    bool IsAutoSolved() const { return m_autoSolved; }
    void SetAutoSolved(bool autoSolved) { m_autoSolved = autoSolved; }
    int32_t GetUseCount() const { return m_useCount; }

private:
    friend class QnOption;          // keeps the use count
    friend class QnControlInfo;     // keeps the record mark
    friend class QnLentConstraints; // holds one count of what a rule lent

    CStdStr<wchar_t> m_optionText;
    QnControl* m_control; // not owned
    QnOption* m_option;   // not owned; null: the whole control
    bool m_ownedByRecord;
    bool m_enabled;
    bool m_autoSolveAllowed;
    bool m_autoSolved = false;
    int32_t m_useCount = 0;
    // The model whose constraint record names this constraint as a cause it does not own; the
    // destructor clears that entry so the record never points at a deleted constraint.
    QnControlInfo* m_recordHolder = nullptr;
};
