#pragma once

#include <wx/intl.h>

// The module's string table of a language, loaded from tests/fixtures/ui for the life of the
// object (UILanguageManager is process-wide): "qnlangge.lan" (German) translates the framework's
// texts; "qnlangfr.lan" (French) holds a broken translation with format directives of its own.
class ScopedStringTable
{
public:
    explicit ScopedStringTable(wxLanguage language);
    ~ScopedStringTable();

    ScopedStringTable(const ScopedStringTable&) = delete;
    ScopedStringTable& operator=(const ScopedStringTable&) = delete;

    bool IsLoaded() const { return m_loaded; }

private:
    bool m_loaded = false;
};
