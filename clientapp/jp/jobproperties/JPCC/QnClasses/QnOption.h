#pragma once

#include "CStdString.h"
#include "KeyValue.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class QnConstraint;
class QnMixedMediaInfo;
class QnOptionControl;
class QnRelayTable;

// The constraints that forbid one option, as (control keyword, option key) pairs of the settings
// in force that forbid it; the form in which constraints survive a replacement of the options.
struct QnOptionConstraints
{
    CStdStr<wchar_t> optionKey;
    std::vector<KeyValue> constrainingPairs;
};

// One value of a pick-one control. It holds, by counted reference, the constraints that forbid
// it (QnConstraint) and the printers it is available on. Owned by its QnOptionControl.
class QnOption
{
public:
    QnOption(const CStdStr<wchar_t>& key, const CStdStr<wchar_t>& displayName);
    // Gives back every constraint it holds.
    virtual ~QnOption();

    QnOption(const QnOption&) = delete;
    QnOption& operator=(const QnOption&) = delete;

    const CStdStr<wchar_t>& GetKey() const { return m_key; }
    const CStdStr<wchar_t>& GetDisplayName() const { return m_displayName; }
    void SetDisplayName(const CStdStr<wchar_t>& name) { m_displayName = name; }
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    // The printers of a relay group the option is available on. Bit n-1 of the 32-bit form
    // stands for printer n, 1 to 32. Bits restrict printers 1 to 32 only; a relay table's row
    // tells for every printer it has a row for, and a printer without a row lacks the option.
    uint32_t GetAvailableBits() const;
    void SetAvailableBits(uint32_t bits);
    void SetRelayAvailability(std::shared_ptr<const QnRelayTable> table, std::size_t key);
    const std::vector<QnConstraint*>& GetConstraintList() const { return m_constraints; }

    // Exact, case-sensitive comparison with the key.
    bool HasKeyword(const std::wstring& key) const { return m_key == key; }
    // The display name exactly; or, for one of the words True, False, On, Off, Yes and No, the
    // display name without regard to letter case.
    bool HasName(const std::wstring& name) const;
    // "None" and "False" are the keys that mean "no setting" to whole-control constraints.
    bool IsNoneOrFalse() const;
    // Whether the option is unavailable on printer `printerIndex` (from 1). Index 0 and negative
    // indexes block nothing.
    bool IsBlockedOnPrinter(int32_t printerIndex) const;

    // Takes one count of the constraint and appends it.
    int32_t AddConstraint(QnConstraint* constraint);
    int32_t AddConstraints(const std::vector<QnConstraint*>& constraints);
    // Gives one count back without touching the list: deletes the constraint and gives true when
    // this was its last count.
    static bool DeleteConstraint(QnConstraint* constraint);
    // Gives back and removes every constraint whose constraining option is `option`.
    int32_t RemoveConstraint(const QnOption* option);
    // Gives back and removes every constraint whose constraining control has that keyword.
    int32_t RemoveConstraints(const std::wstring& keyword);
    // Gives back and removes every constraint that `names` accepts; returns how many went.
    template <typename Predicate> std::size_t RemoveConstraintsIf(Predicate names);
    // Forbids `newOption` wherever the last constraint naming `existingOption` forbids this one.
    int32_t UpdateConstraints(QnOption* newOption, const QnOption* existingOption);
    // Remembers the length of the constraint list; RestoreConstraint gives back what came since.
    int32_t SaveConstraint();
    int32_t RestoreConstraint();

    bool IsConstrainedByInstallableOptions();
    void GetConstrainingControls(std::vector<KeyValue>& pairs) const;
    void GetConstraints(std::vector<QnOptionConstraints>& entries) const;
    // Enables (disable false) or disables every constraint whose constraining control has that
    // keyword (empty for a constraint without control).
    void DisableConstraints(const std::wstring& keyword, bool disable);
    QnConstraint* GetConstraintPtr(const KeyValue& pair) const;

    // Whether a constraint names `other`, or names the whole control that holds `other` (when
    // `other` is not "None" or "False"); activity and enabled flags are not consulted.
    bool IsOptionConstrainedByOption(const QnOption* other, QnConstraint** found = nullptr) const;
    // Whether the mixed-media settings of a selected job forbid this option. With `report`, a new
    // constraint owned by the constraint record describes the cause; the caller takes it.
    bool IsOptionConstrainedByMixedMedia(const QnOptionControl* owner, QnMixedMediaInfo* mixedMedia,
                                         QnConstraint** report = nullptr);
    // The first active constraint, else the mixed-media test.
    bool IsOptionConstrained(const QnOptionControl* owner, QnMixedMediaInfo* mixedMedia,
                             QnConstraint** found = nullptr);

private:
    CStdStr<wchar_t> m_key;
    CStdStr<wchar_t> m_displayName;
    bool m_enabled = true;
    bool m_constrainedByInstallable = false; // set once, never cleared
    int32_t m_savedConstraintCount = 0;
    std::vector<QnConstraint*> m_constraints; // each entry holds one use count
    uint32_t m_availableBits = 0xFFFFFFFFu;   // bit n-1: available on printer n; without a table
    std::shared_ptr<const QnRelayTable> m_relayTable; // shared with the table's other options
    std::size_t m_relayKey = 0;                       // the option's key in the relay table
};

template <typename Predicate> std::size_t QnOption::RemoveConstraintsIf(Predicate names)
{
    std::size_t removed = 0;
    for (std::size_t i = m_constraints.size(); i-- > 0;) {
        QnConstraint* constraint = m_constraints[i];
        if (!names(*constraint))
            continue;
        m_constraints.erase(m_constraints.begin() + static_cast<std::ptrdiff_t>(i));
        DeleteConstraint(constraint);
        ++removed;
    }
    return removed;
}
