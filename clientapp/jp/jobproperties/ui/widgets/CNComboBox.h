#pragma once

#include "FittingChoice.h"

#include <wx/arrstr.h>
#include <wx/dynarray.h>

#include <string>
#include <unordered_set>

// The drop-down of list-type options. Besides the toolkit's choice it keeps the plain texts of
// the items marked enabled (items with the same text share one entry), the positions that may
// not be selected (separator lines and positions owners add, kept in step with deletions), makes
// separator lines of dashes as wide as the widest item, and can be given a least width (it
// grows past it to its widest item).
//
// Where the platform's menu reads "&" as a mnemonic the item texts are stored with every "&"
// doubled and GetString and FindString undo and redo that; on GTK the texts are stored as they
// are. Either way texts go in and come out plain. GUI thread only.
class CNComboBox : public FittingChoice
{
public:
    // `style` has no effect.
    CNComboBox(wxWindow* parent, int id, const wxPoint& position, const wxSize& size, long style);

    // Turns every doubled "&&" into one "&", from the start.
    static void RemoveAmp(wxString& text);

    // The plain text of the item.
    wxString GetString(unsigned int index) const override;
    // The toolkit's search for the plain text.
    int FindString(const wxString& text, bool caseSensitive = false) const override;
    // Appends the plain text and marks it enabled or not; the new index.
    int Append(const wxString& text, bool enabled);
    // Replaces the text of an item and marks it enabled; an index outside the items appends an
    // enabled item. `flag` has no effect.
    void SetString(int index, const wxString& text, bool flag);
    using wxChoice::SetString;
    // Adds the item's text to the enabled texts (once), or removes its first occurrence there.
    // Nothing changes in the menu; an index outside the items changes nothing.
    void EnableItem(int index, bool enable);
    // The same for every item of the plain text, for callers that hold an item's text already:
    // GTK counts the items one by one, so the index check is not free.
    void EnableText(const wxString& text, bool enable);
    // Whether the item's text is among the enabled texts; an item never marked counts as
    // disabled.
    bool ItemEnabled(int index) const;
    // Adds positions that SetSelection refuses, in order, duplicates kept.
    void AddUnSelectable(const wxArrayInt& positions);
    bool IsSelectable(int position) const;
    // Selects the position unless it may not be selected.
    void SetSelection(int position) override;
    // Keeps the unselectable positions in step with a deletion at `position`.
    void DeleteItem(int position);
    // Deletes every item, the last first.
    void DeleteAll();
    // The width in pixels of the item with the most characters (the first of equals).
    int GetMaxWidth();
    // The shortest run of dashes at least GetMaxWidth wide.
    wxString GetSeparateLine();
    // Inserts one separator line at each position, in order (each counting the items as they
    // stand after the earlier insertions; a position past the end appends), each unselectable.
    void AddSeparateLines(const wxArrayInt& positions);
    // The least width; the parent is laid out again.
    void SetWidth(int width);

protected:
    // Delete: the unselectable positions follow, the item's text leaves the enabled texts once.
    void DoDeleteOneItem(unsigned int position) override;

private:
    bool IsItem(int index) const;

    // Plain texts of the items marked enabled, case-sensitive: a set, so that marking every item
    // of a long list stays linear.
    std::unordered_set<std::wstring> m_enabledItems;
    wxArrayInt m_unselectable; // positions SetSelection refuses
};
