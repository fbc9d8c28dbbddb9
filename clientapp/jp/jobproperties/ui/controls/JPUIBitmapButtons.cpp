/*
 * Builds the row of picture buttons for an option's values and tracks which one is down. The
 * creation methods end in CreateButton, which appends a button and its value key to two parallel
 * vectors, so one position names the same value in both. The selection has no field of its own: it
 * is read from the buttons' m_bChecked flags. A click changes those flags first and then goes to
 * the parent under the item's id, so its handler already finds the new selection.
 */
#include "JPUIBitmapButtons.h"

#include "CNBitmapButton.h"

#include "JPResourceManager.h"
#include "JPUIControlType.h"
#include "JPUISession.h"

#include <wx/sizer.h>

#include <algorithm>

JPUIBitmapButtons::JPUIBitmapButtons(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                                     int style)
    : JPUIBaseControl(session, parent, key, style)
{}

JPUIBitmapButtons::JPUIBitmapButtons(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                                     const CStdStr<wchar_t>& label, int style)
    : JPUIBaseControl(session, parent, key, label, style)
{}

void JPUIBitmapButtons::CreateBundleButtons(const std::vector<CStdStr<wchar_t>>& keys,
                                            const std::vector<wxBitmapBundle>& pictures)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const wxBitmapBundle& picture = pictures[i];
        const wxSize size = picture.GetDefaultSize();
        // The button does not exist yet, so its first bitmap is taken for this control; the framed
        // ones below are taken for the button itself.
        CNBitmapButton* button = CreateButton(NewId(), size, keys[i], picture.GetBitmapFor(this));
        const wxColour background = button->GetBackgroundColour();
        const auto framed = [&](const wxColour& ground, RECT_TYPE type) {
            return CNBitmapButton::GetBundleWithRect(size, ground, picture, type)
                .GetBitmapFor(button);
        };
        // Pressed and hover share the grey ground and differ in the frame alone. The disabled
        // picture takes the button's own background, so its ground does not stand out from the
        // row.
        button->m_bmpNormal = framed(*wxWHITE, RECT_ROUND);
        button->m_bmpPressed = framed(*wxLIGHT_GREY, RECT_SUNKEN);
        button->m_bmpHover = framed(*wxLIGHT_GREY, RECT_ROUND);
        button->m_bmpDisabled = framed(background, RECT_ROUND);
        // The fields were set from outside after construction with the unframed picture, so the
        // button has to pick its bitmap again.
        button->RestoreBitmap();
        row->Add(button, 0, wxRIGHT | wxTOP | wxBOTTOM, 2);
    }
    AddSizer(row, 0, 0);
}

// Wraps each bitmap in a bundle of its own so that both ways of creation share one path. Bitmaps
// beyond the last key are left out.
void JPUIBitmapButtons::CreateButtons(const std::vector<CStdStr<wchar_t>>& keys,
                                      const std::vector<wxBitmap>& pictures)
{
    std::vector<wxBitmapBundle> bundles;
    for (std::size_t i = 0; i < keys.size(); ++i)
        bundles.push_back(wxBitmapBundle::FromBitmap(pictures[i]));
    CreateBundleButtons(keys, bundles);
}

// Both vectors must grow together here, as the selection code uses a position found in one to
// index the other. The button is a child window and is not deleted by this class. It is not put in
// a sizer either: a direct caller has to place it, as CreateBundleButtons does.
CNBitmapButton* JPUIBitmapButtons::CreateButton(int id, const wxSize& size,
                                                const CStdStr<wchar_t>& key,
                                                const wxBitmap& picture)
{
    auto* button = new CNBitmapButton(this, id, picture, size);
    m_buttons.push_back(button);
    m_optionKeys.push_back(key);
    return button;
}

// With four buttons 0 to 3 pass; the -1 that GetUISelection gives for "none down" fails.
bool JPUIBitmapButtons::CheckButton(int index) const
{
    return index >= 0 && index < static_cast<int>(m_buttons.size());
}

void JPUIBitmapButtons::EnableButton(int index, bool enable)
{
    if (!CheckButton(index))
        return;
    CNBitmapButton* button = m_buttons[static_cast<std::size_t>(index)];
    button->Enable(enable);
    button->RestoreBitmap();
}

void JPUIBitmapButtons::EnableUI(bool enable)
{
    UIBase::EnableUI(enable);
    // Each button is set in turn, so enabling the control also enables buttons that were disabled
    // singly; such states have to be set again afterwards.
    for (int i = 0; i < static_cast<int>(m_buttons.size()); ++i)
        EnableButton(i, enable);
}

void JPUIBitmapButtons::SetButtonToolTip(int index, const CStdStr<wchar_t>& text)
{
    if (CheckButton(index))
        m_buttons[static_cast<std::size_t>(index)]->SetToolTip(wxString(text));
}

void JPUIBitmapButtons::SetButtonsToolTip(const std::vector<CStdStr<wchar_t>>& texts)
{
    for (std::size_t i = 0; i < texts.size(); ++i)
        SetButtonToolTip(static_cast<int>(i), texts[i]);
}

CStdStr<wchar_t> JPUIBitmapButtons::GetUINameFromKey(const CStdStr<wchar_t>& key) const
{
    CStdStr<wchar_t> name;
    Session().KeyToDisplayString(key, name);
    return name + L":";
}

// Changes this one button and leaves the others alone; the callers see to it that at most one
// stays down.
void JPUIBitmapButtons::ShowDown(CNBitmapButton* button, bool down)
{
    button->m_bChecked = down;
    button->RestoreBitmap();
    button->Refresh();
}

void JPUIBitmapButtons::SetUISelection(long index)
{
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        ShowDown(m_buttons[i], static_cast<long>(i) == index);
}

void JPUIBitmapButtons::SetUISelection(const wxString& text)
{
    CStdStr<wchar_t> key;
    DisplayStringToOptionKey(text.ToStdWstring(), key);
    // The position in the key vector is the button's index: the second key gives 1. A key that no
    // button has gives -1, which releases all.
    const auto found = std::find(m_optionKeys.begin(), m_optionKeys.end(), key);
    SetUISelection(found == m_optionKeys.end() ? -1L
                                               : static_cast<long>(found - m_optionKeys.begin()));
}

long JPUIBitmapButtons::GetUISelection() const
{
    const auto down = std::find_if(m_buttons.begin(), m_buttons.end(),
                                   [](const CNBitmapButton* button) { return button->m_bChecked; });
    return down == m_buttons.end() ? -1 : static_cast<long>(down - m_buttons.begin());
}

void JPUIBitmapButtons::GetUISelection(wxString& text) const
{
    text.clear();
    const long index = GetUISelection();
    // Stops the -1 of an empty selection before it is used as an index; the text has been cleared
    // by then.
    if (!CheckButton(static_cast<int>(index)))
        return;
    CStdStr<wchar_t> name;
    OptionKeyToDisplayString(m_optionKeys[static_cast<std::size_t>(index)], name);
    text = wxString(name);
}

void JPUIBitmapButtons::OnButton(wxCommandEvent& event)
{
    // A locked control hands the click to the base class before any flag changes, so the shown
    // selection stays.
    if (IsLockedUI(event.GetEventObject())) {
        JPUIBase::OnButton(event);
        return;
    }
    for (CNBitmapButton* button : m_buttons) {
        // A click on the button that is already down leaves it down, so the user cannot empty the
        // selection.
        if (button == event.GetEventObject())
            ShowDown(button, true);
        else if (button->m_bChecked)
            ShowDown(button, false);
    }
    // The click goes on as an event of the item alone: passing the button's own event on as
    // well would let the container handle the click a second time once it carries the item's id.
    wxCommandEvent click(event);
    click.SetId(m_nUIId);
    GetParent()->GetEventHandler()->ProcessEvent(click);
}

int JPUIBitmapButtons::GetUIType() const
{
    return JPUIControlType::BitmapButtons;
}
