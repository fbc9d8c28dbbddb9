/*
 * Asks GTK itself, through functions found by name in the running process, what it displays for wx
 * buttons and generic message boxes, and drives such a box from inside its modal loop.
 * RunMessageBoxForReal queues a call and answers wxID_NONE; the queued call waits on
 * IsMessageBoxShown, then hands the box to the caller's function, which has to end it. Each
 * looked-up function is kept in a local static and tested for null before it is called.
 */
#include "ShownLabels.h"

#include "EventPump.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/msgdlg.h>
// Needs its base class from <wx/msgdlg.h> first.
#include <wx/generic/msgdlgg.h>

#include <dlfcn.h>

namespace {

// GTK's functions are looked up in the process (the toolkit loaded GTK), so that the tests need
// neither GTK's headers nor its development package.
using GetUseStock = int (*)(void* button);
using GetLabel = const char* (*)(void* button);

// Answers null when no loaded library exports the name. The cast is unchecked, so Function has to
// match the C signature exactly.
template <typename Function> Function Gtk(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

// What GTK shows on the button widget, as ShownButtonText answers it.
wxString ShownText(void* widget)
{
    static const auto useStock = Gtk<GetUseStock>("gtk_button_get_use_stock");
    static const auto label = Gtk<GetLabel>("gtk_button_get_label");
    if (useStock == nullptr || label == nullptr)
        return "no GTK";
    const char* text = label(widget);
    const wxString shown = wxString::FromUTF8(text != nullptr ? text : "");
    // For a stock button GTK's label is the stock item's name, so it is passed on whole, with no
    // underscore handling.
    if (useStock(widget) != 0)
        return "stock:" + shown;
    wxString plain;
    // "_Save" becomes "Save" and "a__b" becomes "a_b"; an underscore at the very end has nothing
    // to mark and is kept.
    for (auto it = shown.begin(); it != shown.end(); ++it) {
        if (*it == '_' && it + 1 != shown.end())
            ++it; // "_x" marks x; "__" is one '_'
        plain += *it;
    }
    return plain;
}

// The ids of a message box's buttons.
const int ButtonIds[] = {wxID_OK, wxID_CANCEL, wxID_YES, wxID_NO};

const wxButton* ButtonOf(const wxGenericMessageDialog& box, int id)
{
    // Null both when the box has no window of this id and when that window is not a wxButton, so
    // callers leave such ids out of their maps.
    return dynamic_cast<const wxButton*>(box.FindWindow(id));
}

// GTK's window of the running box, or null.
void* GdkWindowOf(const wxGenericMessageDialog& box)
{
    static const auto windowOf = Gtk<void* (*)(void*)>("gtk_widget_get_window");
    static const auto isMapped = Gtk<int (*)(void*)>("gtk_widget_get_mapped");
    void* widget = box.GetHandle();
    if (windowOf == nullptr || isMapped == nullptr || widget == nullptr || isMapped(widget) == 0)
        return nullptr;
    return windowOf(widget);
}

} // namespace

wxString ShownButtonText(const wxButton& button)
{
    return ShownText(button.GetHandle());
}

std::map<int, std::string> ShownMessageBoxButtons(const wxGenericMessageDialog& box)
{
    std::map<int, std::string> shown;
    for (const int id : ButtonIds) {
        if (const wxButton* button = ButtonOf(box, id))
            shown[id] = ShownButtonText(*button).utf8_string();
    }
    return shown;
}

std::map<int, wxRect> MessageBoxButtonRects(const wxGenericMessageDialog& box)
{
    std::map<int, wxRect> areas;
    for (const int id : ButtonIds) {
        if (const wxButton* button = ButtonOf(box, id))
            areas[id] = button->GetScreenRect();
    }
    return areas;
}

bool IsMessageBoxShown(const wxGenericMessageDialog& box)
{
    static const auto isViewable = Gtk<int (*)(void*)>("gdk_window_is_viewable");
    void* window = GdkWindowOf(box);
    return window != nullptr && isViewable != nullptr && isViewable(window) != 0;
}

wxRect MessageBoxScreenRect(const wxGenericMessageDialog& box)
{
    // GDK writes through a pointer to this struct, so it has to keep the layout of GDK's own
    // rectangle: four ints in this order.
    struct GdkRectangle
    {
        int x, y, width, height;
    };
    static const auto extents = Gtk<void (*)(void*, GdkRectangle*)>("gdk_window_get_frame_extents");
    void* window = GdkWindowOf(box);
    if (window == nullptr || extents == nullptr)
        return wxRect();
    GdkRectangle area{};
    extents(window, &area);
    return wxRect(area.x, area.y, area.width, area.height);
}

void AnswerMessageBox(wxGenericMessageDialog& box, int answer)
{
    wxButton* button = dynamic_cast<wxButton*>(box.FindWindow(answer));
    if (button == nullptr) {
        ADD_FAILURE() << "the message box has no button " << answer;
        // Without this the modal loop would go on waiting for an answer that never comes, and the
        // test would hang.
        box.EndModal(wxID_CANCEL);
        return;
    }
    // The click is a made-up event handled before ProcessEvent returns; it needs no mouse and no
    // pointer position.
    wxCommandEvent click(wxEVT_BUTTON, answer);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

bool IsMessageBoxEnteredAgain(const wxGenericMessageDialog& box)
{
    return box.GetHandle() != nullptr;
}

int RunMessageBoxForReal(wxGenericMessageDialog& box,
                         std::function<void(wxGenericMessageDialog&)> look)
{
    // On the hook's second call the box already has its window; queueing again here would run
    // `look` twice.
    if (IsMessageBoxEnteredAgain(box))
        return wxID_NONE;
    // Runs inside the box's ShowModal, which owns the box until it returns.
    wxTheApp->CallAfter([&box, look = std::move(look)] {
        if (PumpUntil([&box] { return IsMessageBoxShown(box); })) {
            look(box);
            return;
        }
        ADD_FAILURE() << "GTK did not show the message box \"" << box.GetMessage() << "\"";
        AnswerMessageBox(box, wxID_CANCEL);
    });
    return wxID_NONE;
}
