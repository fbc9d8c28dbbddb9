#include "JPPictureCache.h"

#include <wx/image.h>
#include <wx/settings.h>

#include <cmath>

namespace {

// The role colours the pictures are drawn in (pictures/primitives.py) and the system colour each
// stands for. A colour not listed here is the picture's meaning and stays as drawn.
constexpr const char* InkRole = "#1b1b1b";
constexpr const char* PaperRole = "#fcfcfc";
constexpr const char* ShadeRole = "#8c8c8c";
constexpr const char* AccentRole = "#2a64b0";

std::string Hex(const wxColour& colour)
{
    return colour.GetAsString(wxC2S_HTML_SYNTAX).Lower().ToStdString();
}

wxColour Between(const wxColour& a, const wxColour& b)
{
    return wxColour((a.Red() + b.Red()) / 2, (a.Green() + b.Green()) / 2, (a.Blue() + b.Blue()) / 2);
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

std::string JPPictureCache::ThemedSvg(const char* svg)
{
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    std::string themed(svg);
    ReplaceAll(themed, InkRole, Hex(text));
    ReplaceAll(themed, PaperRole, Hex(window));
    ReplaceAll(themed, ShadeRole, Hex(Between(text, window)));
    ReplaceAll(themed, AccentRole, Hex(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
    return themed;
}

wxBitmapBundle JPPictureCache::Bundle(const SvgPicture& picture)
{
    return wxBitmapBundle::FromSVG(ThemedSvg(picture.svg).c_str(),
                                   wxSize(picture.width, picture.height));
}

const wxBitmap& JPPictureCache::Bitmap(const SvgPicture* picture, double scale)
{
    if (picture == nullptr || !(scale > 0))
        return wxNullBitmap;
    const wxSize size(static_cast<int>(std::lround(picture->width * scale)),
                      static_cast<int>(std::lround(picture->height * scale)));
    const Key key{picture->svg, size.GetWidth(), size.GetHeight()};
    auto found = m_bitmaps.find(key);
    if (found != m_bitmaps.end())
        return found->second;
    return m_bitmaps.emplace(key, m_renderer(*picture, size)).first->second;
}

wxBitmap JPPictureCache::RenderSvg(const SvgPicture& picture, const wxSize& size)
{
    const wxBitmapBundle bundle = Bundle(picture);
    if (!bundle.IsOk())
        return wxNullBitmap;
    const wxBitmap rendered = bundle.GetBitmap(size);
    if (!rendered.IsOk())
        return wxNullBitmap;
    // The window's code takes pictures with a mask, as XPM gave them: what the renderer left
    // mostly transparent is masked.
    wxImage image = rendered.ConvertToImage();
    image.ConvertAlphaToMask();
    return wxBitmap(image, -1, rendered.GetScaleFactor());
}

void JPPictureCache::SetRenderer(Renderer renderer)
{
    m_renderer = renderer;
    Clear();
}

JPPictureCache& Pictures()
{
    static JPPictureCache cache;
    return cache;
}
