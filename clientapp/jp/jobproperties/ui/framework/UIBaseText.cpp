// UIBase: the UI font, measuring and fitting texts, labels and the numeric error box.
#include "UIBase.h"

#include "MessageBox.h"
#include "TextFitter.h"

#include "UILanguageManager.h"
#include "UIResourceManager.h"

#include <wx/button.h>
#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/stattext.h>

#include <algorithm>

namespace {

// Only CreateStaticUI uses this size, for labels that ask for the UI face; it is fixed and is not
// capped at the font of the window around the label.
constexpr int LabelPointSize = 10;

// The UI font at its own size; without one, the window's font or the normal font.
wxFont UncappedUIFont(const wxWindow* window)
{
    const wxFont& uiFont = UIResourceManager::GetUIFont();
    if (uiFont.IsOk())
        return uiFont;
    return window != nullptr ? window->GetFont() : *wxNORMAL_FONT;
}

// A copy of the font no larger than the window's own font.
wxFont CappedAt(const wxFont& font, const wxWindow& window)
{
    // The copy keeps the shared UI font unchanged when the size is lowered. With a 12 point UI
    // font, a window at 9 points gets 9 and a window at 14 points gets 12: face and style come
    // from the UI font, only the size can come from the window.
    wxFont capped = font;
    const wxFont own = window.GetFont();
    if (own.IsOk() && own.GetPointSize() < capped.GetPointSize())
        capped.SetPointSize(own.GetPointSize());
    return capped;
}

// Widths in the device context with the font it has now.
TextFitter FitterFor(wxDC& dc)
{
    // The fitter refers to the device context and does not copy it, so it must not outlive dc. The
    // font has to be selected before a text is fitted, because each measurement uses the font set
    // at that moment.
    return TextFitter([&dc](const wxString& text) { return dc.GetTextExtent(text).GetWidth(); });
}

// The translated message with each "%s" replaced in turn by one of the values; the translation
// is never used as a format.
wxString WithValues(const wxString& message, std::initializer_list<wxString> values)
{
    // "From %s to %s" with the values 1 and 99 becomes "From 1 to 99". Inserted values are not
    // scanned again, so a "%s" inside a value stays as it is.
    wxString result;
    auto next = values.begin();
    for (std::size_t i = 0; i < message.length(); ++i) {
        // The length test comes before the look at the next character, so a '%' at the very end is
        // copied as plain text. Once the values are used up, any further "%s" is copied unchanged
        // too.
        if (message[i] == '%' && i + 1 < message.length() && message[i + 1] == 's' &&
            next != values.end()) {
            result += *next++;
            // Steps over the 's'; the loop's own increment then moves on to the character after
            // it.
            ++i;
        } else {
            result += message[i];
        }
    }
    return result;
}

} // namespace

// --- Fonts and measuring ---

wxFont UIBase::GetUIFont(wxWindow* window)
{
    // Without a window there is nothing to cap against, so the font keeps its own size.
    const wxFont font = UncappedUIFont(window);
    return window != nullptr ? CappedAt(font, *window) : font;
}

// Creates no device context: it only selects the capped UI font into the one given, so that
// measurements match the font SetAllWindowsFont gives the same window.
void UIBase::GetDC(wxDC& dc, wxWindow* window)
{
    dc.SetFont(GetUIFont(window));
}

// Works through the whole tree below the window, which must not be null. Each window is capped at
// the font it has now, so sizes can only go down: a window taken from 12 to 9 points stays at 9
// when a 12 point font is set later.
void UIBase::SetAllWindowsFont(wxWindow* window, const wxFont& font)
{
    if (!font.IsOk())
        return;
    for (wxWindow* child : window->GetChildren())
        SetAllWindowsFont(child, font);
    window->SetFont(CappedAt(font, *window));
}

void UIBase::SetUIFont()
{
    // When the UI font is not usable the windows keep their fonts, whereas the measuring functions
    // fall back to the window's own font.
    SetAllWindowsFont(this, UIResourceManager::GetUIFont());
}

int UIBase::GetUICharHeight(wxWindow* window)
{
    // The window must not be null here: GetUIFont copes without one, but a client device context
    // needs a real window to measure on.
    wxClientDC dc(window);
    GetDC(dc, window);
    return dc.GetCharHeight();
}

int UIBase::GetUICharWidth(wxWindow* window)
{
    wxClientDC dc(window);
    GetDC(dc, window);
    return dc.GetCharWidth();
}

wxSize UIBase::GetStringSize(const wxString& text, wxWindow* window)
{
    wxClientDC dc(window);
    GetDC(dc, window);
    return dc.GetTextExtent(text);
}

// Measures with whatever font dc already has; the overload below selects the capped UI font first.
// An empty array gives 0.
int UIBase::GetStringsMaxWidth(wxDC& dc, const wxArrayString& texts)
{
    int widest = 0;
    for (const wxString& text : texts)
        widest = std::max(widest, dc.GetTextExtent(text).GetWidth());
    return widest;
}

int UIBase::GetStringsMaxWidth(const wxArrayString& texts, wxWindow* window)
{
    wxClientDC dc(window);
    GetDC(dc, window);
    return GetStringsMaxWidth(dc, texts);
}

// --- Fitting texts ---

int UIBase::SetStringWidth(wxDC& dc, wxString& text, int width)
{
    return FitterFor(dc).PadWithBlanks(text, width);
}

int UIBase::SetStringWidth(wxString& text, int width)
{
    wxClientDC dc(this);
    // Selects the UI font without the cap, unlike the measuring functions that go through GetDC.
    dc.SetFont(UncappedUIFont(this));
    return SetStringWidth(dc, text, width);
}

int UIBase::SetStringsSameWidth(wxArrayString& texts)
{
    const int widest = GetStringsMaxWidth(texts, this);
    wxClientDC dc(this);
    dc.SetFont(UncappedUIFont(this));
    for (wxString& text : texts) {
        // An empty text stays empty and is not filled with blanks.
        if (!text.empty())
            SetStringWidth(dc, text, widest);
    }
    return widest;
}

bool UIBase::GetDottedText(wxDC& dc, wxString& text, int maxWidth)
{
    return FitterFor(dc).ShortenWithDots(text, maxWidth);
}

bool UIBase::GetDottedText(wxString& text, int maxWidth, wxControl* control)
{
    wxClientDC dc(control);
    GetDC(dc, control);
    return GetDottedText(dc, text, maxWidth);
}

bool UIBase::SetTwoLines(wxWindow* window, wxString& text, int maxWidth, bool fillLeft)
{
    wxClientDC dc(window);
    GetDC(dc, window);
    return FitterFor(dc).BreakIntoLines(text, maxWidth, fillLeft);
}

// Puts each name and its value on one line, with the names padded so that the values start in a
// column. The number of lines follows the values: a value without a name stands alone, and surplus
// names add no line, though they still count for the column width.
wxString UIBase::MakeToolTipString(wxWindow* window, const wxArrayString& names,
                                   const wxArrayString& values)
{
    // The padding is done on a copy, so the caller's names stay unpadded.
    wxArrayString sameWidth = names;
    const int total = SetStringsSameWidth(sameWidth) + GetStringsMaxWidth(values, window);
    wxClientDC dc(window);
    dc.SetFont(UncappedUIFont(window));
    wxString tip;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The first line is also padded, up to the widest name plus the widest value: with 60 and
        // 100 pixels it is filled towards 160. Later lines get a line break in front instead, so
        // the tip does not end with one.
        wxString line = (i < sameWidth.size() ? sameWidth[i] : wxString()) + values[i];
        if (i == 0)
            SetStringWidth(dc, line, total);
        else
            tip += '\n';
        tip += line;
    }
    return tip;
}

// --- Labels and messages ---

wxButton* UIBase::CreateButtonUI(wxWindow* parent, int id, const wxString& label)
{
    // Made without the id, the button takes the label; the id is only what events carry.
    auto* button = new wxButton(parent, wxID_ANY, label);
    button->SetId(id);
    return button;
}

wxStaticText* UIBase::CreateStaticUI(wxWindow* parent, const wxString& text, bool useUIFace)
{
    // A static text takes a single '&' as a mnemonic mark, so the text goes through AddAmp before
    // the label is made. AddAmp works on the string it is given, hence the copy of the constant
    // parameter.
    wxString shown = text;
    UILanguageManager::AddAmp(shown);
    auto* label = new wxStaticText(parent, wxID_ANY, shown, wxDefaultPosition, wxDefaultSize, 0);
    if (useUIFace) {
        label->SetFont(wxFont(LabelPointSize, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL,
                              wxFONTWEIGHT_NORMAL, /*underlined=*/false,
                              UIResourceManager::m_strUIFont, UIResourceManager::m_wxFontEncoding));
    }
    return label;
}

void UIBase::DisplayNumericErrorMessage(wxWindow* parent, const wxString& name, const wxString& min,
                                        const wxString& max)
{
    // The limits go in as text, exactly as the caller wrote them, so limits that are not whole
    // numbers can be shown as well.
    const wxString message = WithValues(
        UILanguageManager::Localize1("Numeric value must be between %s and %s."), {min, max});
    const wxString caption = UILanguageManager::Localize1("Error") + ": " + name;
    (void)ShowMessageBox(message, caption, wxOK | wxICON_ERROR, parent);
}

// Turns the limits into plain digits without grouping, so 1 and 1000 appear as "1" and "1000", and
// leaves the message to the text overload.
void UIBase::DisplayNumericErrorMessage(wxWindow* parent, const wxString& name, long min, long max)
{
    DisplayNumericErrorMessage(parent, name, wxString::Format("%ld", min),
                               wxString::Format("%ld", max));
}
