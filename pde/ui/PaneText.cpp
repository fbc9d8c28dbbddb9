/*
 * Fetches translated texts for the pane's views and puts them on the standard buttons.
 */
#include "PaneText.h"

#include "support/PDEBundle.h"

#include <wx/window.h>

wxString PaneText(const Bundle* bundle, const char* key, const char* table)
{
    return wxString::FromUTF8(PDEBundle::LocalizedUtf8(key, table, bundle, key));
}

void SetStandardButtonTexts(wxWindow& window)
{
    const struct
    {
        int id;
        const char* key;
    } buttons[] = {{wxID_OK, "OK"}, {wxID_CANCEL, "Cancel"}};
    // A window may lack either button; the missing one is skipped.
    for (const auto& button : buttons)
        if (wxWindow* found = window.FindWindow(button.id))
            found->SetLabel(PaneText(nullptr, button.key));
}
