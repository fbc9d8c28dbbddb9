/*
 * Ties a constraining control and option to the options they forbid, and tells whether that tie is
 * in force. AddConstraintTo hands this object to the constrained options; IsActive asks the
 * constraining control and passes m_optionText along for the key found. The active-keyword getters
 * fall back on that text when there is no option key, so they then depend on an earlier IsActive
 * call.
 */
#include "QnConstraint.h"

#include "QnControlInfo.h"
#include "QnOption.h"
#include "QnOptionControl.h"

namespace {

const wchar_t* const InstallableOptionsGroup = L"QnPPInstallableOptions";

} // namespace

QnConstraint::QnConstraint(QnControl* control, QnOption* option, bool enabled,
                           bool autoSolveAllowed, bool ownedByRecord)
    : m_control(control), m_option(option), m_ownedByRecord(ownedByRecord), m_enabled(enabled),
      m_autoSolveAllowed(autoSolveAllowed)
{}

QnConstraint::QnConstraint(QnControlInfo* model, const KeyValue& pair, bool enabled,
                           bool autoSolveAllowed, bool ownedByRecord)
    : QnConstraint(model->FindQnControlFromKeyword(pair.key), nullptr, enabled, autoSolveAllowed,
                   ownedByRecord)
{
    // The option can be looked up only after the delegated constructor has set m_control.
    if (const QnOptionControl* options = QnControlInfo::ToOptionControl(m_control))
        m_option = options->GetOptionByOptionKeyword(pair.value);
}

QnConstraint::~QnConstraint()
{
    if (m_recordHolder != nullptr)
        m_recordHolder->ForgetCause(this);
}

bool QnConstraint::AddConstraintTo(QnControl* constrainedControl, QnOption* constrainedOption)
{
    if (constrainedControl == nullptr)
        return false;
    if (constrainedOption != nullptr) {
        constrainedOption->AddConstraint(this);
        return true;
    }
    const QnOptionControl* options = QnControlInfo::ToOptionControl(constrainedControl);
    if (options == nullptr)
        return false;
    bool attached = false;
    // The options taken here share this one object: with None, A and B, both A and B hold it. With
    // None alone, nothing does and the result is false.
    for (const auto& option : options->GetOptions()) {
        if (option->IsNoneOrFalse())
            continue;
        option->AddConstraint(this);
        attached = true;
    }
    return attached;
}

bool QnConstraint::IsEnabled() const
{
    // The control's switch overrides the flag without changing it, so m_enabled counts again once
    // the switch is back on.
    if (m_control != nullptr && !m_control->ConstraintEnabled())
        return false;
    return m_enabled;
}

// Not const, because m_optionText may be rewritten; the early return leaves the text of a previous
// call in place.
bool QnConstraint::IsActive()
{
    // A constraint made from a keyword the model lacks has nothing that could be in force.
    if (m_control == nullptr || !IsEnabled())
        return false;
    return m_control->IsOptionActive(m_option, m_optionText);
}

bool QnConstraint::IsInstallableControl() const
{
    return m_control != nullptr && m_control->GetGroupKeyword() == InstallableOptionsGroup;
}

CStdStr<wchar_t> QnConstraint::GetControlKeyword() const
{
    return m_control != nullptr ? m_control->GetKeyword() : CStdStr<wchar_t>();
}

CStdStr<wchar_t> QnConstraint::GetOptionKeyword() const
{
    return m_option != nullptr ? m_option->GetKey() : CStdStr<wchar_t>();
}

CStdStr<wchar_t> QnConstraint::GetActiveOptionKeyword() const
{
    CStdStr<wchar_t> keyword = GetOptionKeyword();
    return keyword.empty() ? m_optionText : keyword;
}

std::wstring_view QnConstraint::ControlKeywordView() const
{
    return m_control != nullptr ? std::wstring_view(m_control->GetKeyword()) : std::wstring_view();
}

std::wstring_view QnConstraint::ActiveOptionKeywordView() const
{
    // Same order of choice as GetActiveOptionKeyword; a later IsActive may rewrite m_optionText
    // and so invalidate the view.
    if (m_option != nullptr && !m_option->GetKey().empty())
        return m_option->GetKey();
    return m_optionText;
}

KeyValue QnConstraint::GetKeyValuePair() const
{
    return KeyValue(GetControlKeyword(), GetOptionKeyword());
}

void QnConstraint::GetAllConstrainingOptionKeys(std::vector<CStdStr<wchar_t>>& keys) const
{
    const QnOptionControl* options = QnControlInfo::ToOptionControl(m_control);
    if (options == nullptr)
        return;
    for (const auto& option : options->GetOptions()) {
        if (!option->IsNoneOrFalse())
            keys.push_back(option->GetKey());
    }
}

// Appends without clearing the list and without checking IsActive. A null option over None, A and
// B adds two pairs, one for A and one for B.
void QnConstraint::GetActiveKeyValuePairs(std::vector<KeyValue>& pairs) const
{
    const CStdStr<wchar_t> controlKeyword = GetControlKeyword();
    if (m_option != nullptr) {
        pairs.emplace_back(controlKeyword, m_option->GetKey());
        return;
    }
    std::vector<CStdStr<wchar_t>> keys;
    GetAllConstrainingOptionKeys(keys);
    for (const CStdStr<wchar_t>& key : keys)
        pairs.emplace_back(controlKeyword, key);
}
