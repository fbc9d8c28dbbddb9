#include "StringTables.h"

#include "UILanguageManager.h"

ScopedStringTable::ScopedStringTable(wxLanguage language)
    : m_loaded(UILanguageManager::LoadStringTable(DECK_FIXTURES "/ui", language))
{}

ScopedStringTable::~ScopedStringTable()
{
    UILanguageManager::DeleteStringTable();
}
