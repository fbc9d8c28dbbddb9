/*
 * Drawing goes to a 24-bit bitmap through a context that DC() makes on demand and Image() drops;
 * At() and PixelsOf() both read by way of Image().
 */
#include "Canvas.h"

Canvas::Canvas(int width, int height) : m_bitmap(width, height, 24)
{
    DC().SetBackground(*wxWHITE_BRUSH);
    DC().Clear();
}

wxMemoryDC& Canvas::DC()
{
    if (m_dc == nullptr)
        m_dc = std::make_unique<wxMemoryDC>(m_bitmap);
    return *m_dc;
}

wxImage Canvas::Image()
{
    // The bitmap must be released from the context before it is converted. A reference kept from
    // an earlier DC() call dangles after this.
    m_dc.reset();
    return m_bitmap.ConvertToImage();
}

wxColour Canvas::At(int x, int y)
{
    const wxImage image = Image();
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

std::vector<wxPoint> Canvas::PixelsOf(const wxColour& colour)
{
    const wxImage image = Image();
    std::vector<wxPoint> pixels;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) == colour)
                pixels.emplace_back(x, y);
        }
    }
    return pixels;
}
