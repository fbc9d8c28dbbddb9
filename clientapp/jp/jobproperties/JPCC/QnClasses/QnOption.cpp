/*
 * Answers whether one option of a control may be chosen, from two sources: its availability on
 * each printer and the constraints attached to it. Constraints are shared between options through
 * a use count, which AddConstraint raises and DeleteConstraint lowers. IsOptionConstrained asks
 * the attached constraints first and the mixed-media rules after them. SaveConstraint and
 * RestoreConstraint bracket constraints that are added for a time.
 */
#include "QnOption.h"

#include "QnConstraint.h"
#include "QnControlInfo.h"
#include "QnMixedMediaInfo.h"
#include "QnOptionControl.h"
#include "QnRelayTable.h"

#include <algorithm>
#include <iterator>

namespace {

const wchar_t* const MixedMediaInUseKeyword = L"*QnMMInUse";
const wchar_t* const MixedMediaInsertTypeKeyword = L"*QnMMInsType";
constexpr int32_t PrinterBits = 32; // printers the 32-bit form of the availability holds

// Display names that a user or host may type in any letter case.
bool IsCaseFreeWord(const CStdStr<wchar_t>& name)
{
    static const wchar_t* const Words[] = {L"True", L"False", L"On", L"Off", L"Yes", L"No"};
    return std::any_of(std::begin(Words), std::end(Words),
                       [&name](const wchar_t* word) { return name.CompareNoCase(word) == 0; });
}

} // namespace

QnOption::QnOption(const CStdStr<wchar_t>& key, const CStdStr<wchar_t>& displayName)
    : m_key(key), m_displayName(displayName)
{}

QnOption::~QnOption()
{
    // Gives up this option's use of each constraint; one that other options still use lives on.
    for (QnConstraint* constraint : m_constraints)
        DeleteConstraint(constraint);
}

bool QnOption::HasName(const std::wstring& name) const
{
    if (name == m_displayName)
        return true;
    const CStdStr<wchar_t> typed(name);
    // Only the listed words ignore case: "TRUE" finds an option shown as "True", but "letter" does
    // not find "Letter".
    return IsCaseFreeWord(typed) && typed.CompareNoCase(m_displayName.c_str()) == 0;
}

bool QnOption::IsNoneOrFalse() const
{
    return m_key == L"None" || m_key == L"False";
}

// With a relay table the bits are built at each call, printer 1 in bit 0, so printer 3 gives the
// value 4. Printers above 32 have no place in the result; IsBlockedOnPrinter can still ask the
// table about them.
uint32_t QnOption::GetAvailableBits() const
{
    if (m_relayTable == nullptr)
        return m_availableBits;
    uint32_t bits = 0;
    for (int32_t printer = 1; printer <= PrinterBits; ++printer) {
        if (m_relayTable->IsAvailable(m_relayKey, printer))
            bits |= 1u << (printer - 1);
    }
    return bits;
}

void QnOption::SetAvailableBits(uint32_t bits)
{
    // The table has precedence wherever availability is read, so it must go for the new bits to
    // count.
    m_relayTable.reset();
    m_availableBits = bits;
}

void QnOption::SetRelayAvailability(std::shared_ptr<const QnRelayTable> table, std::size_t key)
{
    m_relayTable = std::move(table);
    m_relayKey = key;
}

bool QnOption::IsBlockedOnPrinter(int32_t printerIndex) const
{
    // Printer numbers start at 1; a lower one names no printer and blocks nothing.
    if (printerIndex < 1)
        return false;
    if (m_relayTable != nullptr)
        return !m_relayTable->IsAvailable(m_relayKey, printerIndex);
    // Must come before the shift below, which is undefined for 32 or more. Without a table, such
    // printers count as available.
    if (printerIndex > PrinterBits)
        return false;
    // With bits 0x5, printers 1 and 3 are available and printer 2 is blocked.
    return (m_availableBits & (1u << (printerIndex - 1))) == 0;
}

int32_t QnOption::AddConstraint(QnConstraint* constraint)
{
    ++constraint->m_useCount;
    m_constraints.push_back(constraint);
    // Once set, the flag is kept by later additions, and RestoreConstraint does not clear it. It
    // therefore means that an installable constraint may be present, and
    // IsConstrainedByInstallableOptions still checks the list.
    if (!m_constrainedByInstallable)
        m_constrainedByInstallable = constraint->IsInstallableControl();
    return 0;
}

int32_t QnOption::AddConstraints(const std::vector<QnConstraint*>& constraints)
{
    for (QnConstraint* constraint : constraints)
        AddConstraint(constraint);
    return 0;
}

// Returns true when the object was deleted, after which the pointer must not be used. A count of 1
// is the last use; a constraint never added to an option, with a count of 0, is deleted as well.
bool QnOption::DeleteConstraint(QnConstraint* constraint)
{
    if (constraint == nullptr)
        return false;
    if (constraint->m_useCount < 2) {
        delete constraint;
        return true;
    }
    --constraint->m_useCount;
    return false;
}

int32_t QnOption::RemoveConstraint(const QnOption* option)
{
    // A null `option` matches the constraints that name no particular option.
    RemoveConstraintsIf([option](const QnConstraint& c) { return c.GetOption() == option; });
    return 0;
}

int32_t QnOption::RemoveConstraints(const std::wstring& keyword)
{
    RemoveConstraintsIf([&keyword](const QnConstraint& c) {
        return c.GetControl() != nullptr && c.GetControl()->GetKeyword() == keyword;
    });
    return 0;
}

int32_t QnOption::UpdateConstraints(QnOption* newOption, const QnOption* existingOption)
{
    // Searches from the newest constraint back and copies only the first match, with the same
    // control but `newOption` as its option.
    for (auto it = m_constraints.rbegin(); it != m_constraints.rend(); ++it) {
        const QnConstraint* existing = *it;
        if (existing->GetOption() != existingOption)
            continue;
        AddConstraint(new QnConstraint(existing->GetControl(), newOption, /*enabled=*/true,
                                       /*autoSolveAllowed=*/true, /*ownedByRecord=*/false));
        // Leaving at once is required: AddConstraint appends to the vector being walked, which can
        // invalidate the iterator.
        return 0;
    }
    return kModelResultFailed;
}

int32_t QnOption::SaveConstraint()
{
    // The mark is a count, which works because AddConstraint appends at the end. Removing an
    // earlier constraint before RestoreConstraint would shift the later ones below the mark.
    m_savedConstraintCount = static_cast<int32_t>(m_constraints.size());
    return 0;
}

int32_t QnOption::RestoreConstraint()
{
    const std::size_t saved = static_cast<std::size_t>(std::max(m_savedConstraintCount, 0));
    // With a mark of 3 and 5 constraints, the fifth and then the fourth are released. A negative
    // mark counts as 0 and releases them all.
    while (m_constraints.size() > saved) {
        QnConstraint* constraint = m_constraints.back();
        m_constraints.pop_back();
        DeleteConstraint(constraint);
    }
    return 0;
}

bool QnOption::IsConstrainedByInstallableOptions()
{
    if (!m_constrainedByInstallable)
        return false;
    for (QnConstraint* constraint : m_constraints) {
        if (constraint->IsInstallableControl() && constraint->IsActive())
            return true;
    }
    return false;
}

void QnOption::GetConstrainingControls(std::vector<KeyValue>& pairs) const
{
    for (const QnConstraint* constraint : m_constraints)
        constraint->GetActiveKeyValuePairs(pairs);
}

void QnOption::GetConstraints(std::vector<QnOptionConstraints>& entries) const
{
    QnOptionConstraints entry{m_key, {}};
    GetConstrainingControls(entry.constrainingPairs);
    // An option with no active constraining pair adds no entry, so `entries` lists constrained
    // options only.
    if (!entry.constrainingPairs.empty())
        entries.push_back(std::move(entry));
}

void QnOption::DisableConstraints(const std::wstring& keyword, bool disable)
{
    for (QnConstraint* constraint : m_constraints) {
        // The switch is in the shared constraint object, so other options using the same
        // constraint are affected too.
        if (constraint->GetControlKeyword() == keyword)
            constraint->SetEnabled(!disable);
    }
}

QnConstraint* QnOption::GetConstraintPtr(const KeyValue& pair) const
{
    for (QnConstraint* constraint : m_constraints) {
        if (constraint->GetControlKeyword() != pair.key)
            continue;
        // A constraint without an option stands for its whole control and matches whatever value
        // the pair has. The first match in list order is returned.
        if (constraint->GetOption() == nullptr || constraint->GetOption()->GetKey() == pair.value)
            return constraint;
    }
    return nullptr;
}

bool QnOption::IsOptionConstrainedByOption(const QnOption* other, QnConstraint** found) const
{
    if (other == nullptr)
        return false;
    for (QnConstraint* constraint : m_constraints) {
        const bool namesOther = constraint->GetOption() == other;
        // A whole-control constraint applies when `other` is one of that control's options, except
        // for None or False, which mean that the feature is off. Whether the constraint is active
        // is not asked here.
        const bool namesWholeControl =
            constraint->GetOption() == nullptr && constraint->GetControl() != nullptr &&
            constraint->GetControl()->HasOption(other) && !other->IsNoneOrFalse();
        if (namesOther || namesWholeControl) {
            if (found != nullptr)
                *found = constraint;
            return true;
        }
    }
    return false;
}

bool QnOption::IsOptionConstrainedByMixedMedia(const QnOptionControl* owner,
                                               QnMixedMediaInfo* mixedMedia, QnConstraint** report)
{
    if (mixedMedia == nullptr || owner == nullptr)
        return false;
    // The controls that switch and describe mixed media are exempt, so its rules do not constrain
    // them.
    if (owner->GetKeyword() == MixedMediaInUseKeyword || !mixedMedia->IsConstraintEnabled() ||
        owner->GetKeyword() == MixedMediaInsertTypeKeyword)
        return false;
    if (!mixedMedia->IsOptionConstrainedByMixedMedia(this, nullptr))
        return false;
    // The constraint object is created only for a caller that wants it.
    if (report == nullptr)
        return true;
    QnControl* inUse = owner->GetOwner()->FindQnControlFromKeyword(MixedMediaInUseKeyword);
    QnOption* inUseOption = nullptr;
    if (const QnOptionControl* inUseOptions = QnControlInfo::ToOptionControl(inUse)) {
        // The option that stands for "in use" may have either key. If neither exists, the reported
        // constraint carries a null option.
        inUseOption = inUseOptions->GetOptionByOptionKeyword(L"ON");
        if (inUseOption == nullptr)
            inUseOption = inUseOptions->GetOptionByOptionKeyword(L"True");
    }
    *report = new QnConstraint(inUse, inUseOption, /*enabled=*/true, /*autoSolveAllowed=*/true,
                               /*ownedByRecord=*/true);
    return true;
}

// `found` is written only when the result is true. It then points either to a constraint this
// option holds, or to one newly created for the mixed-media case, marked by ownedByRecord; the two
// differ in ownership.
bool QnOption::IsOptionConstrained(const QnOptionControl* owner, QnMixedMediaInfo* mixedMedia,
                                   QnConstraint** found)
{
    for (QnConstraint* constraint : m_constraints) {
        if (constraint->IsActive()) {
            if (found != nullptr)
                *found = constraint;
            return true;
        }
    }
    return IsOptionConstrainedByMixedMedia(owner, mixedMedia, found);
}
