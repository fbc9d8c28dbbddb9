#pragma once

#include "PPDXControl.h"

// Items of Booleans in the settings store.
constexpr uint32_t tagBooleanControl = FourCharTag("BlnC");
constexpr uint32_t tagBooleanCurrent = FourCharTag("BCcV");
constexpr uint32_t tagBooleanDefault = FourCharTag("BCdV");
constexpr uint32_t tagBooleanTrueText = FourCharTag("BCtT");
constexpr uint32_t tagBooleanFalseText = FourCharTag("BCfT");
constexpr uint32_t tagBooleanTruePostScript = FourCharTag("BtPT");
constexpr uint32_t tagBooleanFalsePostScript = FourCharTag("BfPT");

// An option with the choices True and False, each with its own display text (UTF-8)
// and code. Every change of the state is recorded in the constraint store.
class PPDXBooleanControl : public PPDXControl
{
public:
    struct Side
    {
        CString text; // may be absent
        PostScriptCode code;
    };

    // Starts at the default state and records it.
    PPDXBooleanControl(const char* keyword, const CFString& displayName, ControlFlags flags,
                       bool visible, Side trueSide, Side falseSide, bool defaultState,
                       UIConstraints* constraints);
    PPDXBooleanControl(Settings& store, int32_t id, UIConstraints* constraints);

    // Clears both display texts and codes, then returns to the default state.
    void Initialize();
    bool IsTrue() const { return m_state; }
    bool DefaultState() const { return m_default; }
    const char* TrueDisplayText() const { return m_true.text; }
    const char* FalseDisplayText() const { return m_false.text; }

    // Stores the state and records "True" or "False" for the keyword.
    void SetValue(bool state);
    void ResetToDefaultValue() override { SetValue(m_default); }
    CFString CopyCurrentControlValueString() const override;
    // True when the text begins with "true" in any case; false for every other text.
    void SetCurrentControlWithCFString(const CFString& value) override;
    std::size_t PostScript(char* buffer) override;

    int32_t Save(Settings& store, int32_t id) const override;
    int32_t Restore(Settings& store, int32_t id) override;

private:
    bool m_state = false;
    bool m_default = false;
    Side m_true;
    Side m_false;
};
