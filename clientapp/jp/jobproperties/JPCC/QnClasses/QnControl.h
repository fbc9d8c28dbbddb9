#pragma once

#include "CStdString.h"
#include "KeyValue.h"
#include "QnModelTypes.h"

#include <cstdint>
#include <string_view>
#include <vector>

class QnControlInfo;
class QnOption;

// One job option of a device model: its identity (keyword, display name, group, UI type, flags)
// and its enabled, hidden and internal state. It holds no setting; QnSettingControl and its
// derived classes do. Controls are owned by the model's group store (QnGroupControl) and used on
// the model's thread only.
class QnControl
{
public:
    // `keywordAndName` is (description-file keyword with its leading '*', display name).
    QnControl(QnControlInfo* owner, const CStdStr<wchar_t>& groupKeyword,
              const KeyValue& keywordAndName, CTRL_UITYPE uiType, const CStdStr<wchar_t>& flags);
    virtual ~QnControl();

    QnControl(const QnControl&) = delete;
    QnControl& operator=(const QnControl&) = delete;

    // Enabled again as initially; hidden and internal cleared when the control is resettable.
    virtual void Reset();
    // kSettingTypeNone here; option, value and note controls name their kind.
    virtual int32_t GetSettingType() const;
    virtual bool IsOptionControl() const;
    // Whether `option` (null: any option but "None" and "False") is in force for a selected job;
    // the key found is written to `key`. A control without options is always "in force".
    virtual bool IsOptionActive(const QnOption* option, CStdStr<wchar_t>& key) const;
    // The switch that suspends the constraints this control imposes (option controls only).
    virtual bool ConstraintEnabled() const;
    virtual void ConstraintEnabled(bool enabled);
    virtual void SetControlIconInfo();
    virtual bool HasOption(const QnOption* option) const;
    virtual int32_t RemoveOptionConstraints(const QnOption* option);
    virtual int32_t UpdateOptionConstraints(QnOption* newOption, const QnOption* existingOption);
    // Appends the options that printer `printer` (from 1) lacks.
    virtual int32_t GetBlockedOptions(std::vector<QnOption*>& blocked, int32_t printer);
    virtual bool Enabled() const;

    // Whether `flag` is a whole item of the '|'-separated flags, blanks around items ignored.
    bool HasFlags(std::wstring_view flag) const;
    // Appends "|flag"; an empty flag is ignored.
    void AddFlags(const std::wstring& flag);

    QnControlInfo* GetOwner() const { return m_owner; }
    const CStdStr<wchar_t>& GetKeyword() const { return m_keyword; }
    const CStdStr<wchar_t>& GetDisplayName() const { return m_displayName; }
    void SetDisplayName(const CStdStr<wchar_t>& name) { m_displayName = name; }
    const CStdStr<wchar_t>& GetGroupKeyword() const { return m_groupKeyword; }
    void SetGroupKeyword(const CStdStr<wchar_t>& keyword) { m_groupKeyword = keyword; }
    const CStdStr<wchar_t>& GetSubGroupKeyword() const { return m_subGroupKeyword; }
    void SetSubGroupKeyword(const CStdStr<wchar_t>& keyword) { m_subGroupKeyword = keyword; }
    CTRL_UITYPE GetUIType() const { return m_uiType; }
    void SetUIType(CTRL_UITYPE uiType) { m_uiType = uiType; }
    const CStdStr<wchar_t>& GetFlags() const { return m_flags; }

    bool IsEnabledField() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsInitiallyEnabled() const { return m_initiallyEnabled; }
    void SetInitiallyEnabled(bool enabled) { m_initiallyEnabled = enabled; }
    bool IsHidden() const { return m_hidden; }
    void SetHidden(bool hidden) { m_hidden = hidden; }
    bool IsInternal() const { return m_internal; }
    void SetInternal(bool internal) { m_internal = internal; }
    bool IsResettable() const { return m_resettable; }
    void SetResettable(bool resettable) { m_resettable = resettable; }

protected:
    QnControlInfo* m_owner; // not owned: the model owns this control through its group store

private:
    CStdStr<wchar_t> m_groupKeyword;
    CStdStr<wchar_t> m_keyword;
    CStdStr<wchar_t> m_displayName;
    CTRL_UITYPE m_uiType;
    CStdStr<wchar_t> m_flags;
    bool m_initiallyEnabled = true; // what Reset restores
    bool m_enabled = true;
    bool m_hidden = false;
    bool m_internal = false;
    bool m_resettable = true; // Reset clears hidden and internal only when set
    CStdStr<wchar_t> m_subGroupKeyword;
};
