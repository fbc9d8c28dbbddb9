#include "PageControl.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

// A JPEG file ends with its end-of-image marker; without it the decoder would fill the missing
// rows and report success.
constexpr unsigned char MarkerStart = 0xFF;
constexpr unsigned char EndOfImage = 0xD9;
// Bytes at the end of a JPEG file that may follow the marker (some writers pad).
constexpr std::streamoff JpegTailBytes = 32;

bool EndsWithEndOfImage(const wxString& path)
{
    std::ifstream file(path.fn_str(), std::ios::binary | std::ios::ate);
    const std::streamoff length = file ? static_cast<std::streamoff>(file.tellg()) : 0;
    if (length < 2)
        return false;
    const std::streamoff tail = std::min(length, JpegTailBytes);
    file.seekg(length - tail);
    std::vector<unsigned char> bytes(static_cast<size_t>(tail));
    file.read(reinterpret_cast<char*>(bytes.data()), tail);
    for (size_t i = bytes.size() - 1; file && i > 0; --i) {
        if (bytes[i - 1] == MarkerStart && bytes[i] == EndOfImage)
            return true;
    }
    return false;
}

// The decoded image is at least that large, or as large as the file's.
bool IsLargeEnough(const wxImage& image, const wxSize& atLeast)
{
    const bool whole = image.GetWidth() == image.GetOptionInt(wxIMAGE_OPTION_ORIGINAL_WIDTH) &&
                       image.GetHeight() == image.GetOptionInt(wxIMAGE_OPTION_ORIGINAL_HEIGHT);
    return whole || (image.GetWidth() >= atLeast.x && image.GetHeight() >= atLeast.y);
}

wxImage Decoded(const wxString& path, wxBitmapType type, const wxSize& atMost)
{
    wxImage image;
    if (atMost.IsFullySpecified()) {
        image.SetOption(wxIMAGE_OPTION_MAX_WIDTH, atMost.x);
        image.SetOption(wxIMAGE_OPTION_MAX_HEIGHT, atMost.y);
    }
    if (!image.LoadFile(path, type) || !image.IsOk())
        return wxImage();
    return image;
}

// The image in the file, or the null image when the file is missing, empty, cut short or does
// not decode. Page files come from outside: the toolkit's error messages stay silent. With
// `atLeast` a JPEG is decoded at the smallest of its reduced scales (halving steps) that is not
// smaller: the decoder takes the largest scale that fits the limits, first twice that size less
// one, then one step up while the result is smaller in either direction.
wxImage LoadPageImage(const wxString& path, wxBitmapType type, const wxSize& atLeast = wxDefaultSize)
{
    wxLogNull silent;
    if (!wxFileName::FileExists(path) || wxFileName::GetSize(path) == 0)
        return wxImage();
    if (type != wxBITMAP_TYPE_JPEG)
        return Decoded(path, type, wxDefaultSize);
    if (!EndsWithEndOfImage(path))
        return wxImage();
    if (!atLeast.IsFullySpecified())
        return Decoded(path, type, wxDefaultSize);
    wxSize atMost(2 * atLeast.x - 1, 2 * atLeast.y - 1);
    wxSize previous(0, 0);
    for (;;) {
        const wxImage reduced = Decoded(path, type, atMost);
        if (!reduced.IsOk() || IsLargeEnough(reduced, atLeast) || reduced.GetSize() == previous)
            return reduced;
        previous = reduced.GetSize();
        atMost = wxSize(2 * previous.x + 1, 2 * previous.y + 1); // one step up
    }
}

wxImage Turned(const wxImage& image, int angle)
{
    switch (angle) {
    case 90:
        return image.Rotate90(/*clockwise=*/true);
    case 180:
        return image.Rotate180();
    case 270:
        return image.Rotate90(/*clockwise=*/false);
    default:
        return image;
    }
}

} // namespace

wxBitmapType PageControl::GetImageType(const wxString& path)
{
    const wxString extension = wxFileName(path).GetExt().Upper();
    if (extension == "PNG")
        return wxBITMAP_TYPE_PNG;
    if (extension == "BMP")
        return wxBITMAP_TYPE_BMP;
    if (extension == "JPG" || extension == "JPEG")
        return wxBITMAP_TYPE_JPEG;
    return wxBITMAP_TYPE_INVALID;
}

bool PageControl::SaveRotatedBitmap(const wxString& path, wxBitmapType type, int angle)
{
    const wxImage image = LoadPageImage(path, type);
    if (!image.IsOk())
        return false;
    wxLogNull silent;
    const wxString written = path + ".turning";
    if (!Turned(image, angle).SaveFile(written, type)) {
        wxRemoveFile(written);
        return false;
    }
    return wxRenameFile(written, path, /*overwrite=*/true);
}

wxImage PageControl::GetBitmap(int index, SizeInfo& size, const wxSize& atLeast)
{
    if (!IsIndex(index))
        return wxImage();
    PageInfo& page = *m_vPages[static_cast<size_t>(index)];
    const PageSource source = page.GetSource();
    const wxString path(source.GetSource());
    if (path.empty())
        return wxImage();
    const wxBitmapType type = GetImageType(path);
    if (type == wxBITMAP_TYPE_INVALID)
        return wxImage();
    const int quarterTurns = ((source.GetFlags() % 4) + 4) % 4;
    if (quarterTurns != 0 && SaveRotatedBitmap(path, type, quarterTurns * 90))
        page.ClearRotation(source.GetSource());
    const wxImage image = LoadPageImage(path, type, atLeast);
    size = page.GetDiffPageSize();
    return image;
}
