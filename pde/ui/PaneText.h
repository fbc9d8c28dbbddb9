#pragma once

#include <wx/string.h>

class Bundle;

// A text of the pane's views in the user's language: the translation of the key in the
// bundle's table ("Localizable" unless named), else the key itself.
wxString PaneText(const Bundle* bundle, const char* key, const char* table = nullptr);
