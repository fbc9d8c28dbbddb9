#include "KeyboardFocusPassing.h"

#include <wx/window.h>

#include <dlfcn.h>

namespace {

// GtkDirectionType
constexpr int TabForward = 0;
constexpr int TabBackward = 1;

// The GLib and GTK functions used, looked up at run time: the toolkit has loaded them, and their
// headers are not part of the build.
struct GtkFocusFunctions
{
    // g_signal_connect_data(instance, signal, handler, data, destroy notify, flags)
    unsigned long (*connect)(void*, const char*, void (*)(), void*, void*, int) = nullptr;
    void (*disconnect)(void*, unsigned long) = nullptr; // g_signal_handler_disconnect
    void (*stopEmission)(void*, const char*) = nullptr; // g_signal_stop_emission_by_name
    void* (*focusChild)(void*) = nullptr;               // gtk_container_get_focus_child
    int (*childFocus)(void*, int) = nullptr;            // gtk_widget_child_focus
    int (*hasFocus)(void*) = nullptr;                   // gtk_widget_has_focus
    void (*grabFocus)(void*) = nullptr;                 // gtk_widget_grab_focus

    bool IsComplete() const
    {
        return connect != nullptr && disconnect != nullptr && stopEmission != nullptr &&
               focusChild != nullptr && childFocus != nullptr && hasFocus != nullptr &&
               grabFocus != nullptr;
    }
};

template <typename Function> void Find(Function& function, const char* name)
{
    function = reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

const GtkFocusFunctions& Gtk()
{
    static const GtkFocusFunctions functions = [] {
        GtkFocusFunctions found;
#ifdef __WXGTK3__
        Find(found.connect, "g_signal_connect_data");
        Find(found.disconnect, "g_signal_handler_disconnect");
        Find(found.stopEmission, "g_signal_stop_emission_by_name");
        Find(found.focusChild, "gtk_container_get_focus_child");
        Find(found.childFocus, "gtk_widget_child_focus");
        Find(found.hasFocus, "gtk_widget_has_focus");
        Find(found.grabFocus, "gtk_widget_grab_focus");
#endif
        return found;
    }();
    return functions;
}

// The shown children of the container (not its dialogs) in focus order for the direction, each
// offered the move until one takes it.
bool FocusIntoChildren(const wxWindow& container, int direction)
{
    const wxWindowList& children = container.GetChildren();
    const auto offer = [direction](const wxWindow* child) {
        return child->IsShown() && !child->IsTopLevel() && child->GetHandle() != nullptr &&
               Gtk().childFocus(child->GetHandle(), direction) != 0;
    };
    if (direction == TabBackward) {
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            if (offer(*child))
                return true;
        }
        return false;
    }
    for (const wxWindow* child : children) {
        if (offer(child))
            return true;
    }
    return false;
}

// The handler of the container widget's "focus" signal, ahead of GTK's own (which takes the
// focus for a focusable container): true when the move is done.
int OnFocus(void* widget, int direction, void* data)
{
    const GtkFocusFunctions& gtk = Gtk();
    const auto& container = *static_cast<const wxWindow*>(data);
    if (void* child = gtk.focusChild(widget)) {
        if (gtk.childFocus(child, direction) != 0)
            return 1;
        if (direction == TabBackward) {
            gtk.grabFocus(widget);
            return 1;
        }
        gtk.stopEmission(widget, "focus"); // past the children: the focus leaves the container
        return 0;
    }
    const bool intoChildren =
        gtk.hasFocus(widget) != 0 ? direction == TabForward : direction == TabBackward;
    if (intoChildren && FocusIntoChildren(container, direction))
        return 1;
    return 0; // GTK's own: the container takes the focus, or lets it go when it has it
}

} // namespace

void PassKeyboardFocusToChildren(wxWindow& container)
{
    const GtkFocusFunctions& gtk = Gtk();
    void* widget = container.GetHandle();
    if (!gtk.IsComplete() || widget == nullptr)
        return;
    const unsigned long handler = gtk.connect(
        widget, "focus", reinterpret_cast<void (*)()>(&OnFocus), &container, nullptr, 0);
    // The handler reads the window: it goes before the window does.
    container.Bind(wxEVT_DESTROY, [&container, widget, handler](wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetEventObject() == &container)
            Gtk().disconnect(widget, handler);
    });
}
