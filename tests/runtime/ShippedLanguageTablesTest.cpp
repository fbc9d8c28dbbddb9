// The language tables the build makes from po/: each one, read by the runtime's reader, gives
// the translations of its language's message catalog, characters outside ASCII included; and
// the toolkit loads each language's catalog in that language, whatever the locale's.
#include "JPToolkit.h"
#include "UILanguageManager.h"

#include <wx/init.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/translation.h>

#include <gtest/gtest.h>

namespace {

struct ShippedLanguage
{
    wxLanguage language;
    const char* catalog; // folder of its "jp" catalog
};

const ShippedLanguage Languages[] = {
    {wxLANGUAGE_CHINESE_SIMPLIFIED, "zh_CN"}, {wxLANGUAGE_CHINESE_TRADITIONAL, "zh_TW"},
    {wxLANGUAGE_DANISH, "da"},                {wxLANGUAGE_DUTCH, "nl"},
    {wxLANGUAGE_FINNISH, "fi"},               {wxLANGUAGE_FRENCH, "fr"},
    {wxLANGUAGE_GERMAN, "de"},                {wxLANGUAGE_ITALIAN, "it"},
    {wxLANGUAGE_JAPANESE, "ja"},              {wxLANGUAGE_NORWEGIAN_BOKMAL, "nb"},
    {wxLANGUAGE_PORTUGUESE_BRAZILIAN, "pt_BR"}, {wxLANGUAGE_RUSSIAN, "ru"},
    {wxLANGUAGE_SPANISH, "es"},               {wxLANGUAGE_SWEDISH, "sv"},
};

// English texts as the code passes them: accented letters, umlauts, typographic quotes and
// dashes, CJK and Cyrillic in their translations, a mnemonic and a line break.
const char* const Texts[] = {
    "Summary",
    "Previe&w",
    "&Print",
    "&Delete",
    "Job",
    "Presets",
    "Printer's Default",
    "Job will be processed again before printing.",
    "All mixed media settings will be deleted!",
    "Cannot load Strings from file '%s'.",
    "Password must be between %d - %d digits.",
    ("Feed edge is the side of the paper that goes into the printer and must be\nplaced in the "
     "tray correctly for the desired output."),
};

wxString LibraryFolder()
{
    return DECK_BUILD_LIBRARY_DIR "/lib";
}

bool IsAscii(const wxString& text)
{
    for (wxUniChar c : text) {
        if (!c.IsAscii())
            return false;
    }
    return true;
}

class ShippedLanguageTables : public testing::TestWithParam<ShippedLanguage>
{
protected:
    ~ShippedLanguageTables() override { UILanguageManager::DeleteStringTable(); }

private:
    wxInitializer m_toolkit; // the catalog loader asks the application for its paths
};

TEST_P(ShippedLanguageTables, GiveTheCatalogsTranslationsOutsideAscii)
{
    const ShippedLanguage& shipped = GetParam();
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(LibraryFolder());
    wxTranslations catalogs;
    catalogs.SetLanguage(shipped.catalog);
    ASSERT_TRUE(catalogs.AddCatalog("jp")) << shipped.catalog;
    ASSERT_TRUE(UILanguageManager::LoadStringTable(LibraryFolder(), shipped.language));

    int outsideAscii = 0;
    for (const char* english : Texts) {
        const wxString* expected = catalogs.GetTranslatedString(wxString::FromUTF8(english), "jp");
        ASSERT_NE(expected, nullptr) << english;
        EXPECT_EQ(UILanguageManager::Localize(wxString::FromUTF8(english)), *expected)
            << english;
        outsideAscii += IsAscii(*expected) ? 0 : 1;
    }
    EXPECT_GT(outsideAscii, 0) << "no text outside ASCII was checked";
}

TEST_P(ShippedLanguageTables, LoadTheirCatalogInTheirLanguageNotInTheLocales)
{
    const ShippedLanguage& shipped = GetParam();
    // The desktop's language, another one (the set-up generates both locales).
    const wxLanguage desktop =
        shipped.language == wxLANGUAGE_FRENCH ? wxLANGUAGE_GERMAN : wxLANGUAGE_FRENCH;
    const wxLogNull quiet;
    wxLocale locale(desktop, wxLOCALE_DONT_LOAD_DEFAULT);
    ASSERT_TRUE(locale.IsOk());
    JPToolkit& toolkit = GetJPToolkit();
    toolkit.InitLocale();
    toolkit.AddCatalog(LibraryFolder(), "jp", UILanguageManager::GetCatalogName(shipped.language));

    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(LibraryFolder());
    wxTranslations catalogs;
    catalogs.SetLanguage(shipped.catalog);
    ASSERT_TRUE(catalogs.AddCatalog("jp")) << shipped.catalog;
    for (const char* english : {"Yes", "No", "Page %d of %d"}) {
        const wxString* expected = catalogs.GetTranslatedString(english, "jp");
        ASSERT_NE(expected, nullptr) << english;
        EXPECT_EQ(wxGetTranslation(english, "jp").utf8_string(), expected->utf8_string())
            << english;
    }
    // Catalogs loaded later, another program's, are in the locale's language.
    EXPECT_EQ(wxTranslations::Get()->GetBestTranslation("other").utf8_string(),
              locale.GetCanonicalName().utf8_string());
    toolkit.DeleteLocale();
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, ShippedLanguageTables, testing::ValuesIn(Languages),
                         [](const testing::TestParamInfo<ShippedLanguage>& info) {
                             return std::string(info.param.catalog);
                         });

TEST(ShippedLanguageTables, TranslateTheTextWithoutItsMnemonicAsTheTextWithIt)
{
    ASSERT_TRUE(UILanguageManager::LoadStringTable(LibraryFolder(), wxLANGUAGE_GERMAN));
    EXPECT_EQ(UILanguageManager::Localize1("Cancel"), UILanguageManager::Localize1("&Cancel"));
    EXPECT_EQ(UILanguageManager::Localize1("Preview"), wxString::FromUTF8("&Vorschau"));
    UILanguageManager::DeleteStringTable();
}

} // namespace
