#pragma once

#include <wx/intl.h>
#include <wx/string.h>

#include <array>
#include <string>
#include <vector>

// Where a test's string table comes from.
enum class TableSource
{
    Fixtures, // tests/fixtures/ui: hand-written tables for the framework's own tests
    Shipped,  // the tables the build makes from po/ (the build tree's library folder)
};

// The module's string table of a language, loaded for the life of the object
// (UILanguageManager is process-wide). Of the fixtures, "qnlangge.lan" (German) translates the
// framework's texts; "qnlangfr.lan" (French) holds a broken translation with format directives
// of its own.
class ScopedStringTable
{
public:
    explicit ScopedStringTable(wxLanguage language, TableSource source = TableSource::Fixtures);
    ~ScopedStringTable();

    ScopedStringTable(const ScopedStringTable&) = delete;
    ScopedStringTable& operator=(const ScopedStringTable&) = delete;

    bool IsLoaded() const { return m_loaded; }

private:
    bool m_loaded = false;
};

// The languages whose shipped tables the window screenshots show: longer words (German,
// French), CJK (Japanese) and Cyrillic (Russian).
struct ScreenshotLanguage
{
    wxLanguage language;
    const char* name; // for the screenshot's file name
};

constexpr std::array<ScreenshotLanguage, 4> ScreenshotLanguages = {{
    {wxLANGUAGE_GERMAN, "german"},
    {wxLANGUAGE_FRENCH, "french"},
    {wxLANGUAGE_JAPANESE, "japanese"},
    {wxLANGUAGE_RUSSIAN, "russian"},
}};

// The languages whose pictures the tests save for people to look at: English, long words (German,
// French, Spanish), Cyrillic (Russian) and the CJK scripts (Japanese, simplified Chinese).
constexpr std::array<wxLanguage, 7> PicturedLanguages = {
    wxLANGUAGE_ENGLISH,           wxLANGUAGE_GERMAN,  wxLANGUAGE_FRENCH,
    wxLANGUAGE_SPANISH,           wxLANGUAGE_RUSSIAN, wxLANGUAGE_JAPANESE,
    wxLANGUAGE_CHINESE_SIMPLIFIED};

inline bool IsPictured(wxLanguage language)
{
    for (const wxLanguage pictured : PicturedLanguages) {
        if (pictured == language)
            return true;
    }
    return false;
}

// The languages of the module's tables (po/), and English, whose table is the texts themselves.
constexpr std::array<ScreenshotLanguage, 15> ShippedLanguages = {{
    {wxLANGUAGE_ENGLISH, "english"},
    {wxLANGUAGE_CHINESE_SIMPLIFIED, "chinese-simplified"},
    {wxLANGUAGE_CHINESE_TRADITIONAL, "chinese-traditional"},
    {wxLANGUAGE_DANISH, "danish"},
    {wxLANGUAGE_DUTCH, "dutch"},
    {wxLANGUAGE_FINNISH, "finnish"},
    {wxLANGUAGE_FRENCH, "french"},
    {wxLANGUAGE_GERMAN, "german"},
    {wxLANGUAGE_ITALIAN, "italian"},
    {wxLANGUAGE_JAPANESE, "japanese"},
    {wxLANGUAGE_NORWEGIAN_BOKMAL, "norwegian"},
    {wxLANGUAGE_PORTUGUESE_BRAZILIAN, "portuguese"},
    {wxLANGUAGE_RUSSIAN, "russian"},
    {wxLANGUAGE_SPANISH, "spanish"},
    {wxLANGUAGE_SWEDISH, "swedish"},
}};

// The folder name of a shipped language's catalog, po/<name>.po ("de", "zh_CN", "pt_BR"); empty
// for English, whose texts are their own translations.
std::string ShippedCatalog(wxLanguage language);

// The translations of a shipped catalog as it writes them: line breaks and quotes unescaped,
// mnemonic marks kept; none for an empty name.
std::vector<wxString> ShippedTranslations(const std::string& catalog);
