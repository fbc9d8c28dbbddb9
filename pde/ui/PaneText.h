#pragma once

#include <wx/string.h>

class Bundle;
class wxWindow;

// A text of the pane's views in the user's language: the translation of the key in the
// bundle's table ("Localizable" unless named), else the key itself.
wxString PaneText(const Bundle* bundle, const char* key, const char* table = nullptr);

// Labels the window's OK and Cancel buttons from the bundle's table, in the pane's language
// rather than the toolkit's.
void SetStandardButtonTexts(wxWindow& window);
