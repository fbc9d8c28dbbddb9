/*
 * Base behaviour shared by the controls of a model. The virtual defaults suit a control without
 * options: they report no options and no constraints and accept updates without doing anything,
 * while GetBlockedOptions fails. HasFlags searches the '|'-separated text that AddFlags extends,
 * and the helpers decide whether a match is a whole item.
 */
#include "QnControl.h"

#include "QnControlInfo.h"

#include <cassert>

namespace {

constexpr wchar_t FlagSeparator = L'|';

// The nearest character before `pos` that is not a blank, or 0 when there is none.
wchar_t PreviousNonBlank(const std::wstring& text, std::size_t pos)
{
    while (pos > 0) {
        --pos;
        if (text[pos] != L' ')
            return text[pos];
    }
    return 0;
}

// The nearest character at or after `pos` that is not a blank, or 0 at the end of the text.
wchar_t NextNonBlank(const std::wstring& text, std::size_t pos)
{
    for (; pos < text.size(); ++pos) {
        if (text[pos] != L' ')
            return text[pos];
    }
    return 0;
}

// 0 is what both helpers return at an edge of the text, so the first and last items need no
// separator.
bool IsItemBoundary(wchar_t c)
{
    return c == 0 || c == FlagSeparator;
}

} // namespace

QnControl::QnControl(QnControlInfo* owner, const CStdStr<wchar_t>& groupKeyword,
                     const KeyValue& keywordAndName, CTRL_UITYPE uiType,
                     const CStdStr<wchar_t>& flags)
    : m_owner(owner), m_groupKeyword(groupKeyword), m_keyword(keywordAndName.key),
      m_displayName(keywordAndName.value), m_uiType(uiType), m_flags(flags)
{
    assert(owner != nullptr && "a control belongs to a model");
}

QnControl::~QnControl()
{
    // The owner must still be alive here. The derived parts are already destroyed, so virtual
    // calls on this control reach only the versions of QnControl.
    m_owner->ForgetControlInRecord(*this);
}

void QnControl::Reset()
{
    m_enabled = m_initiallyEnabled;
    if (m_resettable) {
        m_hidden = false;
        m_internal = false;
    }
}

int32_t QnControl::GetSettingType() const
{
    return kSettingTypeNone;
}

bool QnControl::IsOptionControl() const
{
    return false;
}

bool QnControl::IsOptionActive(const QnOption*, CStdStr<wchar_t>&) const
{
    return true;
}

bool QnControl::ConstraintEnabled() const
{
    return false;
}

void QnControl::ConstraintEnabled(bool) {}

void QnControl::SetControlIconInfo() {}

bool QnControl::HasOption(const QnOption*) const
{
    return false;
}

int32_t QnControl::RemoveOptionConstraints(const QnOption*)
{
    return kModelResultOk;
}

int32_t QnControl::UpdateOptionConstraints(QnOption*, const QnOption*)
{
    return kModelResultOk;
}

int32_t QnControl::GetBlockedOptions(std::vector<QnOption*>&, int32_t)
{
    return kModelResultFailed;
}

bool QnControl::Enabled() const
{
    return m_enabled;
}

bool QnControl::HasFlags(std::wstring_view flag) const
{
    // An empty flag is found at every position without advancing, so the loop below might never
    // end.
    if (flag.empty())
        return false;
    // A match inside a longer item does not end the search. In "|Color|ColorMode", "Mode" is found
    // at 12 but follows 'r', so the answer is false; "Color" matches at 1, between two separators.
    for (std::size_t pos = m_flags.find(flag); pos != std::wstring::npos;
         pos = m_flags.find(flag, pos + flag.size())) {
        if (IsItemBoundary(PreviousNonBlank(m_flags, pos)) &&
            IsItemBoundary(NextNonBlank(m_flags, pos + flag.size())))
            return true;
    }
    return false;
}

void QnControl::AddFlags(const std::wstring& flag)
{
    if (flag.empty())
        return;
    m_flags += FlagSeparator;
    m_flags += flag;
}
