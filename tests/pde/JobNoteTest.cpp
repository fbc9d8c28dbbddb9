/*
 * Checks what a job note writes as PostScript, how it keeps its text and how that text travels in
 * an encrypted preset string. The tests build notes mostly through one helper, change them through
 * their setters and read the PostScript back through a second helper, so a comparison covers each
 * byte of the output. The form inside the feature block depends on the keyword, the flags and the
 * note's own code, and it has to follow each change of the text.
 */
#include "PPDXJobNote.h"

#include "QnCFCrypto.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// With the default empty code the note has to find its form from the keyword and flags, and the
// default null text leaves it without a note. The 255 passed here does not shorten the text, since
// a test below expects all 600 characters back in the feature line.
std::unique_ptr<PPDXJobNote> Note(const char* keyword, JobNoteFlag flags = 0,
                                  const std::string& code = "", const char* text = nullptr)
{
    return std::make_unique<PPDXJobNote>(keyword, CFString(L"Note"), ControlFlags(),
                                         PostScriptCode(code.begin(), code.end()), CString(text),
                                         "ISOLatin1", true, 255, flags, 0);
}

// Calls the control twice: a null buffer only asks for the length, and the second call fills a
// string of that size. The text must not change between the two calls. The length leaves out any
// closing zero, as the results are compared with plain strings.
std::string PostScriptOf(PPDXControl& control)
{
    std::string bytes(control.PostScript(nullptr), '\0');
    control.PostScript(bytes.data());
    return bytes;
}

} // namespace

TEST(PPDXJobNote, TheFormOfANoteWithoutCodeIsTheServersComment)
{
    struct Case
    {
        const char* keyword;
        JobNoteFlag flags;
        const char* form;
    };
    // The flags can override the keyword: *Notes1 gives QuarnCustom1 by itself but PersPassword
    // with Resume. An unknown keyword gets the empty option, though its text still stands in the
    // feature line.
    const Case cases[] = {
        {"*Notes1", 0, "%%QuarnCustom1: Hello\n"},
        {"*Notes1", JobNoteFlags::Resume, "%%PersPassword: Hello\n"},
        {"*Notes2", JobNoteFlags::Member, "%%DeptPassword: Hello\n"},
        {"*Notes2", 0, "%%QuarnCustom2: Hello\n"},
        {"*Instruc", 0, "%%QuarnCustom3: Hello\n"},
        {"*Instruct", 0, "%%EmptyOption\n\n"}, // this spelling is not the note's own
        {"*Dept", 0, "%%EmptyOption\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        auto note = Note(c.keyword, c.flags, "", "Hello");
        EXPECT_EQ(PostScriptOf(*note), std::string("%%BeginFeature: ") + c.keyword + " Hello\n" +
                                           c.form + "%%EndFeature\n");
    }
}

TEST(PPDXJobNote, ItsOwnCodeTakesTheTextAsAHexString)
{
    // The parentheses around the placeholder go together with it: "AB" is 0x41 0x42 and becomes
    // <4142>. In a PostScript comment, where no parentheses surround the placeholder, the text
    // goes in as it is.
    auto account = Note("*Acct", 0, "/Acct (<*Acct>) def\n", "AB");
    EXPECT_EQ(PostScriptOf(*account), "%%BeginFeature: *Acct AB\n/Acct <4142> def\n%%EndFeature\n");
    auto comment = Note("*Acct", 0, "%%Acct: <*Acct>\n", "AB");
    EXPECT_EQ(PostScriptOf(*comment), "%%BeginFeature: *Acct AB\n%%Acct: AB\n%%EndFeature\n");
}

TEST(PPDXJobNote, TheFormHoldsTheFirst511Characters)
{
    const std::string text(600, 'x');
    auto note = Note("*Notes1", 0, "", text.c_str());
    EXPECT_EQ(PostScriptOf(*note), "%%BeginFeature: *Notes1 " + text + "\n%%QuarnCustom1: " +
                                       std::string(511, 'x') + "\n%%EndFeature\n");

    // The limit counts characters, not bytes. Each of these takes two bytes in UTF-8, so 511 of
    // them are 1022 bytes, and the newline in the searched text proves that the form ends there.
    std::string wide;
    for (int i = 0; i < 600; ++i)
        wide += "\xc3\xa9";
    note->SetNotes(wide.c_str());
    const std::string block = PostScriptOf(*note);
    EXPECT_NE(block.find("%%QuarnCustom1: " + wide.substr(0, 1022) + "\n"), std::string::npos);
}

TEST(PPDXJobNote, EveryChangeOfTheTextRemakesTheForm)
{
    auto note = Note("*Notes1", 0, "", "Old");
    EXPECT_NE(PostScriptOf(*note).find("Custom1: Old"), std::string::npos);
    note->SetNotes("New");
    EXPECT_NE(PostScriptOf(*note).find("Custom1: New"), std::string::npos);
    note->SetCurrentControlWithCFString(CFString(L"Third"));
    EXPECT_NE(PostScriptOf(*note).find("Custom1: Third"), std::string::npos);
    note->SetUTF8Notes(CFString(L"Fourth"));
    EXPECT_NE(PostScriptOf(*note).find("Custom1: Fourth"), std::string::npos);
    // Goes back to the text given at construction, not to the one set before the last.
    note->ResetToDefaultValue();
    EXPECT_NE(PostScriptOf(*note).find("Custom1: Old"), std::string::npos);
    // Without a text there is no feature block at all, not even an empty one, and the current
    // value is an empty string rather than a null one.
    note->SetNotes(nullptr);
    EXPECT_EQ(note->PostScript(nullptr), 0u);
    EXPECT_EQ(note->CopyCurrentControlValueString(), CFString(L""));
}

TEST(PPDXJobNote, PresetValuesAreEncrypted)
{
    auto note = Note("*Notes1", 0, "", "abc");
    const CFString preset = note->CopyPresetValueString();
    ASSERT_FALSE(preset.IsNull());
    EXPECT_NE(preset, CFString(L"abc"));
    // The built-in pass phrase applies as long as CALDER_PRESET_PASS_PHRASE is not set.
    EXPECT_EQ(QnCFCreateDecryptedString(preset, CFString(L"7A2D4E91-3C5B-4F18-9E6A-B1D27C84F359")),
              CFString(L"abc"));
    EXPECT_EQ(note->CopyCurrentControlValueString(), CFString(L"abc"));

    auto other = Note("*Notes1");
    other->SetPresetValueString(preset);
    EXPECT_STREQ(other->GetNotes(), "abc");
    // A string that is not an encrypted value leaves the earlier text in place.
    other->SetPresetValueString(CFString(L"not a value string"));
    EXPECT_STREQ(other->GetNotes(), "abc");
}

TEST(PPDXJobNote, ThePassPhraseIsASetting)
{
    auto note = Note("*Notes1", 0, "", "abc");
    const CFString builtIn = note->CopyPresetValueString();
    // The variable is set after the note was built and has already made one preset string, so the
    // phrase must be read at each copy. It is unset before the checks because the setting holds
    // for the whole process.
    ASSERT_EQ(setenv("CALDER_PRESET_PASS_PHRASE", "another phrase", 1), 0);
    const CFString configured = note->CopyPresetValueString();
    unsetenv("CALDER_PRESET_PASS_PHRASE");
    EXPECT_NE(configured, builtIn);
    EXPECT_EQ(QnCFCreateDecryptedString(configured, CFString(L"another phrase")), CFString(L"abc"));
}

TEST(PPDXJobNote, FlagAccessors)
{
    auto note = Note("*Notes1", JobNoteFlags::Alpha | JobNoteFlags::Encrypt);
    EXPECT_TRUE(note->IsAlpha());
    EXPECT_TRUE(note->IsEncrypt());
    EXPECT_FALSE(note->IsAnyText());
    EXPECT_FALSE(note->IsAESEncrypt());
    EXPECT_TRUE(Note("*N", JobNoteFlags::Required | JobNoteFlags::UTF8)->IsAnyText());
}

TEST(PPDXJobNote, AdmittedWhenVisibleWithOrWithoutParent)
{
    PPDXJobNote hidden("*N", CFString(L"N"), ControlFlags(), PostScriptCode(), CString(), nullptr,
                       false, 10, 0, 0);
    auto visible = Note("*N");
    // The four values cover both settings of the two low bits. A hidden note is admitted at 2 and
    // 3, where the second bit is set, and refused at 0 and 1.
    for (uint32_t options = 0; options < 4; ++options) {
        EXPECT_TRUE(visible->OkayToDisplay(options));
        EXPECT_EQ(hidden.OkayToDisplay(options), options >= 2);
    }
}
