/*
 * Saves a rectangle of the screen, or the one a window occupies, as a PNG; the pixels come from
 * the screen itself, so whatever covers the area is in the picture.
 */
#include "Screenshot.h"

#include "EventPump.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/window.h>

#include <filesystem>
#include <system_error>

bool WritePng(const wxRect& screenArea, const std::string& path)
{
    if (screenArea.IsEmpty())
        return false;
    PumpEvents();
    wxBitmap picture(screenArea.GetSize());
    {
        // The inner scope ends the context, which releases the bitmap before it is converted
        // below.
        wxMemoryDC target(picture);
        wxScreenDC screen;
        if (!target.Blit(0, 0, screenArea.width, screenArea.height, &screen, screenArea.x,
                         screenArea.y))
            return false;
    }
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    return picture.ConvertToImage().SaveFile(path, wxBITMAP_TYPE_PNG);
}

bool WritePng(wxWindow& window, const std::string& path)
{
    // Refresh only marks the window for repainting; Update paints it before the copy.
    window.Refresh();
    window.Update();
    return WritePng(window.GetScreenRect(), path);
}
