/*
 * Fills a list box with an option's display names and reports the selected row as an index or a
 * text. Both constructors end in Build, which creates the list that the selection and sizing
 * methods reach through GetListBox. Which rows are enabled is settled separately by ResetItems,
 * which asks the model about each entry's value.
 */
#include "JPUIListBox.h"

#include "CNListBox.h"
#include "JPUIConfig.h"
#include "JPUIControlType.h"

#include "QnControlInfo.h"

namespace {

constexpr int ListFramePx = 6; // as CNListBox::GetBestSize adds

} // namespace

JPUIListBox::JPUIListBox(long session, wxWindow* parent, const CStdStr<wchar_t>& key, int style)
    : JPUIBaseControl(session, parent, key, style)
{
    std::vector<CStdStr<wchar_t>> names;
    GetControlOptionNames(key, names, IsUnknownSettingAllowed());
    wxArrayString texts;
    TowxArrayString(names, texts);
    Build(texts);
}

JPUIListBox::JPUIListBox(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                         const wxArrayString& texts, int style)
    : JPUIBaseControl(session, parent, key, CStdStr<wchar_t>(), style)
{
    Build(texts);
}

void JPUIListBox::Build(const wxArrayString& texts)
{
    const JPUIConfig* config = Config();
    const wxColour colour = config != nullptr ? config->m_constraintColour : wxColour();
    CNListBox* list =
        CreateListBoxControl(m_nUIId, texts, colour, wxDefaultPosition, wxDefaultSize);
    // Every entry shows: GTK's default list is a few rows high and scrolls.
    const int height = static_cast<int>(texts.size()) * list->GetItemHeight() + ListFramePx;
    // Only the height gets a minimum, the width has none: five entries of 20 pixels give 5 * 20 +
    // 6 = 106.
    list->SetMinSize(wxSize(-1, height));
    AddControl(list, 2);
}

CNListBox* JPUIListBox::GetListBox() const
{
    return static_cast<CNListBox*>(GetUIHandle());
}

void JPUIListBox::SetUISelection(long index)
{
    GetListBox()->SetSelection(static_cast<int>(index));
}

void JPUIListBox::SetUISelection(const wxString& text)
{
    SetUISelection(static_cast<long>(GetListBox()->FindString(text)));
}

long JPUIListBox::GetUISelection() const
{
    return GetListBox()->GetSelection();
}

void JPUIListBox::GetUISelection(wxString& text) const
{
    text = GetListBox()->GetString(GetListBox()->GetSelection());
}

int JPUIListBox::GetUIType() const
{
    return JPUIControlType::ListBox;
}

void JPUIListBox::SetBestSize(wxPoint& position, wxSize& size, int limit)
{
    CNListBox* list = GetListBox();
    // GetBestSize returns a total that includes this height, so it is taken off again: 40 on entry
    // and 146 back leave 106 for the list. The list itself is made one pixel narrower than the
    // width handed back in `size`.
    const int besides = size.GetHeight();
    list->GetBestSize(position, size, limit);
    size.SetHeight(size.GetHeight() - besides);
    // As the minimum too, so laying the item out again keeps the list this wide.
    const wxSize listSize(size.GetWidth() - 1, size.GetHeight());
    list->SetMinSize(listSize);
    list->SetSize(listSize);
}

void JPUIListBox::ResetItems()
{
    CNListBox* list = GetListBox();
    for (int i = 0; i < static_cast<int>(list->m_items.size()); ++i) {
        KeyValue pair(Key(), L"");
        DisplayStringToOptionKey(list->GetString(i).ToStdWstring(), pair.value);
        // Starts false for each entry, so an entry for which the model sets nothing stays enabled.
        bool constrained = false;
        Model().IsControlOptionConstrained(pair, constrained);
        list->EnableItem(i, !constrained);
    }
}
