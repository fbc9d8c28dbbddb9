#include "JPUIRadioButton.h"

#include "JPUIControlType.h"
#include "UILanguageManager.h"

#include "QnControlInfo.h"

#include <wx/dcclient.h>
#include <wx/radiobut.h>

#include <algorithm>

namespace {

constexpr int PictureGapPx = 4;

wxString PlainLabel(const wxWindow& button)
{
    wxString label = button.GetLabel();
    UILanguageManager::RemoveAmp(label);
    return label;
}

} // namespace

JPUIRadioButton::JPUIRadioButton(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                                 int style, int spacing)
    : JPUIBaseControl(session, parent, key, style)
{
    Init();
    std::vector<CStdStr<wchar_t>> names;
    GetControlOptionNames(key, names, /*withUnknown=*/false);
    CreateRadioButtonUI(session, names, style, spacing);
}

JPUIRadioButton::JPUIRadioButton(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                                 const std::vector<CStdStr<wchar_t>>& texts, int style, int spacing)
    : JPUIBaseControl(session, parent, key, style)
{
    Init();
    CreateRadioButtonUI(session, texts, style, spacing);
}

JPUIRadioButton::JPUIRadioButton(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                                 const CStdStr<wchar_t>& label,
                                 const std::vector<CStdStr<wchar_t>>& texts, int style, int spacing)
    : JPUIBaseControl(session, parent, key, label, style)
{
    Init();
    CreateRadioButtonUI(session, texts, style, spacing);
}

JPUIRadioButton::JPUIRadioButton(wxWindow* parent, const CStdStr<wchar_t>& key, int style,
                                 long session)
    : JPUIBaseControl(session, parent, key, style)
{
    Init();
}

void JPUIRadioButton::Init()
{
    Bind(wxEVT_PAINT, &JPUIRadioButton::OnPaint, this);
}

// --- Finding buttons ---

long JPUIRadioButton::GetRadioSelection(wxWindow* parent, int firstId, int count)
{
    for (int i = 0; i < count; ++i) {
        const auto* button = dynamic_cast<wxRadioButton*>(parent->FindWindow(firstId + i));
        if (button != nullptr && button->GetValue())
            return i;
    }
    return -1;
}

wxRadioButton* JPUIRadioButton::GetRadioButton(wxWindow* parent, int firstId, int count,
                                               const wxString& text)
{
    for (int i = 0; i < count; ++i) {
        auto* button = dynamic_cast<wxRadioButton*>(parent->FindWindow(firstId + i));
        if (button != nullptr && PlainLabel(*button) == text)
            return button;
    }
    return nullptr;
}

wxRadioButton* JPUIRadioButton::Button(int index) const
{
    if (index < 0 || index >= m_nUIIdCount)
        return nullptr;
    return dynamic_cast<wxRadioButton*>(FindWindow(m_nUIId + index));
}

std::vector<CStdStr<wchar_t>> JPUIRadioButton::OptionNames() const
{
    std::vector<CStdStr<wchar_t>> names;
    Model().GetControlOptionNames(Key(), names);
    return names;
}

// --- Selection ---

void JPUIRadioButton::DeselectRadioButtons()
{
    bool checked = false;
    for (int i = 0; i < m_nUIIdCount; ++i) {
        if (wxRadioButton* button = Button(i))
            checked = checked || button->GetValue();
    }
    if (!checked)
        return;
    if (m_pNoneButton == nullptr) {
        // Joins the group of the item's last radio button, the one created before it.
        m_pNoneButton = new wxRadioButton(this, wxID_ANY, wxEmptyString);
        m_pNoneButton->Hide();
    }
    m_pNoneButton->SetValue(true);
}

void JPUIRadioButton::SelectRadioButton(int index)
{
    if (wxRadioButton* button = Button(index))
        button->SetValue(true);
}

bool JPUIRadioButton::SelectRadioButton(const wxString& text)
{
    if (wxRadioButton* button =
            GetRadioButton(const_cast<JPUIRadioButton*>(this), m_nUIId, m_nUIIdCount, text)) {
        button->SetValue(true);
        return true;
    }
    const std::vector<CStdStr<wchar_t>> names = OptionNames();
    const auto found = std::find(names.begin(), names.end(), text.ToStdWstring());
    if (found == names.end())
        return false;
    SelectRadioButton(static_cast<int>(found - names.begin()));
    return true;
}

long JPUIRadioButton::GetUISelection() const
{
    return GetRadioSelection(const_cast<JPUIRadioButton*>(this), m_nUIId, m_nUIIdCount);
}

void JPUIRadioButton::SetUISelection(long index)
{
    // Checking a button unchecks the others of its group.
    if (Button(static_cast<int>(index)) == nullptr)
        DeselectRadioButtons();
    SelectRadioButton(static_cast<int>(index));
}

void JPUIRadioButton::SetUISelection(const wxString& text)
{
    DeselectRadioButtons();
    SelectRadioButton(text);
}

void JPUIRadioButton::GetUISelection(wxString& text) const
{
    const long checked = GetUISelection();
    text.clear();
    if (checked < 0)
        return;
    text = PlainLabel(*Button(static_cast<int>(checked)));
    const std::vector<CStdStr<wchar_t>> names = OptionNames();
    const bool isName = std::find(names.begin(), names.end(), text.ToStdWstring()) != names.end();
    if (!isName && checked < static_cast<long>(names.size()))
        text = wxString(names[static_cast<std::size_t>(checked)]);
}

int JPUIRadioButton::GetUIType() const
{
    return JPUIControlType::RadioButton;
}

// --- Pictures ---

bool JPUIRadioButton::FitButtonsToPictures()
{
    bool grown = false;
    for (std::size_t i = 0; i < m_bitmaps.size(); ++i) {
        wxRadioButton* button = Button(static_cast<int>(i));
        const int height = m_bitmaps[i].IsOk() ? m_bitmaps[i].GetHeight() : 0;
        if (button == nullptr || button->GetSize().GetHeight() >= height)
            continue;
        button->SetMinSize(wxSize(-1, height));
        grown = true;
    }
    if (grown) {
        InvalidateBestSize();
        GetParent()->Layout();
        Layout();
    }
    return grown;
}

void JPUIRadioButton::OnPaint(wxPaintEvent& event)
{
    wxPaintDC dc(this);
    event.Skip();
    if (FitButtonsToPictures())
        return; // the new layout paints again
    for (std::size_t i = 0; i < m_bitmaps.size(); ++i) {
        const wxRadioButton* button = Button(static_cast<int>(i));
        if (button == nullptr)
            continue;
        const wxRect place = button->GetRect();
        const wxBitmap& picture = m_bitmaps[i];
        dc.DrawBitmap(picture, place.GetRight() + 1 + PictureGapPx,
                      place.y + (place.height - picture.GetHeight()) / 2, /*useMask=*/true);
    }
}
