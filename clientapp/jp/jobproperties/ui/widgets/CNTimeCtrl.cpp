/*
 * Builds the row of time fields and polices the focus between them. Create must run once before
 * the panel is used, since it makes the fields, sets their limits and chooses the 12-hour or
 * 24-hour form. Each field forwards its focus events here: OnSetFocus records the field in
 * m_pFocus, and OnKillFocus runs ValidateSetting on it before the focus may move on. The spin
 * button's owner steps the same m_pFocus, so it must go on naming the last field after the focus
 * has left.
 */
#include "CNTimeCtrl.h"

#include "CNTimeTextCtrl.h"
#include "UIBase.h"
#include "UILanguageManager.h"

#include <wx/dcclient.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>

#include <algorithm>

namespace {

constexpr int MarginPx = 2;
constexpr int NavigationForwardFromTab =
    wxNavigationKeyEvent::IsForward | wxNavigationKeyEvent::FromTab;

wxArrayString Digits()
{
    wxArrayString digits;
    for (char digit = '0'; digit <= '9'; ++digit)
        digits.push_back(wxString(digit));
    return digits;
}

// A colon label right after the field, centred on its height.
wxStaticText* ColonAfter(wxWindow* parent, const wxWindow& left)
{
    auto* colon = new wxStaticText(parent, wxID_ANY, ":");
    const wxRect field = left.GetRect();
    // A field 18 high and a label 14 high give a gap of 2. A label taller than the field starts at
    // the field's top instead of above it.
    const int gap = std::max(0, (field.GetHeight() - colon->GetSize().GetHeight()) / 2);
    colon->Move(field.GetRight() + 1, field.GetTop() + gap);
    return colon;
}

// The width a field needs to show the text whole: GTK's entries add their own padding to it.
int FieldWidth(wxTextCtrl& field, int textWidth)
{
    return std::max(textWidth, field.GetSizeFromTextSize(textWidth).GetWidth());
}

} // namespace

CNTimeCtrl::CNTimeCtrl(wxWindow* parent, int id, const wxPoint& position, const wxSize& size,
                       long style)
    : wxPanel(parent, id, position, size, style)
{
    // The fields send copies of their focus events to this panel, so these handlers serve the
    // fields as well as the panel itself.
    Bind(wxEVT_SET_FOCUS, &CNTimeCtrl::OnSetFocus, this);
    Bind(wxEVT_KILL_FOCUS, &CNTimeCtrl::OnKillFocus, this);
}

void CNTimeCtrl::Create(int height, bool twelveHour)
{
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    const wxArrayString digits = Digits();
    // The hour field is made with an open width, because its padding can only be asked of an
    // existing field; it is resized below and the others take its size. The range of 1 to 12 is
    // provisional: both branches at the end set the hour's limits again.
    m_pHour = CreateTextField(digits, wxSize(1, 12), 2, wxID_ANY, wxPoint(MarginPx, MarginPx),
                              wxSize(-1, height - 4), wxNO_BORDER);
    const int fieldWidth = FieldWidth(*m_pHour, dc.GetTextExtent("99").GetWidth() + 2);
    const wxSize field(fieldWidth, height - 4);
    m_pHour->SetSize(field);
    m_pColon1 = ColonAfter(this, *m_pHour);
    m_clrColonBack = m_pColon1->GetBackgroundColour();
    m_pMinute =
        CreateTextField(digits, wxSize(0, 59), 2, wxID_ANY,
                        wxPoint(m_pColon1->GetRect().GetRight() + 1, MarginPx), field, wxNO_BORDER);
    m_pColon2 = ColonAfter(this, *m_pMinute);
    m_pSecond =
        CreateTextField(digits, wxSize(0, 59), 2, wxID_ANY,
                        wxPoint(m_pColon2->GetRect().GetRight() + 1, MarginPx), field, wxNO_BORDER);
    // Leaves out the left margin, which SetSize adds back at the end. With the second field's
    // right edge at 89 this is 88, and the panel becomes 90 wide, flush with the field.
    int width = m_pSecond->GetRect().GetRight() + 1 - MarginPx;

    wxString am;
    wxString pm;
    if (twelveHour)
        UIBase::GetAmPmStrings(am, pm);
    // Without the 12-hour wish both texts are still empty, so this one test covers that case and a
    // locale that has no such texts.
    if (am.empty() || pm.empty()) {
        m_pHour->m_nMin = 0;
        m_pHour->m_nMax = 23;
    } else {
        // The AM/PM field does not exist yet, so the second field lends its font and padding for
        // the measurement. The wider of the two texts decides.
        wxClientDC secondDC(m_pSecond);
        secondDC.SetFont(m_pSecond->GetFont());
        const int ampmWidth =
            FieldWidth(*m_pSecond, std::max(secondDC.GetTextExtent(am).GetWidth(),
                                            secondDC.GetTextExtent(pm).GetWidth()) +
                                       2);
        m_pAmPm = new CNTimeTextCtrl(this, wxID_ANY,
                                     wxPoint(m_pSecond->GetRect().GetRight() + 1, MarginPx),
                                     wxSize(ampmWidth, height - 4), wxNO_BORDER);
        width += ampmWidth;
        wxArrayString texts;
        texts.push_back(am);
        texts.push_back(pm);
        // List mode sets the limits to 0 and 1, the indexes of the AM and PM texts, so stepping
        // switches between them.
        m_pAmPm->SetValidator(texts, /*listMode=*/true);
        m_pHour->m_nMin = 1;
        m_pHour->m_nMax = 12;
        m_pHour->m_strFormat = "%2d";
    }
    // Lets the spin button step the hour before any field has had the focus.
    m_pFocus = m_pHour;
    SetSize(width + MarginPx, height);
}

CNTimeTextCtrl* CNTimeCtrl::CreateTextField(const wxArrayString& characters, const wxSize& range,
                                            int maxLength, int id, const wxPoint& position,
                                            const wxSize& size, long style)
{
    auto* field = new CNTimeTextCtrl(this, id, position, size, style);
    field->SetMaxLength(static_cast<unsigned long>(maxLength));
    field->SetValidator(characters, /*listMode=*/false);
    // The size carries the limits, width as minimum and height as maximum. They act on stepping
    // and on validation only: 99 can still be typed into a minute field and is caught when the
    // focus leaves.
    field->m_nMin = range.GetWidth();
    field->m_nMax = range.GetHeight();
    return field;
}

wxString CNTimeCtrl::FieldName(const CNTimeTextCtrl* field) const
{
    if (field == m_pHour)
        return UILanguageManager::Localize1("Hour");
    if (field == m_pMinute)
        return UILanguageManager::Localize1("Minute");
    if (field == m_pSecond)
        return UILanguageManager::Localize1("Second");
    return wxString();
}

bool CNTimeCtrl::ValidateSetting()
{
    if (m_pFocus == nullptr)
        return true;
    long value = 0;
    // A minute typed as 7 becomes 07. An entry of 75 brings up the error for 0 to 59, then the
    // field shows 59 and gets the focus back. ChangeValue is used because it raises no text event.
    // The AM/PM field is left as it is, since its value is an index and not the text to show.
    if (m_pFocus->ValidateSetting(value)) {
        // The field's own format: a blank before a 12-hour clock's hour, else a leading zero.
        if (m_pFocus != m_pAmPm)
            m_pFocus->ChangeValue(wxString::Format(m_pFocus->m_strFormat, static_cast<int>(value)));
        return true;
    }
    const wxString subject = UILanguageManager::Localize1("Time") + ":" + FieldName(m_pFocus);
    UIBase::DisplayNumericErrorMessage(this, subject, m_pFocus->m_nMin, m_pFocus->m_nMax);
    m_pFocus->ChangeValue(wxString::Format("%d", static_cast<int>(value)));
    m_pFocus->SetFocus();
    return false;
}

bool CNTimeCtrl::Enable(bool enable)
{
    const bool changed = wxPanel::Enable(enable);
    const wxColour back = enable ? GetBackgroundColour() : m_clrColonBack;
    for (wxStaticText* colon : {m_pColon1, m_pColon2}) {
        // The colons are null until Create has run.
        if (colon != nullptr)
            colon->SetBackgroundColour(back);
    }
    return changed;
}

void CNTimeCtrl::OnSetFocus(wxFocusEvent& event)
{
    if (event.GetEventObject() == this) {
        event.Skip();
        return;
    }
    // The forwarded event ends here without Skip; the field has already skipped its own original,
    // so the native handling still takes place.
    if (auto* field = dynamic_cast<CNTimeTextCtrl*>(event.GetEventObject()))
        m_pFocus = field;
}

void CNTimeCtrl::OnKillFocus(wxFocusEvent& event)
{
    // The window that takes the focus; GTK names it in the event before FindFocus knows it.
    wxWindow* next = event.GetWindow() != nullptr ? event.GetWindow() : wxWindow::FindFocus();
    // With no next window there is nothing in the program to hold the focus back from, so the
    // field is left unchecked.
    if (next == nullptr || next->GetId() == wxID_CANCEL) {
        event.Skip();
        return;
    }
    // ValidateSetting has already put the focus back into the field, so the loss is not passed on.
    if (!ValidateSetting())
        return;
    auto* spin = dynamic_cast<wxSpinButton*>(next);
    if (spin == nullptr) {
        event.Skip();
        return;
    }
    // The spin button is no stop for the focus: the parent is asked to navigate forward as if Tab
    // had been pressed, with the button as the event's object.
    wxNavigationKeyEvent forward;
    forward.SetId(0);
    forward.SetFlags(NavigationForwardFromTab);
    forward.SetEventObject(spin);
    if (wxWindow* parent = GetParent())
        parent->GetEventHandler()->ProcessEvent(forward);
}
