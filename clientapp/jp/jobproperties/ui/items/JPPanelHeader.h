#pragma once

#include "UIBase.h"

#include "CStdString.h"

#include <wx/bitmap.h>
#include <wx/bmpbndl.h>
#include <wx/colour.h>
#include <wx/font.h>

class CNBitmapButton;
class wxButton;

// The owner-drawn title bar above a feature panel, a collapsible sub-group or the job overview:
// a title in its own font and colour, an optional picture (stretched as background, or an icon
// before the title), an optional open/close arrow button and command buttons at the right. It
// opens and closes nothing itself: a click on the arrow, a double click or the space bar
// (without an arrow button) becomes a left-button-up mouse event, with the header as its object,
// handed to the parent, which owns the open state.
//
// The arrow and command buttons are child windows. GUI thread only.
class JPPanelHeader : public UIBase
{
public:
    // The header is at least 20 x 24 pixels and at least as large as its picture (logical).
    JPPanelHeader(wxWindow* parent, const CStdStr<wchar_t>& title, const wxBitmapBundle& picture,
                  const wxFont& font, const wxColour& colour, int style);

    // The open/close arrow button, once: down when open, else right.
    void AddArrowButton(bool open, const wxColour& colour);
    // Shows the open state: the arrow button's bitmaps, or SetArrow without a button.
    void SetArrowButton(bool open, const wxColour& colour);
    // A push button at the right end, vertically centred; the header must have a sizer.
    wxButton* AddButton(int id, const wxString& label);

    const CStdStr<wchar_t>& GetTitle() const { return m_title; }
    // The caller repaints the header.
    void SetTitle(const CStdStr<wchar_t>& title) { m_title = title; }
    CNBitmapButton* GetArrowButton() const { return m_pArrowButton; }
    // The picture at scale 1.
    const wxBitmap& GetPicture() const { return m_picture; }

    // --- Overridable ---

    // The picture stretched to `width` at its logical height, from the pixels of the display's
    // scale (marked with it).
    wxBitmap GetStretchedPicture(int width) const;

    // Draws the picture; x is where the title starts and moves past an icon.
    virtual void DrawBackground(wxDC& dc, int& x);
    virtual bool HasStatusline() const; // [false] a grey rule follows the title
    virtual void OnPaint(wxPaintEvent& event);
    virtual void OnLButtonUp(wxMouseEvent& event); // [passed on]
    virtual int GetTopBorder() const;              // [1] y of the light line under a picture
    virtual void SetArrow(bool open);              // [nothing]
    // [6 without an arrow button, else 7 pixels after the button]
    virtual int GetTitleXPos() const;
    virtual void OnSetFocus(wxFocusEvent& event);    // [nothing]
    virtual void OnEnterWindow(wxMouseEvent& event); // [nothing]
    virtual void OnLeaveWindow(wxMouseEvent& event); // [nothing]
    virtual void OnMouseMove(wxMouseEvent& event);   // [passed on]

    // --- UIBase ---

    // The arrow button toggles the parent and takes the focus; other buttons pass on.
    void OnButton(wxCommandEvent& event) override;
    void OnKillFocus(wxFocusEvent& event) override; // [nothing]
    void OnNavigationKey(wxNavigationKeyEvent& event) override;
    bool AcceptsFocus() const override { return true; }

protected:
    // Hands the parent a left-button-up event from this header and repaints.
    void ToggleParent();

    CStdStr<wchar_t> m_title;
    wxBitmapBundle m_pictures; // drawn at the display's scale: icon or stretched background
    wxBitmap m_picture;        // scale 1
    wxFont m_font;
    wxColour m_colour;
    wxColour m_bgColour; // the window's own background, the arrow button's too
    CNBitmapButton* m_pArrowButton = nullptr;

private:
    void OnDClick(wxMouseEvent& event);
    void OnKeyUp(wxKeyEvent& event);
};
