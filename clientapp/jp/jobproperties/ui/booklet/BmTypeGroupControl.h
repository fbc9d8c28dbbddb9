#pragma once

#include "BmGroupControlBase.h"

#include <wx/bmpbndl.h>

#include <vector>

class CNBitmapButton;
class wxCommandEvent;
class wxMemoryDC;

// The booklet maker wizard's type page: a grid of captioned picture buttons, one row per booklet
// type ("Saddle", "Nested Saddle", "Perfect"), one column per binding (left, top, right). A click
// writes the cell's option key through the wizard's type control; the button of the current
// setting shows its selected picture. The buttons are child windows; the page keeps only the
// list, one entry per grid cell in row-major order, null for an empty cell. GUI thread only.
class BmTypeGroupControl : public BmGroupControlBase
{
public:
    BmTypeGroupControl(long session, wxWindow* parent, const CStdStr<wchar_t>& subtitle);

    // The cell of the current setting ("Perfect With Cover" shows as "Perfect"); -1 when the
    // page holds no items.
    virtual int GetUISelection();
    // Writes the cell's option key through the type control; false for -1, a cell without a key,
    // or a refused or cancelled write.
    virtual bool SetUISelection(int index);

    wxSizer* CreateButtons(const std::vector<CStdStr<wchar_t>>& types,
                           const std::vector<CStdStr<wchar_t>>& bindings);
    // The caption of a type's picture: the type's name and, when there is one, its binding
    // edge's (English names), translated as one phrase.
    static wxString Caption(const CStdStr<wchar_t>& type, const CStdStr<wchar_t>& binding);
    // picture: 2 x cell (the pictures' index from the first type picture).
    CNBitmapButton* CreateBitmapButton(int picture, const CStdStr<wchar_t>& type,
                                       const CStdStr<wchar_t>& binding);
    // The most lines a caption takes (the longest caption of the shipped languages needs them);
    // the caption's band below the picture is this many lines high.
    static constexpr int CaptionLines = 3;
    // The band at the bottom of a type picture that its drawing leaves free for the caption.
    static constexpr int PictureCaptionBandPx = 24;

    // The booklet picture picture + 4 on a canvas 5 pixels larger; with a caption the canvas
    // goes on below the picture's own caption band for CaptionLines lines, the caption broken
    // between its words into lines there, and the selected picture (odd `picture`) drawn as the
    // normal one framed round picture and caption. Drawn in logical units onto pixels of
    // `scale`, with the picture at that scale.
    wxBitmap GetBitmap(int picture, CNBitmapButton* button, const wxString& caption,
                       bool underlined, double scale = 1.0);
    // The same composed once per display scale.
    wxBitmapBundle GetBundle(int picture, const wxString& caption, bool underlined);
    wxBitmap DrawBitmapAndTextForMac(const wxBitmap& source, wxMemoryDC& dc,
                                     const wxString& caption, bool underlined);
    wxBitmap DrawTypeBitmap(const wxBitmap& source, wxMemoryDC& dc, int extra);
    // The lines of the caption as the canvas of that width shows them.
    std::vector<wxString> GetCaptionLines(const wxString& caption, int canvasWidth) const;
    // Where the caption's first line starts on the canvas of a picture of that height.
    static int GetCaptionTop(int pictureHeight);
    // The canvas of a picture of that size, with or without a caption.
    wxSize GetCanvasSize(const wxSize& picture, bool captioned) const;
    static int GetLineCount(const wxString& text);
    int GetBitmapButtonIndex(const wxObject* button) const;
    void SelectBitmapButton(int index);
    const std::vector<CNBitmapButton*>& GetButtons() const { return m_buttons; }

    // --- BmGroupControlBase ---

    void CreateUIs(long session) override;
    // Only the selected look: the type page has no controls of its own.
    void UpdateUIs() override;

protected:
    void OnButton(wxCommandEvent& event);

    std::vector<CNBitmapButton*> m_buttons; // child windows; null for an empty cell

private:
    wxFont CaptionFont(bool underlined) const;
    static void DrawSelectedFrame(wxBitmap& canvas, wxMemoryDC& dc);
};
