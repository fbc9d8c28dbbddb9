#include "Screenshot.h"

#include "EventPump.h"

#include <wx/window.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <filesystem>
#include <memory>
#include <system_error>

namespace {

struct DisplayCloser
{
    void operator()(Display* display) const { XCloseDisplay(display); }
};
struct ImageDestroyer
{
    void operator()(XImage* image) const { XDestroyImage(image); }
};

// A colour channel of a pixel, by its mask in the X image.
unsigned char Channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    const unsigned long value = (pixel & mask) >> shift;
    const unsigned long maximum = mask >> shift;
    return static_cast<unsigned char>(value * 255 / maximum);
}

} // namespace

// Read from the X server over a connection of its own: the toolkit's screen device context
// draws on the root window, after which GTK stops showing tooltips.
wxImage CaptureScreen(const wxRect& screenArea)
{
    if (screenArea.IsEmpty())
        return wxImage();
    PumpEvents();
    std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    if (display == nullptr)
        return wxImage();
    const Window root = DefaultRootWindow(display.get());
    XWindowAttributes screen{};
    XGetWindowAttributes(display.get(), root, &screen);
    const wxRect area = screenArea.Intersect(wxRect(0, 0, screen.width, screen.height));
    if (area.IsEmpty())
        return wxImage();
    std::unique_ptr<XImage, ImageDestroyer> pixels(
        XGetImage(display.get(), root, area.x, area.y, static_cast<unsigned>(area.width),
                  static_cast<unsigned>(area.height), AllPlanes, ZPixmap));
    if (pixels == nullptr)
        return wxImage();
    wxImage picture(screenArea.GetSize());
    const wxPoint offset = area.GetPosition() - screenArea.GetPosition();
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            const unsigned long pixel = XGetPixel(pixels.get(), x, y);
            picture.SetRGB(x + offset.x, y + offset.y, Channel(pixel, pixels->red_mask),
                           Channel(pixel, pixels->green_mask), Channel(pixel, pixels->blue_mask));
        }
    }
    return picture;
}

bool WritePng(const wxRect& screenArea, const std::string& path)
{
    return WritePng(CaptureScreen(screenArea), path);
}

bool WritePng(const wxImage& picture, const std::string& path)
{
    if (!picture.IsOk())
        return false;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    return picture.SaveFile(path, wxBITMAP_TYPE_PNG);
}

bool WritePng(wxWindow& window, const std::string& path)
{
    window.Refresh();
    window.Update();
    return WritePng(window.GetScreenRect(), path);
}
