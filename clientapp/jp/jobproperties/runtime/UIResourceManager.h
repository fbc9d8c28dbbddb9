#pragma once

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/intl.h>
#include <wx/string.h>

// What every UI session of the process shares: the UI font the owner-drawn controls draw with,
// the face name and encoding of every font the controls create, and the loading of bitmap
// files. GUI thread only.
class UIResourceManager
{
public:
    virtual ~UIResourceManager() = default;

    // The font becomes the UI font, no larger than the window's own font.
    static void SetUIFont(const wxFont& font, const wxFont& windowFont);
    static const wxFont& GetUIFont();
    // The face name and encoding of new fonts for the UI language: for simplified and
    // traditional Chinese and for Japanese an installed face that draws the whole of the
    // language's catalog, Latin letters too (each with its Mac encoding); "Lucida Grande" and Mac
    // Roman for every other language.
    static void SetUIFontInfo(wxLanguage language);
    static const wxString& GetUIFontName() { return m_strUIFont; }
    static wxFontEncoding GetUIFontEncoding() { return m_wxFontEncoding; }

    // A file of that name exists, or one with ".png" (PNG) or ".bmp" (other types) appended.
    static bool IsBitmapFileAvailable(const wxString& name, wxBitmapType type);
    // The file, else the name in the search folder, else the fallback name with its extension;
    // scaled to `size` unless that is wxDefaultSize. A null bitmap when nothing loads.
    static wxBitmap LoadBitmapFromFile(const wxString& name, const wxString& fallback,
                                       const wxSize& size, wxBitmapType type);
    static void SetSearchPath(const wxString& folder) { m_wxSearchPath = folder; }

    static wxString m_strUIFont;
    static wxFontEncoding m_wxFontEncoding;
    static wxString m_wxSearchPath;
};
