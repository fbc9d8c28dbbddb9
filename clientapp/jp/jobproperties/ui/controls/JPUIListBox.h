#pragma once

#include "JPUIBaseControl.h"

class CNListBox;

// A pick-one option as a list box of display names with a single selection: the combo box's
// place in the simple UI, and the list of the drop-down chooser. Entries are greyed while a
// constraint forbids their value (ResetItems). The list box has the item's first id, stands
// below the item's name and is tall enough for every entry. GUI thread only.
class JPUIListBox : public JPUIBaseControl
{
public:
    // The option's display names, with "Preserve Document Setting" where the session allows the
    // unknown value.
    JPUIListBox(long session, wxWindow* parent, const CStdStr<wchar_t>& key, int style);
    // The given entries; the item has no name.
    JPUIListBox(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                const wxArrayString& texts, int style);

    void SetUISelection(long index) override;
    // A text that is no entry selects nothing.
    void SetUISelection(const wxString& text) override;
    long GetUISelection() const override;
    // Empty when nothing is selected.
    void GetUISelection(wxString& text) const override;
    int GetUIType() const override;

    // For the drop-down chooser: on entry `size` holds the width it needs and the height of what
    // it shows besides the list, `position` where the list drops down and `limit` the height of
    // the field above; on return the list's place and size (the list's own height), the list
    // resized to them.
    void SetBestSize(wxPoint& position, wxSize& size, int limit);
    // Greys every entry whose value a constraint forbids now, enables the others.
    void ResetItems();
    using JPUIBaseControl::ResetItems;

    CNListBox* GetListBox() const;

private:
    void Build(const wxArrayString& texts);
};
