/*
 * Translates item texts between plain and menu form where they enter and leave the toolkit's
 * choice, and keeps two records beside it: enabled items by plain text, refused positions by
 * index. MenuText runs on the way in and PlainText on the way out, so the enabled texts are
 * compared in the form GetString returns. Delete leads to DoDeleteOneItem, which updates both
 * records before the toolkit drops the item.
 */
#include "CNComboBox.h"

#include "UIBase.h"

#include "UILanguageManager.h"

namespace {

// Whether the platform's choice menu takes "&" as a mnemonic marker, so that a stored item text
// must double it to show it.
#ifdef __WXOSX__
constexpr bool MenuReadsMnemonics = true;
#else
constexpr bool MenuReadsMnemonics = false;
#endif

wxString MenuText(const wxString& plain)
{
    wxString text = plain;
    if (MenuReadsMnemonics)
        UILanguageManager::AddAmp(text);
    return text;
}

wxString PlainText(const wxString& menuText)
{
    wxString text = menuText;
    if (MenuReadsMnemonics)
        CNComboBox::RemoveAmp(text);
    return text;
}

} // namespace

CNComboBox::CNComboBox(wxWindow* parent, int id, const wxPoint& position, const wxSize& size, long)
    : FittingChoice(parent, id, position, size)
{}

void CNComboBox::RemoveAmp(wxString& text)
{
    if (text.length() < 2)
        return;
    // The replacement runs left to right and does not reread its own output: "&&&&" becomes "&&",
    // and a lone "&" stays.
    text.Replace("&&", "&");
}

wxString CNComboBox::GetString(unsigned int index) const
{
    return PlainText(wxChoice::GetString(index));
}

int CNComboBox::FindString(const wxString& text, bool caseSensitive) const
{
    return wxChoice::FindString(MenuText(text), caseSensitive);
}

int CNComboBox::Append(const wxString& text, bool enabled)
{
    const int index = wxChoice::Append(MenuText(text));
    EnableItem(index, enabled);
    return index;
}

void CNComboBox::SetString(int index, const wxString& text, bool)
{
    if (!IsItem(index)) {
        Append(text, true);
        return;
    }
    wxChoice::SetString(static_cast<unsigned int>(index), MenuText(text));
    EnableItem(index, true);
}

void CNComboBox::EnableItem(int index, bool enable)
{
    if (IsItem(index))
        EnableText(GetString(static_cast<unsigned int>(index)), enable);
}

void CNComboBox::EnableText(const wxString& text, bool enable)
{
    if (enable)
        m_enabledItems.insert(text.ToStdWstring());
    else
        m_enabledItems.erase(text.ToStdWstring());
}

bool CNComboBox::ItemEnabled(int index) const
{
    // The index check must come first, because GetString needs an existing item. The answer goes
    // by text, so items with equal texts share one state.
    return IsItem(index) &&
           m_enabledItems.count(GetString(static_cast<unsigned int>(index)).ToStdWstring()) > 0;
}

void CNComboBox::AddUnSelectable(const wxArrayInt& positions)
{
    for (const int position : positions)
        m_unselectable.Add(position);
}

bool CNComboBox::IsSelectable(int position) const
{
    return m_unselectable.Index(position) == wxNOT_FOUND;
}

void CNComboBox::SetSelection(int position)
{
    if (IsSelectable(position))
        wxChoice::SetSelection(position);
}

void CNComboBox::DeleteItem(int position)
{
    wxArrayInt kept;
    for (const int entry : m_unselectable) {
        // Positions above the deleted one move down by one and the position itself drops out: {2,
        // 5} becomes {4} after a deletion at 2.
        if (entry != position)
            kept.Add(entry > position ? entry - 1 : entry);
    }
    m_unselectable = kept;
}

void CNComboBox::DoDeleteOneItem(unsigned int position)
{
    DeleteItem(static_cast<int>(position));
    // The text must be read before the toolkit removes the item; afterwards the same index names
    // the following item or none.
    m_enabledItems.erase(GetString(position).ToStdWstring());
    wxChoice::DoDeleteOneItem(position);
}

void CNComboBox::DeleteAll()
{
    // Deleting from the end leaves the lower indices valid for the rest of the loop.
    for (unsigned int count = GetCount(); count > 0; --count)
        Delete(count - 1);
}

int CNComboBox::GetMaxWidth()
{
    wxString longest;
    for (unsigned int i = 0; i < GetCount(); ++i) {
        const wxString text = GetString(i);
        if (text.length() > longest.length())
            longest = text;
    }
    if (longest.empty())
        return 0;
    return UIBase::GetStringSize(longest, this).GetWidth();
}

wxString CNComboBox::GetSeparateLine()
{
    const int width = GetMaxWidth();
    wxString line;
    while (UIBase::GetStringSize(line, this).GetWidth() < width)
        line += "-";
    return line;
}

void CNComboBox::AddSeparateLines(const wxArrayInt& positions)
{
    const wxString line = GetSeparateLine();
    for (const int wanted : positions) {
        // The count is read again for each line: with five items, {2, 9} inserts at 2, and 9 is
        // then clamped to 6, the new end.
        const int position = std::min(std::max(wanted, 0), static_cast<int>(GetCount()));
        Insert(line, static_cast<unsigned int>(position));
        m_unselectable.Add(position);
    }
}

void CNComboBox::SetWidth(int width)
{
    SetSizeHints(width, -1);
    UIBase::LayoutParent(this);
}

bool CNComboBox::IsItem(int index) const
{
    return index >= 0 && index < static_cast<int>(GetCount());
}
