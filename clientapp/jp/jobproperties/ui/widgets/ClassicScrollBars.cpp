/*
 * Looks up GTK's overlay switch by name and turns it off on the window's native widget.
 */
#include "ClassicScrollBars.h"

#include <wx/window.h>

#include <dlfcn.h>

namespace {

// gtk_scrolled_window_set_overlay_scrolling(GtkScrolledWindow*, gboolean)
using SetOverlayScrolling = void (*)(void* scrolledWindow, int overlay);

SetOverlayScrolling FindSetOverlayScrolling()
{
#ifdef __WXGTK3__
    return reinterpret_cast<SetOverlayScrolling>(
        dlsym(RTLD_DEFAULT, "gtk_scrolled_window_set_overlay_scrolling"));
#else
    return nullptr;
#endif
}

} // namespace

void ShowClassicScrollBars(wxWindow& window)
{
    static const SetOverlayScrolling setOverlayScrolling = FindSetOverlayScrolling();
    // Both cases leave the window as it is. A window has no handle before it is created, so call
    // this afterwards.
    if (setOverlayScrolling == nullptr || window.GetHandle() == nullptr)
        return;
    setOverlayScrolling(window.GetHandle(), /*overlay=*/0);
}
