#pragma once

#include "JPGroupControls.h"

class wxFlexGridSizer;
class wxStaticBitmap;

// The about panel's page, built once on white: the logo, the version and the description
// file's name and, when the model was built for a named server, a table of the server's facts,
// a link to its web page and a hint; beside them "about.png" from the module's library folder.
// The text rules of the table are static and need no display. GUI thread only.
class JPAboutControls : public JPGroupControls
{
public:
    JPAboutControls(long session, wxWindow* parent, const KeyValue& group);
    ~JPAboutControls() override;

    void AddGroupControls() override;

    // The toolkit's "Yes" for "yes" in any case, else its "No".
    static wxString ConvertServerYesNo(const wxString& text);
    // The leading decimal number as a 32-bit strtol reads it: clamped to the 32-bit range, 0
    // without one.
    static int32_t ReadNumber(const wxString& text);
    // "<free> / <total> GB" of the two byte counts (kinds 5 and 6) shifted by 20 bits.
    static wxString GetDiskText(const wxString& free, const wxString& total);
    // "<n> MB" of the memory value shifted by 10 bits: kind 7's text when kind 16 gave a
    // non-empty text (kind 16's own when kind 7 failed, `kind7` null), else 0.
    static wxString GetMemoryText(const wxString& kind16, const wxString* kind7);

    wxStaticBitmap* GetLogo() const { return m_logo; }
    wxStaticBitmap* GetPicture() const { return m_picture; }

private:
    void CreateUIs();
    wxStaticBitmap* CreateLogoUI();
    wxStaticBitmap* CreateBitmapUI(int32_t commonBitmap);
    wxFlexGridSizer* CreateServerInfoUI();
    void AddServerRow(wxFlexGridSizer* grid, const wxString& label, const wxString& value,
                      bool bold);
    wxStaticBitmap* CreatePictureUI();

    wxStaticBitmap* m_logo = nullptr;    // child window
    wxStaticBitmap* m_picture = nullptr; // child window
};
