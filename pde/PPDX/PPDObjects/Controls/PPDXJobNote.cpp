/*
 * Holds the text of a job note and turns it into PostScript, either by injecting it into the
 * control's PPD code or, without code, as a comment line chosen by the kind of note. The
 * PostScript form is built on first use and kept, so each method that changes the text drops it
 * first. For presets the text is encrypted and decrypted with one pass phrase.
 */
#include "PPDXJobNote.h"

#include "MacStatus.h"
#include "PostScriptText.h"
#include "QnCFCrypto.h"
#include "Settings.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr char DefaultPresetPassPhrase[] = "7A2D4E91-3C5B-4F18-9E6A-B1D27C84F359";
constexpr char PresetPassPhraseSetting[] = "CALDER_PRESET_PASS_PHRASE";
// The PostScript form holds at most this many characters of the text.
constexpr std::size_t MaxFormCharacters = 511;

// The first characters of UTF-8 text, never cutting a character.
std::string FirstCharacters(const std::string& text, std::size_t characters)
{
    std::size_t at = 0;
    for (std::size_t count = 0; at < text.size() && count < characters; ++count) {
        ++at;
        // Bytes of the form 10xxxxxx continue a character and belong to the one just counted.
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            ++at;
    }
    return text.substr(0, at);
}

// Pairs a comment prefix with the test that selects it. The test is a plain function pointer, so
// the lambdas in the table cannot capture anything.
struct CommentForm
{
    const char* prefix;
    bool (*applies)(const PPDXJobNote& note);
};

} // namespace

// The environment variable wins unless it is unset or empty. A preset can be read back only under
// the phrase it was written with, so changing either source affects presets that already exist.
CFString PPDXJobNote::PresetPassPhrase()
{
    const char* configured = std::getenv(PresetPassPhraseSetting);
    return CFString::FromUtf8(
        configured != nullptr && *configured != '\0' ? configured : DefaultPresetPassPhrase);
}

PPDXJobNote::PPDXJobNote(const char* keyword, const CFString& displayName, ControlFlags flags,
                         PostScriptCode code, CString text, const char* /*languageEncoding*/,
                         bool visible, int64_t maxLength, JobNoteFlag noteFlags, int64_t minLength)
    : PPDXControl(keyword, displayName, std::move(flags), std::move(code), visible, nullptr),
      m_text(std::move(text)), m_maxLength(maxLength), m_minLength(minLength),
      m_noteFlags(noteFlags), m_defaultText(m_text.Empty() ? "" : static_cast<const char*>(m_text))
{
    SetType(kCntlJobNote);
}

PPDXJobNote::PPDXJobNote(Settings& store, int32_t id, const char* /*languageEncoding*/)
    : PPDXControl(store, id, nullptr)
{
    SetType(kCntlJobNote);
    if (std::unique_ptr<CString> text = GetSettingsString(store, tagJobNoteText, id))
        m_text = *text;
    if (std::unique_ptr<CString> text = GetSettingsString(store, tagJobNoteDefaultText, id))
        m_defaultText = *text;
    GetSettingsNumber(store, tagJobNoteMaxLength, id, m_maxLength);
    GetSettingsNumber(store, tagJobNoteMinLength, id, m_minLength);
    GetSettingsNumber(store, tagJobNoteFlags, id, m_noteFlags);
    // Save writes the flag as the number 1 or 0, so it is read as a number, and anything but 0
    // counts as on.
    int32_t on = 0;
    GetSettingsNumber(store, tagJobNoteOn, id, on);
    m_on = on != 0;
}

void PPDXJobNote::SetNotes(const char* text)
{
    m_postScriptForm.reset();
    m_text = text;
}

void PPDXJobNote::SetUTF8Notes(const CFString& text)
{
    m_postScriptForm.reset();
    m_text = text.ToUtf8().c_str();
}

CFString PPDXJobNote::CopyNotes() const
{
    if (m_text.Empty())
        return CFString(L"");
    return CFString::FromBytes(static_cast<const char*>(m_text), TextEncodings::System);
}

void PPDXJobNote::SetCurrentControlWithCFString(const CFString& value)
{
    m_postScriptForm.reset();
    m_text = value;
}

CFString PPDXJobNote::CopyPresetValueString() const
{
    return QnCFCreateEncryptedString(CopyCurrentControlValueString(), PresetPassPhrase());
}

void PPDXJobNote::SetPresetValueString(const CFString& value)
{
    const CFString text = QnCFCreateDecryptedString(value, PresetPassPhrase());
    // A null result means there is no decrypted text, and the present note is then kept.
    if (!text.IsNull())
        SetCurrentControlWithCFString(text);
}

// Under options 0 and 1 visibility decides; under 2 and 3 the note is shown even if hidden. Having
// no parent makes no difference, which is why JobNoteCount includes orphans.
bool PPDXJobNote::OkayToDisplay(uint32_t displayOptions) const
{
    return displayOptions > 1 || IsVisible();
}

// Gives 0 when there is no text or no keyword.
std::size_t PPDXJobNote::PostScript(char* buffer)
{
    if (m_text.Empty() || Keyword() == nullptr)
        return 0;
    const std::string text(m_text);
    if (!m_postScriptForm) {
        // Only the form is cut to the limit; the call at the end still gets the whole text.
        const std::string formText = FirstCharacters(text, MaxFormCharacters);
        m_postScriptForm = Code().empty()
                               ? BuildPDLString(formText)
                               : Inject(Keyword(), Code().data(), Code().size(), formText.c_str());
    }
    return GeneratePSOutputData(buffer, m_postScriptForm->data(), m_postScriptForm->size(),
                                text.c_str(), /*bracket=*/true);
}

// The first matching row wins, so Resume() and IsMember() come before the keyword tests. A note
// "*Notes1" for which neither holds, with the text "Front desk", gives "%%QuarnCustom1: Front
// desk" and a line end.
std::string PPDXJobNote::BuildPDLString(const std::string& text) const
{
    static const CommentForm forms[] = {
        {"%%PersPassword: ", [](const PPDXJobNote& note) { return note.Resume(); }},
        {"%%DeptPassword: ", [](const PPDXJobNote& note) { return note.IsMember(); }},
        {"%%QuarnCustom1: ", [](const PPDXJobNote& note) { return note == "*Notes1"; }},
        {"%%QuarnCustom2: ", [](const PPDXJobNote& note) { return note == "*Notes2"; }},
        {"%%QuarnCustom3: ", [](const PPDXJobNote& note) { return note == "*Instruc"; }},
    };
    for (const CommentForm& form : forms) {
        if (form.applies(*this))
            return form.prefix + WithoutLineBreaks(text) + "\n";
    }
    // No row matched, so a fixed comment stands in and the text does not appear in it.
    return "%%EmptyOption\n\n";
}

int32_t PPDXJobNote::Save(Settings& store, int32_t id) const
{
    int32_t status = PPDXControl::Save(store, id);
    if (status == MacStatus::NoErr)
        status = AddSettingsMarker(store, tagJobNote, id);
    // Empty texts are not written, so their items are simply absent from the store.
    if (status == MacStatus::NoErr && !m_text.Empty())
        status = store.Add(tagJobNoteText, id, GetNotes(), m_text.Size());
    if (status == MacStatus::NoErr && !m_defaultText.Empty())
        status = store.Add(tagJobNoteDefaultText, id, GetDefaultNotes(), m_defaultText.Size());
    if (status == MacStatus::NoErr)
        status = AddSettingsNumber(store, tagJobNoteMaxLength, id, m_maxLength);
    if (status == MacStatus::NoErr)
        status = AddSettingsNumber(store, tagJobNoteMinLength, id, m_minLength);
    if (status == MacStatus::NoErr)
        status = AddSettingsNumber(store, tagJobNoteFlags, id, m_noteFlags);
    if (status == MacStatus::NoErr)
        status = AddSettingsNumber<int32_t>(store, tagJobNoteOn, id, m_on ? 1 : 0);
    return status;
}

int32_t PPDXJobNote::Restore(Settings& store, int32_t id)
{
    std::unique_ptr<CString> text = GetSettingsString(store, tagJobNoteText, id);
    // A missing item is how Save records an empty note, so it is not an error and the null is
    // passed on. Only the text is read back; default text, lengths, flags and the on state stay as
    // they are.
    SetNotes(text ? static_cast<const char*>(*text) : nullptr);
    return MacStatus::NoErr;
}
