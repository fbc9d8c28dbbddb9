#include "StringTables.h"

#include "UILanguageManager.h"
#include "TestPaths.h"

namespace {

wxString TableFolder(TableSource source)
{
    if (source == TableSource::Shipped)
        return DECK_BUILD_LIBRARY_DIR "/lib";
    return FixturesDir() + "/ui";
}

} // namespace

ScopedStringTable::ScopedStringTable(wxLanguage language, TableSource source)
    : m_loaded(UILanguageManager::LoadStringTable(TableFolder(source), language))
{}

ScopedStringTable::~ScopedStringTable()
{
    UILanguageManager::DeleteStringTable();
}
