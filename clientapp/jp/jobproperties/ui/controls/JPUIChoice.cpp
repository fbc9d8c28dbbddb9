/*
 * Shows an option's values in a drop-down list and passes selections straight to and from it. Both
 * constructors fill the list through CreateChoice, and the widget alone holds the selection.
 */
#include "JPUIChoice.h"

#include "JPUIControlType.h"

#include <wx/choice.h>

JPUIChoice::JPUIChoice(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                       const CStdStr<wchar_t>& label, const std::vector<CStdStr<wchar_t>>& texts,
                       int style)
    : JPUIBaseControl(session, parent, key, label, style)
{
    CreateChoice(texts);
}

JPUIChoice::JPUIChoice(long session, wxWindow* parent, const CStdStr<wchar_t>& key, int style)
    : JPUIBaseControl(session, parent, key, style)
{
    std::vector<CStdStr<wchar_t>> texts;
    // Leaves out the entry for an unknown setting, so each item stands for a value of the option.
    GetControlOptionNames(key, texts, /*withUnknown=*/false);
    CreateChoice(texts);
}

void JPUIChoice::CreateChoice(const std::vector<CStdStr<wchar_t>>& texts)
{
    wxChoice* choice =
        CreateChoiceControl(m_nUIId, texts, wxNO_BORDER, wxDefaultPosition, wxDefaultSize);
    AddControl(choice, 2);
}

wxChoice* JPUIChoice::Choice() const
{
    return static_cast<wxChoice*>(GetUIHandle());
}

void JPUIChoice::SetUISelection(long index)
{
    // An index of -1 removes the selection; any other must lie inside the list.
    Choice()->SetSelection(static_cast<int>(index));
}

void JPUIChoice::SetUISelection(const wxString& text)
{
    // Selects by the shown text, so the caller passes a display name and not a value key.
    Choice()->SetStringSelection(text);
}

long JPUIChoice::GetUISelection() const
{
    return Choice()->GetSelection();
}

void JPUIChoice::GetUISelection(wxString& text) const
{
    text = Choice()->GetStringSelection();
}

int JPUIChoice::GetUIType() const
{
    return JPUIControlType::Choice;
}
