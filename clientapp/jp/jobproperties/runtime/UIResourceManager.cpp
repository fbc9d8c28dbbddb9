#include "UIResourceManager.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>

wxString UIResourceManager::m_strUIFont = "Lucida Grande";
wxFontEncoding UIResourceManager::m_wxFontEncoding = wxFONTENCODING_DEFAULT;
wxString UIResourceManager::m_wxSearchPath;

namespace {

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
        m_strUIFont = "Hei";
        m_wxFontEncoding = wxFONTENCODING_MACCHINESESIMP;
        break;
    case wxLANGUAGE_JAPANESE:
        m_strUIFont = "Osaka";
        m_wxFontEncoding = wxFONTENCODING_MACJAPANESE;
        break;
    default:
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
