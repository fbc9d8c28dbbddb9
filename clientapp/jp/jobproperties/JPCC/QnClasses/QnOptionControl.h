#pragma once

#include "QnOption.h"
#include "QnSettingControl.h"

#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

// A pick-one control: an ordered list of options it owns, a current option and a default
// setting. For one of its options it answers whether that option is forbidden now (by another
// control's setting in a selected job, by the selected jobs' mixed-media settings, or because the
// option is not available on the preferred printer) and reports the conflict to the model before
// a setting is changed.
class QnOptionControl : public QnSettingControl
{
public:
    QnOptionControl(QnControlInfo* owner, const CStdStr<wchar_t>& groupKeyword,
                    const KeyValue& keywordAndName, CTRL_UITYPE uiType,
                    const CStdStr<wchar_t>& flags);
    // Removes every constraint that names this control or one of its options from the rest of
    // the model before the options go.
    ~QnOptionControl() override;

    void Reset() override;
    int32_t GetSettingType() const override;
    bool IsOptionControl() const override;
    bool IsOptionActive(const QnOption* option, CStdStr<wchar_t>& key) const override;
    bool ConstraintEnabled() const override;
    void ConstraintEnabled(bool enabled) override;
    bool HasOption(const QnOption* option) const override;
    int32_t RemoveOptionConstraints(const QnOption* option) override;
    int32_t UpdateOptionConstraints(QnOption* newOption, const QnOption* existingOption) override;
    int32_t GetBlockedOptions(std::vector<QnOption*>& blocked, int32_t printer) override;
    int32_t GetDefaultSetting(CStdStr<wchar_t>& setting) const override;
    int32_t SetDefaultSetting(const CStdStr<wchar_t>& setting) override;
    int32_t GetOptionName(const CStdStr<wchar_t>& key, CStdStr<wchar_t>& name) const override;
    int32_t GetOptionKey(const CStdStr<wchar_t>& name, CStdStr<wchar_t>& key) const override;
    // Refused, and nothing changes, when HandleConstraints refuses the key. The key need not name
    // an option.
    int32_t SetCurrentOption(const CStdStr<wchar_t>& setting) override;
    int32_t GetCurrentOption(CStdStr<wchar_t>& setting) const override;
    // Jobs that all use a custom page size but with different dimensions have no common setting.
    CStdStr<wchar_t> GetMultipleJobsSetting(const std::vector<int32_t>& jobs) const override;
    // While jobs are selected: kModelResultBlocked when the option is unavailable on the
    // preferred printer, kModelResultConstrained when a constraint or the mixed-media settings
    // forbid it; the model's constraint record then holds (attempted change, cause).
    int32_t HandleConstraints(const CStdStr<wchar_t>& setting) override;
    int32_t IsValidValue(const CStdStr<wchar_t>& setting) const override;

    // Default setting and current option back to kUnknownSetting.
    void Init();

    const std::vector<std::unique_ptr<QnOption>>& GetOptions() const { return m_options; }
    QnOption* GetOptionByOptionKeyword(std::wstring_view key) const;
    // The option GetOptionByOptionKeyword gives for the key of one of this control's options:
    // the first with that key, which is the option itself unless two options share their key.
    QnOption* GetKeyedOption(QnOption* option) const;
    QnOption* GetOptionByOptionName(const std::wstring& name) const;
    // The first option whose key contains the text anywhere.
    QnOption* GetOptionByOptionKeywordHead(const std::wstring& text) const;
    QnOption* GetOptionByOptionIndex(int32_t index) const;
    bool CheckIndex(int32_t index) const;
    int32_t GetOptionCount(int32_t& count) const;
    int32_t GetOptionIndex(const QnOption* option, int32_t& index) const;
    int32_t GetCurrentOptionIndex(int32_t& index) const;
    int32_t GetOptionByIndex(int32_t index, CStdStr<wchar_t>& key) const;
    int32_t GetOptionByName(const CStdStr<wchar_t>& name, CStdStr<wchar_t>& key) const;
    // Keys or display names of the enabled options, in order.
    int32_t GetOptionNames(std::vector<CStdStr<wchar_t>>& names) const;
    int32_t GetOptionKeys(std::vector<CStdStr<wchar_t>>& keys) const;

    // (option key, display name); an empty key is refused. Duplicate keys are not.
    int32_t AddOption(const KeyValue& keyAndName, bool atFront);
    // Appends each option; the first refusal stops (options added before it stay).
    int32_t CreateOptions(const std::vector<KeyValue>& options);
    // Deletes the option at the index. Constraints that name it are always removed from the
    // model, so none is left pointing at it; `removeConstraints` is kept for its callers.
    int32_t DeleteOption(int32_t index, bool removeConstraints);
    int32_t DeleteAllOptions(bool removeConstraints);
    int32_t SwapOptoins(int32_t first, int32_t second);
    // Puts the listed options first, in the given order, and the others after them in their
    // present order; pointers that are not options of this control are passed over.
    void SetOptionOrder(const std::vector<const QnOption*>& order);

    // Operations on the first option with the key; kModelResultFailed when there is none.
    int32_t SetOptionAvailableBits(const std::wstring& key, uint32_t bits);
    int32_t SetOptionRelayAvailability(const std::wstring& key,
                                       std::shared_ptr<const QnRelayTable> table,
                                       std::size_t tableKey);
    int32_t SetOptionEnabled(const std::wstring& key, bool enabled);
    int32_t GetOptionEnabled(const std::wstring& key, bool& enabled) const;
    int32_t SetOptionName(const std::wstring& key, const CStdStr<wchar_t>& name);
    int32_t SaveOptionConstraint(const std::wstring& key);
    int32_t RestoreOptionConstraint(const std::wstring& key);
    int32_t IsOptionConstrainedyInstallableOptions(const std::wstring& key, bool& constrained);
    int32_t IsOptionConstrainedByOption(const std::wstring& key, const QnOption* other,
                                        bool& constrained) const;
    int32_t GetOptionConstrainingControls(const std::wstring& key,
                                          std::vector<KeyValue>& pairs) const;
    // The target option also holds (shares) every constraint of the option with the key.
    int32_t SetOptionExtendedConstraints(const std::wstring& key, QnOption* target);
    // The option with the key also holds every constraint of `other`'s option `otherKey`.
    int32_t AddOptionConstraints(const std::wstring& key, const QnOptionControl* other,
                                 const std::wstring& otherKey);
    // Whether the option is unavailable on the model's preferred printer.
    int32_t IsOptionBlocked(const std::wstring& key, bool& blocked) const;
    bool IsOptionBlocked(const QnOption& option) const;
    // Whether the option is forbidden now; `found` receives the cause (see QnOption).
    int32_t IsOptionConstrained(const std::wstring& key, bool& constrained,
                                QnConstraint** found = nullptr);
    // The same for one of this control's options in hand.
    bool IsOptionConstrained(QnOption& option, QnConstraint** found = nullptr);

    int32_t DisableConstraints(const std::wstring& keyword, bool disable);
    int32_t GetOptionConstraints(std::vector<QnOptionConstraints>& entries) const;
    // Replaces the options; `saved` receives the constraints the old options had, for
    // SetOptionConstraints to put back.
    int32_t SetDynamicOptoins(const std::vector<KeyValue>& options,
                              std::vector<QnOptionConstraints>& saved);
    // Re-attaches one saved entry in both directions; `prefix` is the one under which the
    // server's dynamic option keys are stored.
    int32_t SetOptionConstraints(const QnOptionConstraints& entry, const std::wstring& prefix);
    // Whether the option is the setting of a selected job (the current option standing in for a
    // job whose setting cannot be read).
    bool IsOptionJobSetting(const QnOption* option) const;
    // Every option but "None" and "False" is forbidden while `other` has `otherOption`.
    int32_t AddAllOptionConstraints(QnControl* other, QnOption* otherOption);
    // Appends the description-file default as an option unless an option has its key.
    int32_t AddPrinterDefault(bool unused);

protected:
    // Deletes the options from `first` on, after removing every constraint that names them.
    void DeleteOptionsFrom(std::size_t first);

private:
    // The settings of the selected jobs as constraint checks see them, read once for a selection
    // and a settings version: each check asks whether options are in force.
    struct SettingsInForce
    {
        bool valid = false;
        uint64_t selectionVersion = 0;      // QnControlInfo::SelectionVersion() when they were read
        uint64_t settingsVersion = 0;       // GetSettingsVersion() when they were read
        std::vector<CStdStr<wchar_t>> keys; // distinct, in job order
    };
    const std::vector<CStdStr<wchar_t>>& GetSettingsInForce() const;
    // The first option of each key, in list order; rebuilt on the next look-up after options
    // were deleted or reordered.
    const std::unordered_map<std::wstring_view, QnOption*>& OptionsByKey() const;
    void OptionsReordered() { m_byKeyValid = false; }

    CStdStr<wchar_t> m_defaultSetting;
    CStdStr<wchar_t> m_currentOption;
    std::vector<std::unique_ptr<QnOption>> m_options;
    std::unordered_set<const QnOption*> m_ownOptions; // the options of m_options, for HasOption
    // Keys view the options' own keys, which never change; see OptionsByKey.
    mutable std::unordered_map<std::wstring_view, QnOption*> m_byKey;
    mutable bool m_byKeyValid = true;
    bool m_constraintEnabled = true;
    mutable SettingsInForce m_inForce;
};
