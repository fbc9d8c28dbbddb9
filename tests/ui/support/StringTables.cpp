/*
 * Loads the module's string tables for tests and reads the translations straight from the .po
 * catalogs, so that the two can be compared with what the interface shows. ShippedCatalog turns a
 * language into a catalog name, and ShippedTranslations parses the catalog of that name line by
 * line.
 */
#include "StringTables.h"

#include "UILanguageManager.h"
#include "TestPaths.h"

#include <wx/filefn.h>

#include <fstream>

namespace {

wxString TableFolder(TableSource source)
{
    if (source == TableSource::Shipped)
        return DECK_BUILD_LIBRARY_DIR "/lib";
    return FixturesDir() + "/ui";
}

std::string CatalogPath(const std::string& catalog)
{
    return FixturesDir() + "/../../po/" + catalog + ".po";
}

} // namespace

ScopedStringTable::ScopedStringTable(wxLanguage language, TableSource source)
    : m_loaded(UILanguageManager::LoadStringTable(TableFolder(source), language))
{}

ScopedStringTable::~ScopedStringTable()
{
    // Runs even if loading failed, as m_loaded is not consulted.
    UILanguageManager::DeleteStringTable();
}

std::string ShippedCatalog(wxLanguage language)
{
    // The catalogs are named by language ("de.po"), or by language and country where one
    // language has two ("zh_CN.po", "pt_BR.po").
    const std::string canonical = wxLocale::GetLanguageCanonicalName(language).ToStdString();
    if (wxFileExists(CatalogPath(canonical)))
        return canonical;
    // With no "de_DE.po" present, "de_DE" is cut to "de"; a name without an underscore stays
    // whole, because substr then runs to the end.
    const std::string bare = canonical.substr(0, canonical.find('_'));
    return wxFileExists(CatalogPath(bare)) ? bare : std::string();
}

std::vector<wxString> ShippedTranslations(const std::string& catalog)
{
    std::vector<wxString> translations;
    if (catalog.empty())
        return translations;
    // An entry's msgid and msgstr, each a quoted string and the quoted strings of the lines
    // that follow it.
    std::string msgid;
    std::string msgstr;
    std::string* field = nullptr;
    // Keeps the finished entry only if it has both texts, so untranslated ones are left out, then
    // resets the state for the next.
    const auto entryEnds = [&] {
        if (!msgid.empty() && !msgstr.empty()) // the header's msgid is empty
            translations.push_back(wxString::FromUTF8(msgstr));
        msgid.clear();
        msgstr.clear();
        field = nullptr;
    };
    std::ifstream po(CatalogPath(catalog));
    for (std::string line; std::getline(po, line);) {
        if (line.rfind("msgid ", 0) == 0) {
            entryEnds();
            field = &msgid;
        } else if (line.rfind("msgstr ", 0) == 0) {
            field = &msgstr;
        } else if (line.empty() || line[0] != '"') {
            continue;
        }
        if (field == nullptr)
            continue;
        // Keyword lines and continuation lines are read alike, from their first quote to just
        // before the line's last character, the closing quote.
        const std::size_t open = line.find('"');
        for (std::size_t i = open + 1; i + 1 < line.size(); ++i) {
            // A backslash followed by n gives a line break, and any other escaped character stands
            // for itself. The bound keeps the closing quote from being taken as the escaped
            // character.
            if (line[i] == '\\' && i + 2 < line.size()) {
                ++i;
                *field += line[i] == 'n' ? '\n' : line[i];
            } else {
                *field += line[i];
            }
        }
    }
    // No further msgid follows the last entry to close it.
    entryEnds();
    return translations;
}
