#pragma once

#include <wx/compositewin.h>
#include <wx/control.h>

class wxSpinButton;
class wxSpinEvent;
class wxTextCtrl;

// A text field with up and down arrows, in place of the toolkit's spin control, whose GTK form
// sends no arrow notice before its text event, rewrites its text as an integer and cannot keep
// an empty text. Here the text is whatever is typed or written, and an arrow click (or, with
// wxSP_ARROW_KEYS, the Up and Down keys) first sends wxEVT_SPIN_UP or wxEVT_SPIN_DOWN, then
// moves the integer value by one within the range (round the range with wxSP_WRAP, else
// stopping at its ends) and writes it as the text. Every change of the text, typed or written,
// sends exactly one wxEVT_TEXT with the field's id, the field as object and the new text; the
// events go to the field's own handlers first and on to the parent when skipped.
//
// The integer value is the last text that read as a whole number, or the last value written;
// it is not clamped to the range. A width given to the field (its size, a least width in
// SetSizeHints) is its text part's: GTK's arrows are wide and take room of their own beside it.
// GUI thread only.
class SpinField : public wxCompositeWindow<wxControl>
{
public:
    SpinField() = default;

    // As the toolkit's spin control, but the field shows `text` as it stands (an empty text
    // stays empty); `initial` is the integer value. The window name is `name`.
    bool Create(wxWindow* parent, int id, const wxString& text, const wxPoint& position,
                const wxSize& size, long style, int min, int max, int initial,
                const wxString& name);

    int GetValue() const { return m_value; }
    // Writes the number as the text ("%d"); not clamped.
    void SetValue(int value);
    // Writes the text as it stands.
    void SetValue(const wxString& text);
    wxString GetTextValue() const;
    void SetRange(int min, int max);
    int GetMin() const { return m_min; }
    int GetMax() const { return m_max; }
    void SetSelection(long from, long to);

    wxTextCtrl* GetText() const { return m_text; }
    wxSpinButton* GetSpinButton() const { return m_arrows; }

protected:
    void DoSetSizeHints(int minW, int minH, int maxW, int maxH, int incW, int incH) override;

private:
    int ArrowsWidth() const;
    wxWindowList GetCompositeWindowParts() const override;
    // The arrow notice, then the step and its text event.
    void Step(int direction);
    void SendTextEvent(const wxString& text);
    void OnArrow(wxSpinEvent& event);
    void OnTyped(wxCommandEvent& event);
    void OnKeyDown(wxKeyEvent& event);

    wxTextCtrl* m_text = nullptr;     // child window
    wxSpinButton* m_arrows = nullptr; // child window; its own value stays at 0
    int m_min = 0;
    int m_max = 100;
    int m_value = 0;
};
