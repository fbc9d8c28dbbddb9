/*
 * Shows a two-valued option as a check box and converts between its state and the two value keys.
 * Both constructors run Build, which settles the keys before it adds the box. From then on the
 * widget alone holds the state, and CheckedKey turns it into a key for both text getters.
 */
#include "JPUICheckBox.h"

#include "JPUIControlType.h"

#include <wx/checkbox.h>

JPUICheckBox::JPUICheckBox(long session, wxWindow* parent, const CStdStr<wchar_t>& key, int style)
    : JPUIBaseControl(session, parent, key, style)
{
    Build(session, style);
}

JPUICheckBox::JPUICheckBox(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                           const CStdStr<wchar_t>& label, int style)
    : JPUIBaseControl(session, parent, key, label, style)
{
    Build(session, style);
}

void JPUICheckBox::Build(long session, int style)
{
    InitOnOffKeys(m_strOnKey, m_strOffKey);
    AddCheckBox(session, style, 2, /*inColumn=*/false);
}

wxCheckBox* JPUICheckBox::CheckBox() const
{
    return static_cast<wxCheckBox*>(GetUIHandle());
}

const wxString& JPUICheckBox::CheckedKey() const
{
    return CheckBox()->GetValue() ? m_strOnKey : m_strOffKey;
}

void JPUICheckBox::SetUISelection(long index)
{
    CheckBox()->SetValue(index != 0);
}

void JPUICheckBox::SetUISelection(const wxString& text)
{
    CStdStr<wchar_t> key;
    DisplayStringToOptionKey(text.ToStdWstring(), key);
    // A text that converts to any other key clears the box, so an unexpected value looks the same
    // as the "unchecked" one.
    SetUISelection(wxString(key) == m_strOnKey ? 1L : 0L);
}

long JPUICheckBox::GetUISelection() const
{
    return CheckBox()->GetValue() ? 1 : 0;
}

void JPUICheckBox::GetUISelection(wxString& text) const
{
    CStdStr<wchar_t> name;
    OptionKeyToDisplayString(CheckedKey().ToStdWstring(), name);
    text = wxString(name);
}

bool JPUICheckBox::GetUISetting(wxString& text) const
{
    const CStdStr<wchar_t> checked = CheckedKey().ToStdWstring();
    CStdStr<wchar_t> name;
    CStdStr<wchar_t> key;
    // The key goes to its name and back; if either step fails, the key settled at construction is
    // used unchanged.
    if (OptionKeyToDisplayString(checked, name) && DisplayStringToOptionKey(name, key)) {
        text = wxString(key);
        return true;
    }
    text = wxString(checked);
    return true;
}

int JPUICheckBox::GetUIType() const
{
    return JPUIControlType::CheckBox;
}
