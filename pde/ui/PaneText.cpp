#include "PaneText.h"

#include "pane/PDEBundle.h"

#include <wx/window.h>

wxString PaneText(const Bundle* bundle, const char* key, const char* table)
{
    const CFString text = table != nullptr
                              ? PDEBundle::CopyLocalizedCFStringFromFile(key, table, bundle)
                              : PDEBundle::CopyLocalizedCFString(key, bundle);
    return wxString::FromUTF8(text.IsNull() ? key : text.ToUtf8().c_str());
}

void SetStandardButtonTexts(wxWindow& window)
{
    const struct
    {
        int id;
        const char* key;
    } buttons[] = {{wxID_OK, "OK"}, {wxID_CANCEL, "Cancel"}};
    for (const auto& button : buttons)
        if (wxWindow* found = window.FindWindow(button.id))
            found->SetLabel(PaneText(nullptr, button.key));
}
