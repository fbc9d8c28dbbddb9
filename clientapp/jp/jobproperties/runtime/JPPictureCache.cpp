/*
 * Turns SVG text into masked bitmaps in the theme's colours and keeps them by text and pixel size.
 * A picture bundle given to a control calls back into Pictures() for the pixel size it needs,
 * which leads to BitmapOfSize and, on a miss, to the current renderer. Composed bundles bypass
 * that shared map and hold bitmaps of their own, which Clear does not reach. Colours are fixed
 * when a bitmap is rendered, so after a theme change Clear has to run before bitmaps are asked for
 * again.
 */
#include "JPPictureCache.h"

#include <wx/image.h>
#include <wx/settings.h>

#include <cmath>
#include <utility>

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
    // Black text on a white window gives (0 + 255) / 2 = 127 in each channel, a middle grey.
    return wxColour((a.Red() + b.Red()) / 2, (a.Green() + b.Green()) / 2,
                    (a.Blue() + b.Blue()) / 2);
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // The search resumes behind the inserted text, so a replacement is not scanned again and the
    // loop ends even when both strings are equal.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// A built-in picture at any size, rendered through the process-wide cache.
class PictureBundleImpl : public wxBitmapBundleImpl
{
public:
    PictureBundleImpl(const SvgPicture& picture, const wxSize& logical)
        : m_picture(picture), m_logical(logical)
    {}

    wxSize GetDefaultSize() const override { return m_logical; }
    wxSize GetPreferredBitmapSizeAtScale(double scale) const override
    {
        return ScaledSize(m_logical, scale);
    }
    wxBitmap GetBitmap(const wxSize& size) override
    {
        wxBitmap bitmap = Pictures().BitmapOfSize(&m_picture, size);
        // Marked for the logical size it is shown at, which may differ from the table's.
        const double scale = double(size.GetHeight()) / m_logical.GetHeight();
        // A 32 x 32 picture in a 16 x 16 bundle, asked for at 32 pixels, comes from the cache
        // marked 1.0 and leaves here marked 32 / 16 = 2.0. The division relies on Bundle having
        // refused a logical height of zero.
        if (bitmap.IsOk() && bitmap.GetScaleFactor() != scale)
            bitmap.SetScaleFactor(scale);
        return bitmap;
    }

private:
    const SvgPicture& m_picture; // static
    wxSize m_logical;
};

// A composed picture, kept once per pixel size.
class ComposedBundleImpl : public wxBitmapBundleImpl
{
public:
    ComposedBundleImpl(const wxSize& logical, JPPictureCache::Composer compose)
        : m_logical(logical), m_compose(std::move(compose))
    {}

    wxSize GetDefaultSize() const override { return m_logical; }
    wxSize GetPreferredBitmapSizeAtScale(double scale) const override
    {
        return ScaledSize(m_logical, scale);
    }
    wxBitmap GetBitmap(const wxSize& size) override
    {
        const auto key = std::make_pair(size.GetWidth(), size.GetHeight());
        auto found = m_bitmaps.find(key);
        if (found == m_bitmaps.end()) {
            const double scale =
                m_logical.GetHeight() > 0 ? double(size.GetHeight()) / m_logical.GetHeight() : 1.0;
            // A size is composed on its first request only; a null bitmap from the composer is
            // kept as well.
            found = m_bitmaps.emplace(key, m_compose(scale)).first;
        }
        return found->second;
    }

private:
    wxSize m_logical;
    JPPictureCache::Composer m_compose;
    std::map<std::pair<int, int>, wxBitmap> m_bitmaps;
};

} // namespace

wxSize ScaledSize(const wxSize& logical, double scale)
{
    // Rounds to the nearest pixel: 17 at scale 1.5 is 25.5 and becomes 26, where a plain cast
    // would give 25.
    return wxSize(static_cast<int>(std::lround(logical.GetWidth() * scale)),
                  static_cast<int>(std::lround(logical.GetHeight() * scale)));
}

// Works on a copy by plain text replacement, so a picture must spell a role colour exactly as the
// constants do; "#1B1B1B" would stay as drawn.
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

wxBitmapBundle JPPictureCache::Bundle(const SvgPicture* picture)
{
    if (picture == nullptr)
        return wxBitmapBundle();
    return Bundle(picture, wxSize(picture->width, picture->height));
}

wxBitmapBundle JPPictureCache::Bundle(const SvgPicture* picture, const wxSize& logical)
{
    if (picture == nullptr || logical.GetWidth() <= 0 || logical.GetHeight() <= 0)
        return wxBitmapBundle();
    return wxBitmapBundle::FromImpl(new PictureBundleImpl(*picture, logical));
}

wxBitmapBundle JPPictureCache::Composed(const wxSize& logical, Composer compose)
{
    if (logical.GetWidth() <= 0 || logical.GetHeight() <= 0)
        return wxBitmapBundle();
    return wxBitmapBundle::FromImpl(new ComposedBundleImpl(logical, std::move(compose)));
}

wxBitmap JPPictureCache::BitmapAtScale(const wxBitmapBundle& bundle, double scale)
{
    if (!bundle.IsOk())
        return wxNullBitmap;
    const wxBitmap bitmap = bundle.GetBitmap(ScaledSize(bundle.GetDefaultSize(), scale));
    if (!bitmap.IsOk() || bitmap.GetScaleFactor() == scale)
        return bitmap;
    // A bundle of one bitmap hands out a plain resized copy.
    return wxBitmap(bitmap.ConvertToImage(), -1, scale);
}

const wxBitmap& JPPictureCache::Bitmap(const SvgPicture* picture, double scale)
{
    // Written as a negation so that a NaN scale is turned away too.
    if (picture == nullptr || !(scale > 0))
        return wxNullBitmap;
    return BitmapOfSize(picture, ScaledSize(wxSize(picture->width, picture->height), scale));
}

const wxBitmap& JPPictureCache::BitmapOfSize(const SvgPicture* picture, const wxSize& size)
{
    if (picture == nullptr || size.GetWidth() <= 0 || size.GetHeight() <= 0)
        return wxNullBitmap;
    // The key holds the address of the text, not its content, so the text must stay in place as
    // long as its bitmaps are kept.
    const Key key{picture->svg, size.GetWidth(), size.GetHeight()};
    auto found = m_bitmaps.find(key);
    if (found != m_bitmaps.end())
        return found->second;
    // A failed render is stored as a null bitmap and not tried again until Clear. The returned
    // reference survives later insertions, since std::map does not move its entries, but Clear and
    // SetRenderer end it.
    return m_bitmaps.emplace(key, m_renderer(*picture, size)).first->second;
}

wxBitmap JPPictureCache::RenderSvg(const SvgPicture& picture, const wxSize& size)
{
    // Rendered from the picture's own size, so the bitmap is marked with the scale it stands for.
    const wxBitmapBundle bundle = wxBitmapBundle::FromSVG(ThemedSvg(picture.svg).c_str(),
                                                          wxSize(picture.width, picture.height));
    if (!bundle.IsOk())
        return wxNullBitmap;
    const wxBitmap rendered = bundle.GetBitmap(size);
    if (!rendered.IsOk())
        return wxNullBitmap;
    // The window's code takes pictures with a mask, as XPM gave them: what the renderer left
    // mostly transparent is masked.
    wxImage image = rendered.ConvertToImage();
    // With the default threshold, pixels with alpha below 128 become masked and the others fully
    // opaque.
    image.ConvertAlphaToMask();
    // The scale factor is passed on by hand because a wxImage carries none.
    return wxBitmap(image, -1, rendered.GetScaleFactor());
}

void JPPictureCache::SetRenderer(Renderer renderer)
{
    m_renderer = renderer;
    // Bitmaps of the previous renderer would otherwise still be found under the same keys.
    Clear();
}

JPPictureCache& Pictures()
{
    static JPPictureCache cache;
    return cache;
}
