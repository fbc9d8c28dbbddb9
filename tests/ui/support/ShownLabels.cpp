#include "ShownLabels.h"

#include <dlfcn.h>

namespace {

// The two GTK functions, looked up in the process (the toolkit loaded GTK), so that the tests
// need neither GTK's headers nor its development package.
using GetUseStock = int (*)(void* button);
using GetLabel = const char* (*)(void* button);

template <typename Function> Function Gtk(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

} // namespace

wxString ShownButtonText(const wxButton& button)
{
    static const auto useStock = Gtk<GetUseStock>("gtk_button_get_use_stock");
    static const auto label = Gtk<GetLabel>("gtk_button_get_label");
    if (useStock == nullptr || label == nullptr)
        return "no GTK";
    void* widget = button.GetHandle();
    const char* text = label(widget);
    const wxString shown = wxString::FromUTF8(text != nullptr ? text : "");
    if (useStock(widget) != 0)
        return "stock:" + shown;
    wxString plain;
    for (auto it = shown.begin(); it != shown.end(); ++it) {
        if (*it == '_' && it + 1 != shown.end())
            ++it; // "_x" marks x; "__" is one '_'
        plain += *it;
    }
    return plain;
}
