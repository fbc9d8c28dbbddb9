#pragma once

#include "CString.h"
#include "PPDXElement.h"
#include "PPDXInterface.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class UIConstraints;

// A control's flag words, in PPD order.
using ControlFlags = std::vector<CString>;
// PostScript code: bytes without terminating NUL.
using PostScriptCode = std::vector<char>;

// Items every control writes to the settings store after its element items.
constexpr uint32_t tagControlOrder = FourCharTag("Ordr");
constexpr uint32_t tagControlPostScript = FourCharTag("PSDt");
constexpr uint32_t tagControlFlags = FourCharTag("CFlg");

// A printer option of the PPD model: an element with a kind, flag words, optional PostScript
// code and a current value that reads and writes as a string. The abstract base of the seven
// kinds. Every PostScript operation is two-pass: with a null buffer it returns the length, with
// a buffer at least that large it fills it. The model owns its controls; main thread only.
class PPDXControl : public PPDXElement
{
public:
    PPDXControl() = default;
    // Takes the flags and the code. constraints (popups and Booleans only) is the model's
    // constraint store, which records every change of the control's value.
    PPDXControl(const char* keyword, const CFString& displayName, ControlFlags flags,
                PostScriptCode code, bool visible, UIConstraints* constraints);
    PPDXControl(Settings& store, int32_t id, UIConstraints* constraints);
    ~PPDXControl() override = 0;

    int32_t Save(Settings& store, int32_t id) const override;
    virtual void ResetToDefaultValue() = 0;
    // The control's PostScript for its current value.
    virtual std::size_t PostScript(char* buffer);
    // Reads the current value back from what Save wrote.
    virtual int32_t Restore(Settings& store, int32_t id) = 0;
    // The current value as a string; the null string when the control has none.
    virtual CFString CopyCurrentControlValueString() const = 0;
    virtual void SetCurrentControlWithCFString(const CFString& value) = 0;
    // The value as presets and print settings keep it.
    virtual CFString CopyPresetValueString() const { return CopyCurrentControlValueString(); }
    virtual void SetPresetValueString(const CFString& value)
    {
        SetCurrentControlWithCFString(value);
    }
    virtual bool IsInstallableOption() const { return false; }

    CNTL_TYPE Type() const { return m_type; }
    int16_t Order() const { return m_order; }
    // The control's own PostScript code from the PPD (popups and Booleans keep theirs per
    // choice).
    const PostScriptCode& Code() const { return m_code; }

    std::size_t ControlFlagCount() const { return m_flags.size(); }
    // The flag words in order; null at the end or when there are none.
    const char* FirstControlFlag();
    const char* NextControlFlag();
    bool FindControlFlag(const char* word) const;
    // The same two steps over any list of strings with a cursor of the caller's.
    static const char* FirstString(const std::vector<CString>& list, std::size_t& cursor);
    static const char* NextString(const std::vector<CString>& list, std::size_t& cursor);

    bool IsDynamic() const { return FindControlFlag("Dynamic"); }
    bool IsCommand() const { return FindControlFlag("Command"); }
    bool IsSpooler() const { return FindControlFlag("Spooler"); }
    bool IsSetup() const { return FindControlFlag("Setup"); }
    bool IsMacFJN() const { return FindControlFlag("MacFJN"); }
    bool IsMacImgShift() const { return FindControlFlag("MacIS"); }
    bool IsNoCalderDriverUI() const
    {
        return FindControlFlag("NoCalderDriverUI") || FindControlFlag("DriverUserDisplayHidden");
    }

    // False for null and for the keywords that may not be shortcuts.
    static bool ValidKeyword(const char* keyword);

    // The feature block of an option: "%%BeginFeature: ", the control's keyword, a blank, the
    // option text and a line feed, then the code (a line feed when there is none), then
    // "%%EndFeature" and a line feed; without bracket, the code alone. Not NUL-terminated.
    std::size_t GeneratePSOutputData(char* buffer, const char* code, std::size_t codeLength,
                                     const char* optionText, bool bracket) const;
    // The code with every "<keyword>" replaced by the value: a job note's value goes in as a
    // PostScript hexadecimal string unless the code is a "%%" comment. Mac OS Roman bytes.
    std::string Inject(const char* keyword, const char* code, std::size_t codeLength,
                       const char* valueText) const;

    // Records the choice in the constraint store (controls that have one).
    void UpdateKVCache(const char* keyword, const char* optionKeyword);
    void UpdateKVCache(int64_t keyId, int64_t optionId);

protected:
    // The feature block of a value: the value text as option text and the control's code with
    // the value injected. The injected code is made once into cache; the caller drops the
    // cache when the value changes. 0 without keyword.
    std::size_t ValuePostScript(char* buffer, const std::string& valueText,
                                std::optional<std::string>& cache) const;
    void SetType(CNTL_TYPE type) { m_type = type; }
    UIConstraints* Constraints() const { return m_constraints; }

private:
    CNTL_TYPE m_type = kCntlBase;
    int16_t m_order = 0; // stored and read back, used for nothing else
    ControlFlags m_flags;
    std::size_t m_flagCursor = 0;
    PostScriptCode m_code;
    UIConstraints* m_constraints = nullptr; // not owned: the model's store
};
