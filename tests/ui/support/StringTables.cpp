#include "StringTables.h"

#include "UILanguageManager.h"
#include "TestPaths.h"

ScopedStringTable::ScopedStringTable(wxLanguage language)
    : m_loaded(UILanguageManager::LoadStringTable(FixturesDir() + "/ui", language))
{}

ScopedStringTable::~ScopedStringTable()
{
    UILanguageManager::DeleteStringTable();
}
