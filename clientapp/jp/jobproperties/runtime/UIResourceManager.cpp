#include "UIResourceManager.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>

namespace {

// Not installed on Linux: fontconfig gives the default sans-serif face.
const char* const LatinFace = "Lucida Grande";
// The faces of fonts-wqy-microhei and fonts-ipafont-gothic (scripts/packages.txt). A face that is
// not installed ("Hei", "Osaka") leaves Pango to take each character from whichever installed
// font has it, so that one Chinese word mixed a Japanese and a Chinese font.
const char* const ChineseFace = "WenQuanYi Micro Hei";
const char* const JapaneseFace = "IPAPGothic";

wxFont& UIFont()
{
    static wxFont font; // made on first use, on the GUI thread
    return font;
}

wxString WithExtension(const wxString& name, wxBitmapType type)
{
    return name + (type == wxBITMAP_TYPE_PNG ? ".png" : ".bmp");
}

// The name as it stands, else with its extension; empty when neither exists.
wxString ExistingFile(const wxString& name, wxBitmapType type)
{
    if (wxFileExists(name))
        return name;
    const wxString withExtension = WithExtension(name, type);
    return wxFileExists(withExtension) ? withExtension : wxString();
}

} // namespace

wxString UIResourceManager::m_strUIFont = LatinFace;
wxFontEncoding UIResourceManager::m_wxFontEncoding = wxFONTENCODING_DEFAULT;
wxString UIResourceManager::m_wxSearchPath;

void UIResourceManager::SetUIFont(const wxFont& font, const wxFont& windowFont)
{
    wxFont& uiFont = UIFont();
    uiFont = font;
    if (windowFont.IsOk() && windowFont.GetPointSize() < uiFont.GetPointSize())
        uiFont.SetPointSize(windowFont.GetPointSize());
}

const wxFont& UIResourceManager::GetUIFont()
{
    return UIFont();
}

void UIResourceManager::SetUIFontInfo(wxLanguage language)
{
    switch (language) {
    case wxLANGUAGE_CHINESE:
    case wxLANGUAGE_CHINESE_SIMPLIFIED:
        m_strUIFont = ChineseFace;
        m_wxFontEncoding = wxFONTENCODING_MACCHINESESIMP;
        break;
    case wxLANGUAGE_CHINESE_TRADITIONAL:
        m_strUIFont = ChineseFace;
        m_wxFontEncoding = wxFONTENCODING_MACCHINESETRAD;
        break;
    case wxLANGUAGE_JAPANESE:
        m_strUIFont = JapaneseFace;
        m_wxFontEncoding = wxFONTENCODING_MACJAPANESE;
        break;
    default:
        // A window in another language after a Chinese or Japanese one of the same process.
        m_strUIFont = LatinFace;
        m_wxFontEncoding = wxFONTENCODING_MACROMAN;
        break;
    }
}

bool UIResourceManager::IsBitmapFileAvailable(const wxString& name, wxBitmapType type)
{
    return !ExistingFile(name, type).empty();
}

wxBitmap UIResourceManager::LoadBitmapFromFile(const wxString& name, const wxString& fallback,
                                               const wxSize& size, wxBitmapType type)
{
    if (name.empty())
        return wxNullBitmap;
    wxString file = ExistingFile(name, type);
    if (file.empty()) {
        if (m_wxSearchPath.empty())
            return wxNullBitmap;
        file = ExistingFile(wxFileName(m_wxSearchPath, name).GetFullPath(), type);
        if (file.empty() && !fallback.empty())
            file = WithExtension(fallback, type);
        if (file.empty())
            return wxNullBitmap;
    }
    wxImage image;
    if (!wxFileExists(file) || !image.LoadFile(file, type))
        return wxNullBitmap;
    if (size != wxDefaultSize)
        image.Rescale(size.GetWidth(), size.GetHeight());
    return wxBitmap(image);
}
