// Language tables: reading "qnlang??.lan" files, decoding them by language, and translating
// texts with and without their '&' marks.
#include "UILanguageManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Gives each test a temporary folder to write language files into. The table that
// UILanguageManager loads from them is static and outlives the fixture, so the destructor drops it
// before the next test can find it.
class LanguageTable : public testing::Test
{
protected:
    LanguageTable()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "qnlang-XXXXXX").string();
        // mkdtemp replaces the X characters in place, which is why the pattern is a writable
        // string; afterwards it holds the real folder name.
        if (mkdtemp(pattern.data()) != nullptr)
            m_folder = pattern;
    }
    ~LanguageTable() override
    {
        UILanguageManager::DeleteStringTable();
        std::filesystem::remove_all(m_folder);
    }

    // Writes the bytes as the language file `name` and loads it for `language`.
    bool Load(const char* name, const std::string& bytes, wxLanguage language)
    {
        // The temporary stream is closed at the end of this statement, so the bytes are on file
        // before the load reads them. Binary mode keeps line ends and high bytes as given.
        std::ofstream(m_folder + "/" + name, std::ios::binary) << bytes;
        return UILanguageManager::LoadStringTable(m_folder, language);
    }

    static std::wstring Translate(const wchar_t* text)
    {
        return UILanguageManager::Localize1(text).ToStdWstring();
    }

    std::string m_folder;
};

} // namespace

TEST(LanguageFiles, NamesTheFileOfEachLanguageByItsToolkitName)
{
    struct Case
    {
        wxLanguage language;
        const char* file;
    };
    // Plain Chinese uses the simplified file. An empty name means that the language has no file:
    // Brazilian Portuguese has one, Portuguese itself does not.
    const Case cases[] = {
        {wxLANGUAGE_CHINESE, "qnlangsc.lan"},
        {wxLANGUAGE_CHINESE_SIMPLIFIED, "qnlangsc.lan"},
        {wxLANGUAGE_CHINESE_TRADITIONAL, "qnlangtc.lan"},
        {wxLANGUAGE_DUTCH, "qnlangdt.lan"},
        {wxLANGUAGE_GERMAN, "qnlangge.lan"},
        {wxLANGUAGE_JAPANESE, "qnlangjp.lan"},
        {wxLANGUAGE_NORWEGIAN_NYNORSK, "qnlangno.lan"},
        {wxLANGUAGE_PORTUGUESE_BRAZILIAN, "qnlangbp.lan"},
        {wxLANGUAGE_RUSSIAN_UKRAINE, "qnlangru.lan"},
        {wxLANGUAGE_SPANISH, "qnlangsp.lan"},
        {wxLANGUAGE_ENGLISH, ""},
        {wxLANGUAGE_PORTUGUESE, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(UILanguageManager::GetLanFileName(c.language), c.file);
    }
}

TEST_F(LanguageTable, PairsLinesSkippingEmptyLinesOfAnLFFile)
{
    // Without the empty lines this leaves OK, Cancel and Print, which pair up as OK with Cancel
    // and Print with nothing.
    ASSERT_TRUE(Load("qnlangfr.lan", "OK\n\nCancel\n\n\nPrint\n", wxLANGUAGE_FRENCH));
    EXPECT_EQ(Translate(L"OK"), L"Cancel");
    EXPECT_EQ(Translate(L"Print"), L""); // a last key without its line translates to nothing
    // Cancel is the translation of OK here and not a key, so it comes back unchanged.
    EXPECT_EQ(Translate(L"Cancel"), L"Cancel");
}

TEST_F(LanguageTable, KeepsTheEmptyTextsOfACRLFFile)
{
    // Here the empty line counts: OK pairs with it, and Cancel is left as a key without a
    // translation. Skipped as in an LF file, it would make Cancel the translation of OK.
    ASSERT_TRUE(Load("qnlangfr.lan", "OK\r\n\r\nCancel\r\n", wxLANGUAGE_FRENCH));
    EXPECT_EQ(Translate(L"OK"), L"");
    EXPECT_EQ(Translate(L"Cancel"), L"");
}

TEST_F(LanguageTable, FindsTheFirstOfEqualKeysAndBreaksLinesAtBackslashN)
{
    // The doubled backslash puts a backslash and an n into the file. They become a real line break
    // in the key as well as in the translation, so the lookup below uses one.
    ASSERT_TRUE(Load("qnlangge.lan", "Paper\nPapier\nPaper\nBogen\nTwo\\nlines\nZwei\\nZeilen\n",
                     wxLANGUAGE_GERMAN));
    EXPECT_EQ(Translate(L"Paper"), L"Papier");
    EXPECT_EQ(Translate(L"Two\nlines"), L"Zwei\nZeilen");
}

TEST_F(LanguageTable, DecodesEachLanguageWithItsCodePage)
{
    struct Case
    {
        const char* file;
        wxLanguage language;
        std::string translation;
        const wchar_t* text;
    };
    const Case cases[] = {
        // Windows-1252: the guillemets, the inverted marks and the letters of western languages.
        {"qnlangsp.lan", wxLANGUAGE_SPANISH, "\xAB\xBF\xA1\xE9\xF1\xBB", L"«¿¡éñ»"},
        {"qnlangda.lan", wxLANGUAGE_DANISH, "\xE6\xF8\xE5 \x80 \x93x\x94", L"æøå € “x”"},
        {"qnlangru.lan", wxLANGUAGE_RUSSIAN, "\xCF\xE5\xF7\xE0\xF2\xFC", L"Печать"},
        // Shift-JIS: the second byte 0x5C of a character followed by 'n' is not a line break.
        {"qnlangjp.lan", wxLANGUAGE_JAPANESE, "\x83\x5Cn\x88\xF3\x8D\xFC", L"ソn印刷"},
        {"qnlangsc.lan", wxLANGUAGE_CHINESE_SIMPLIFIED, "\xB4\xF2\xD3\xA1", L"打印"},
        {"qnlangsc.lan", wxLANGUAGE_CHINESE, "\xB4\xF2\xD3\xA1", L"打印"},
        {"qnlangtc.lan", wxLANGUAGE_CHINESE_TRADITIONAL, "\xA6\x43\xA6\x4C", L"列印"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Each load replaces the table of the row before, so the same key can be used for every
        // language.
        ASSERT_TRUE(Load(c.file, "Print\n" + c.translation + "\n", c.language));
        EXPECT_EQ(Translate(L"Print"), c.text);
    }
}

TEST_F(LanguageTable, LooksTextsUpWithoutTheirMarks)
{
    ASSERT_TRUE(Load("qnlangfr.lan", "Cancel\nAnnuler\n&Print\nImprimer\n", wxLANGUAGE_FRENCH));
    // The mark is taken off the text that is asked for, not off the keys in the file, so &Cancel
    // finds the key Cancel.
    EXPECT_EQ(Translate(L"&Cancel"), L"Annuler");
    EXPECT_EQ(UILanguageManager::Localize("&Cancel"), "Annuler");
    // A key written with its mark is never found.
    EXPECT_EQ(Translate(L"&Print"), L"Print");
    // The two functions differ on a miss: Localize hands back the text as it was given, Localize1
    // hands it back without its mark.
    EXPECT_EQ(UILanguageManager::Localize("&Print"), "&Print");
}

TEST_F(LanguageTable, LeavesTheTableEmptyWithoutAFile)
{
    // Loaded first so that there is a table to lose; the failed load that follows must not leave
    // French texts in place.
    ASSERT_TRUE(Load("qnlangfr.lan", "OK\nD'accord\n", wxLANGUAGE_FRENCH));
    EXPECT_FALSE(UILanguageManager::LoadStringTable(m_folder, wxLANGUAGE_GERMAN));
    EXPECT_FALSE(UILanguageManager::HasStringTable());
    // English has no file name at all, a different way to fail than the German file that is not in
    // the folder.
    EXPECT_FALSE(UILanguageManager::LoadStringTable(m_folder, wxLANGUAGE_ENGLISH));
    EXPECT_EQ(Translate(L"&OK"), L"OK");
    EXPECT_EQ(UILanguageManager::Localize("&OK"), "&OK");
}

TEST_F(LanguageTable, RecordsEachTextALoadedTableLacksOnce)
{
    (void)UILanguageManager::TakeMissingTexts(); // what earlier tests left
    (void)Translate(L"&Print");
    EXPECT_TRUE(UILanguageManager::TakeMissingTexts().empty()) << "no table, no catalog to lack";

    ASSERT_TRUE(Load("qnlangfr.lan", "Cancel\nAnnuler\n", wxLANGUAGE_FRENCH));
    // &Cancel is found, and &Print and Print count as one missing text. The dots, the number and
    // the empty text are expected to leave no entry.
    for (const wchar_t* text : {L"&Cancel", L"&Print", L"Print", L"Copies", L"...", L"12", L""})
        (void)Translate(text);
    (void)UILanguageManager::Localize("Copies");
    (void)Tr("Paper catalog");
    // The order is that of the first miss. Copies was asked for twice and appears once, and the
    // text passed to Tr is recorded too.
    const std::vector<wxString> expected = {"Print", "Copies", "Paper catalog"};
    EXPECT_EQ(UILanguageManager::TakeMissingTexts(), expected);
    EXPECT_TRUE(UILanguageManager::TakeMissingTexts().empty()) << "taken texts stay taken";
}

TEST(LanguageMarks, AddsAndRemovesMnemonicMarks)
{
    struct Case
    {
        const char* text;
        const char* withoutMarks;
        const char* doubled;
    };
    // Removing reads from left to right: a doubled mark becomes one, a single mark goes. In A&&&B
    // the first two leave one and the third is dropped, giving A&B. Adding doubles each mark, so
    // the same three become six.
    const Case cases[] = {
        {"&Cancel", "Cancel", "&&Cancel"},
        {"Save && Close", "Save & Close", "Save &&&& Close"},
        {"A&&&B", "A&B", "A&&&&&&B"},
        {"trailing&", "trailing", "trailing&&"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Both functions change their argument, so each gets a fresh copy of the text.
        wxString removed = c.text;
        UILanguageManager::RemoveAmp(removed);
        EXPECT_EQ(removed, c.withoutMarks);
        wxString added = c.text;
        UILanguageManager::AddAmp(added);
        EXPECT_EQ(added, c.doubled);
    }
}

TEST(LanguageMarks, LabelsWithoutMnemonicKeepNoMarkInAnyCatalogsForm)
{
    struct Case
    {
        const char* label; // UTF-8
        const char* shown;
    };
    // A mnemonic in brackets, as East Asian catalogs write it, goes together with its brackets:
    // 編集(&E)... becomes 編集.... Brackets around a doubled mark or around more than one letter are
    // ordinary text and stay.
    const Case cases[] = {
        {"A&utomatisch zentrieren", "Automatisch zentrieren"},
        {"自动居中(&U)", "自动居中"},
        {"編集(&E)...", "編集..."},
        {"Пр&осмотр", "Просмотр"},
        {"Save && Close", "Save & Close"},
        {"(&&) and (&xy)", "(&) and (xy)"},
        {"Plain", "Plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(WithoutMnemonic(wxString::FromUTF8(c.label)).utf8_string(), c.shown);
    }
}

TEST_F(LanguageTable, LoadsWhileAnotherThreadTranslates)
{
    std::thread reader([] {
        // The result is ignored because either the text itself or its translation is right while
        // the table is being replaced. What counts is that no lookup meets a half-replaced table.
        for (int i = 0; i < 2000; ++i)
            UILanguageManager::Localize1("none defined");
    });
    // No ASSERT here: it would leave the test with the thread still joinable, and destroying such
    // a thread terminates the program.
    for (int i = 0; i < 20; ++i)
        Load("qnlangfr.lan", "none defined\naucun\n", wxLANGUAGE_FRENCH);
    // Joined before the final check, and so also before the fixture deletes the table.
    reader.join();
    EXPECT_EQ(Translate(L"none defined"), L"aucun");
}
