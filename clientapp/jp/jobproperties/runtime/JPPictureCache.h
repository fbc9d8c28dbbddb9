#pragma once

#include "SvgPicture.h"

#include <wx/bitmap.h>
#include <wx/bmpbndl.h>

#include <cstddef>
#include <map>
#include <string>
#include <tuple>

// Renders the built-in SVG pictures into toolkit bitmaps with the toolkit's own SVG renderer and
// keeps each picture once per pixel size. Symbol colours follow the theme: the pictures are drawn
// in role colours, which are swapped for the system colours before rendering. GUI thread only.
class JPPictureCache
{
public:
    // The picture rendered at `scale` times its size (marked with that scale factor), masked where
    // it is transparent; the null bitmap for no picture or for text the renderer cannot read.
    const wxBitmap& Bitmap(const SvgPicture* picture, double scale = 1.0);
    // The picture at every size, for the controls that pick the size for their display.
    static wxBitmapBundle Bundle(const SvgPicture& picture);
    // The SVG text of a picture in the current theme's colours.
    static std::string ThemedSvg(const char* svg);

    // Makes the bitmap of a picture at a size in pixels: RenderSvg, or a stand-in a benchmark
    // compares it with.
    using Renderer = wxBitmap (*)(const SvgPicture& picture, const wxSize& size);
    static wxBitmap RenderSvg(const SvgPicture& picture, const wxSize& size);
    // Renders with `renderer` from now on and drops the bitmaps made so far.
    void SetRenderer(Renderer renderer);

    // Drops the bitmaps made so far, so the next ones take the theme's colours again.
    void Clear() { m_bitmaps.clear(); }
    std::size_t Count() const { return m_bitmaps.size(); }

private:
    using Key = std::tuple<const char*, int, int>; // the picture's text, width and height
    std::map<Key, wxBitmap> m_bitmaps;
    Renderer m_renderer = RenderSvg;
};

// The process-wide cache.
JPPictureCache& Pictures();
