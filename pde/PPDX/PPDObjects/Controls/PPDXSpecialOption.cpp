/*
 * Carries a keyword's text value between memory and the settings store. Save builds up in layers:
 * the base control's items, then a marker for the kind, then the value, all under one id, and the
 * first failure ends it. The store constructor and Restore look the value up under that id again.
 */
#include "PPDXSpecialOption.h"

#include "MacStatus.h"
#include "Settings.h"

PPDXSpecialOption::PPDXSpecialOption(const char* keyword, const CFString& displayName,
                                     ControlFlags flags, const char* value, PostScriptCode code,
                                     bool visible)
    : PPDXControl(keyword, displayName, std::move(flags), std::move(code), visible, nullptr),
      m_value(value ? value : "")
{
    SetType(kCntlSpecialOption);
}

PPDXSpecialOption::PPDXSpecialOption(Settings& store, int32_t id) : PPDXControl(store, id, nullptr)
{
    SetType(kCntlSpecialOption);
    // Without a stored value the member's empty initial text stays.
    if (std::unique_ptr<CString> value = GetSettingsString(store, tagSpecialOptionValue, id))
        m_value = *value;
}

CFString PPDXSpecialOption::CopyCurrentControlValueString() const
{
    if (m_value.Empty())
        return CFString(L"");
    return CFString::FromBytes(static_cast<const char*>(m_value), TextEncodings::System);
}

int32_t PPDXSpecialOption::Save(Settings& store, int32_t id) const
{
    int32_t status = PPDXControl::Save(store, id);
    if (status == MacStatus::NoErr)
        status = AddSettingsMarker(store, tagSpecialOption, id);
    // An empty value gets no item of its own, and the marker's status is returned.
    if (status == MacStatus::NoErr && !m_value.Empty())
        status =
            store.Add(tagSpecialOptionValue, id, static_cast<const char*>(m_value), m_value.Size());
    return status;
}

int32_t PPDXSpecialOption::Restore(Settings& store, int32_t id)
{
    std::unique_ptr<CString> value = GetSettingsString(store, tagSpecialOptionValue, id);
    m_value = value ? static_cast<const char*>(*value) : nullptr;
    return MacStatus::NoErr;
}
