#pragma once

#include "PPDXControl.h"

#include <cstdint>
#include <optional>
#include <string>

// Items of job notes in the settings store.
constexpr uint32_t tagJobNote = FourCharTag("JbNt");
constexpr uint32_t tagJobNoteText = FourCharTag("jNtT");
constexpr uint32_t tagJobNoteDefaultText = FourCharTag("jNDT");
constexpr uint32_t tagJobNoteMaxLength = FourCharTag("jMxL");
constexpr uint32_t tagJobNoteMinLength = FourCharTag("jMnL");
constexpr uint32_t tagJobNoteFlags = FourCharTag("jNtF");
constexpr uint32_t tagJobNoteOn = FourCharTag("jNOn");

// The flag bits of a job note, named as the PPD names them.
using JobNoteFlag = uint32_t;
namespace JobNoteFlags {
constexpr JobNoteFlag Alpha = 0x1;
constexpr JobNoteFlag Numeric = 0x2;
constexpr JobNoteFlag Decimal = 0x4;
constexpr JobNoteFlag Required = 0x8;
constexpr JobNoteFlag Remembered = 0x10;
constexpr JobNoteFlag Password = 0x20;
constexpr JobNoteFlag AlwaysDisplay = 0x40;
constexpr JobNoteFlag Resume = 0x80;
constexpr JobNoteFlag Member = 0x100;
constexpr JobNoteFlag OnOfSwitch = 0x200;
constexpr JobNoteFlag LengthReq = 0x400;
constexpr JobNoteFlag SecPrint = 0x800;
constexpr JobNoteFlag Command = 0x1000;
constexpr JobNoteFlag Space = 0x2000;
constexpr JobNoteFlag Negative = 0x4000;
constexpr JobNoteFlag Encrypt = 0x8000;
constexpr JobNoteFlag MultiSpace = 0x10000;
constexpr JobNoteFlag MultiComma = 0x20000;
constexpr JobNoteFlag LCD = 0x40000;
constexpr JobNoteFlag Hyphen = 0x80000;
constexpr JobNoteFlag TwoCharField = 0x100000;
constexpr JobNoteFlag NoComma = 0x200000;
constexpr JobNoteFlag MinLength = 0x400000;
constexpr JobNoteFlag UTF8 = 0x800000;
constexpr JobNoteFlag AESEncrypt = 0x1000000;
// Any of these limits what the text may hold.
constexpr JobNoteFlag CharacterClasses =
    Alpha | Numeric | Decimal | Space | Negative | MultiSpace | MultiComma;
} // namespace JobNoteFlags

// A free-text option (user name, account, password, instructions) with length limits, an
// on/off state and flag bits. Presets keep its text encrypted. The PostScript form of the text
// is made on demand and dropped by every change of the text.
class PPDXJobNote : public PPDXControl
{
public:
    // The pass phrase of preset values: the setting CALDER_PRESET_PASS_PHRASE, else the
    // built-in default. Never logged.
    static CFString PresetPassPhrase();

    // Takes the flags, the code and the initial text; the default text is a copy of the
    // initial one. The *LanguageEncoding text is accepted and not used.
    PPDXJobNote(const char* keyword, const CFString& displayName, ControlFlags flags,
                PostScriptCode code, CString text, const char* languageEncoding, bool visible,
                int64_t maxLength, JobNoteFlag noteFlags, int64_t minLength);
    PPDXJobNote(Settings& store, int32_t id, const char* languageEncoding);

    const char* GetNotes() const { return m_text; }
    const char* GetDefaultNotes() const { return m_defaultText; }
    void SetNotes(const char* text);
    // The string's UTF-8 bytes become the text.
    void SetUTF8Notes(const CFString& text);
    void SetNotesOnValue(bool on) { m_on = on; }
    bool GetNotesOnValue() const { return m_on; }
    int64_t MaxLength() const { return m_maxLength; }
    int64_t MinLength() const { return m_minLength; }
    JobNoteFlag Flags() const { return m_noteFlags; }

    bool IsAlpha() const { return Has(JobNoteFlags::Alpha); }
    bool IsNumeric() const { return Has(JobNoteFlags::Numeric); }
    bool IsDecimal() const { return Has(JobNoteFlags::Decimal); }
    bool IsRequired() const { return Has(JobNoteFlags::Required); }
    bool Remember() const { return Has(JobNoteFlags::Remembered); }
    bool IsPassword() const { return Has(JobNoteFlags::Password); }
    bool AlwaysDisplay() const { return Has(JobNoteFlags::AlwaysDisplay); }
    bool Resume() const { return Has(JobNoteFlags::Resume); }
    bool IsMember() const { return Has(JobNoteFlags::Member); }
    bool IsOnOffSwitch() const { return Has(JobNoteFlags::OnOfSwitch); }
    bool IsLengthReq() const { return Has(JobNoteFlags::LengthReq); }
    bool IsSecPrint() const { return Has(JobNoteFlags::SecPrint); }
    bool IsSpace() const { return Has(JobNoteFlags::Space); }
    bool IsNegative() const { return Has(JobNoteFlags::Negative); }
    bool IsEncrypt() const { return Has(JobNoteFlags::Encrypt); }
    bool IsMultiSpace() const { return Has(JobNoteFlags::MultiSpace); }
    bool IsMultiComma() const { return Has(JobNoteFlags::MultiComma); }
    bool IsLCD() const { return Has(JobNoteFlags::LCD); }
    bool IsHyphen() const { return Has(JobNoteFlags::Hyphen); }
    bool IsTwoCharFields() const { return Has(JobNoteFlags::TwoCharField); }
    bool IsNoComma() const { return Has(JobNoteFlags::NoComma); }
    bool IsUTF8() const { return Has(JobNoteFlags::UTF8); }
    bool IsAESEncrypt() const { return Has(JobNoteFlags::AESEncrypt); }
    bool IsAnyText() const { return (m_noteFlags & JobNoteFlags::CharacterClasses) == 0; }

    // The text as a string; the empty string without text.
    CFString CopyNotes() const;
    CFString CopyCurrentControlValueString() const override { return CopyNotes(); }
    void SetCurrentControlWithCFString(const CFString& value) override;
    // The text encrypted with the preset pass phrase.
    CFString CopyPresetValueString() const override;
    // Decrypts the value with the preset pass phrase; a value that does not decrypt leaves the
    // text as it was.
    void SetPresetValueString(const CFString& value) override;
    void ResetToDefaultValue() override { SetNotes(m_defaultText); }
    // Under display options 0 and 1 a visible note is admitted, under any other all; a note
    // needs no parent.
    bool OkayToDisplay(uint32_t displayOptions) const override;
    // The feature block with the whole text as option text and the PostScript form as code;
    // 0 without text or keyword.
    std::size_t PostScript(char* buffer) override;
    // The form of a note without code of its own: a comment line the print server knows.
    std::string BuildPDLString(const std::string& text) const;

    int32_t Save(Settings& store, int32_t id) const override;
    // Replaces the text from the store; always succeeds.
    int32_t Restore(Settings& store, int32_t id) override;

private:
    bool Has(JobNoteFlag flag) const { return (m_noteFlags & flag) != 0; }

    CString m_text; // may be absent
    int64_t m_maxLength = 0;
    int64_t m_minLength = 0;
    JobNoteFlag m_noteFlags = 0;
    CString m_defaultText;
    bool m_on = false;
    std::optional<std::string> m_postScriptForm; // dropped by every change of the text
};
