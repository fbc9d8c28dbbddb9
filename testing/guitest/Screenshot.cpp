/*
 * Reads a rectangle of the X root window into a wxImage and saves images as PNG files. The window
 * form of WritePng repaints the window and passes its rectangle to the rectangle form, which
 * captures it and hands the image to the image form, where the file is written. An empty image
 * stands for a failed capture and becomes false there. Channel turns raw pixel values into 8-bit
 * colour on the way.
 */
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

// A colour channel of the pixels of an X image, by its mask: where it lies and how far it goes.
class Channel
{
public:
    // A mask of 0xF800 gives shift 11 and maximum 31, so a field of 16 becomes 16 * 255 / 31 = 131
    // and a full field 255. A zero mask returns early, since the shift loop would find no set bit
    // to stop at; the channel then yields 0.
    explicit Channel(unsigned long mask) : m_mask(mask)
    {
        if (mask == 0)
            return;
        while (((mask >> m_shift) & 1) == 0)
            ++m_shift;
        m_maximum = mask >> m_shift;
    }
    unsigned char operator()(unsigned long pixel) const
    {
        if (m_maximum == 0)
            return 0;
        return static_cast<unsigned char>(((pixel & m_mask) >> m_shift) * 255 / m_maximum);
    }

private:
    unsigned long m_mask;
    int m_shift = 0;
    unsigned long m_maximum = 0;
};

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
    // The picture keeps the requested size and starts black, so parts of the area that lie off the
    // screen stay black. With screenArea at x = -10 the offset is 10, and each row is written from
    // its byte 30 on.
    wxImage picture(screenArea.GetSize());
    const wxPoint offset = area.GetPosition() - screenArea.GetPosition();
    const Channel red(pixels->red_mask), green(pixels->green_mask), blue(pixels->blue_mask);
    unsigned char* data = picture.GetData();
    for (int y = 0; y < area.height; ++y) {
        unsigned char* out = data + 3 * ((y + offset.y) * picture.GetWidth() + offset.x);
        for (int x = 0; x < area.width; ++x, out += 3) {
            const unsigned long pixel = XGetPixel(pixels.get(), x, y);
            out[0] = red(pixel);
            out[1] = green(pixel);
            out[2] = blue(pixel);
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
    // An error is not reported here: without the folder, SaveFile fails and returns false.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    return picture.SaveFile(path, wxBITMAP_TYPE_PNG);
}

bool WritePng(wxWindow& window, const std::string& path)
{
    window.Refresh();
    window.Update();
    return WritePng(window.GetScreenRect(), path);
}
