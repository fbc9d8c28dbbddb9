#pragma once

#include "SvgPicture.h"

#include <wx/bitmap.h>
#include <wx/bmpbndl.h>

#include <cstddef>
#include <functional>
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
    // The same at a size in pixels, marked with the scale factor that size stands for.
    const wxBitmap& BitmapOfSize(const SvgPicture* picture, const wxSize& pixels);

    // The picture for the controls that take a bundle: its default (logical) size is the
    // picture's, and each pixel size a control asks for (2x on a 2x display) is rendered by the
    // process-wide cache, masked as Bitmap's; the empty bundle for no picture.
    static wxBitmapBundle Bundle(const SvgPicture* picture);
    // The same at a logical size of its own (a picture shown smaller than its table size).
    static wxBitmapBundle Bundle(const SvgPicture* picture, const wxSize& logical);
    // A bundle of a picture composed at run time: `compose` draws it at a scale factor, into a
    // bitmap of `logical` times that scale marked with it. Each size is composed once.
    using Composer = std::function<wxBitmap(double scale)>;
    static wxBitmapBundle Composed(const wxSize& logical, Composer compose);
    // A bundle's bitmap at `scale` times its default size, marked with that scale; the null
    // bitmap for the empty bundle.
    static wxBitmap BitmapAtScale(const wxBitmapBundle& bundle, double scale);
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

// A logical size times a scale factor, in whole pixels.
wxSize ScaledSize(const wxSize& logical, double scale);
