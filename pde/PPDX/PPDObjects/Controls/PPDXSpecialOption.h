#pragma once

#include "PPDXControl.h"

// Items of special options in the settings store.
constexpr uint32_t tagSpecialOption = FourCharTag("soCN");
constexpr uint32_t tagSpecialOptionValue = FourCharTag("soVl");

// A keyword with a fixed text value that steers the print-dialog extension (which cipher and
// key job notes use, for example). Never shown; its value is not set through the value string.
class PPDXSpecialOption : public PPDXControl
{
public:
    PPDXSpecialOption() = default;
    PPDXSpecialOption(const char* keyword, const CFString& displayName, ControlFlags flags,
                      const char* value, PostScriptCode code, bool visible);
    PPDXSpecialOption(Settings& store, int32_t id);

    const CString& GetValue() const { return m_value; }
    CFString CopyCurrentControlValueString() const override;
    // The value is the PPD's: a value string leaves it unchanged.
    void SetCurrentControlWithCFString(const CFString&) override {}
    void ResetToDefaultValue() override { m_value = ""; }

    int32_t Save(Settings& store, int32_t id) const override;
    // Replaces the value with the stored one; always succeeds.
    int32_t Restore(Settings& store, int32_t id) override;

private:
    CString m_value{""};
};
