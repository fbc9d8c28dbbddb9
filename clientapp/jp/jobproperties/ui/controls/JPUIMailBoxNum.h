#pragma once

#include "JPUIBaseControl.h"

#include <vector>

class wxListCtrl;
class wxListEvent;

// The control of a mailbox-number option: a list of the mailbox numbers 0 to 99, several of which
// may be selected, and, where the option may be left unknown, the "Preserve Document Setting"
// entry last, which excludes the numbers. The selection travels to the model as a text of
// numbers and ranges (MailboxNumbers.h). The list has the item's first id. GUI thread only.
class JPUIMailBoxNum : public JPUIBaseControl
{
public:
    JPUIMailBoxNum(long session, wxWindow* parent, const CStdStr<wchar_t>& key, int style);

    // The selected positions, ascending.
    std::vector<long> GetSelections() const;
    void UnselectAll();
    bool HasUnknownEntry() const;
    wxListCtrl* GetList() const;

    // --- UIBase ---

    using UIBase::GetUISelection;
    using UIBase::SetUISelection;
    // Selects what the text names (the unknown setting as its marker or its name); entry 0 when
    // it names nothing. The first position named scrolls into view.
    void SetUISelection(const wxString& text) override;
    void GetUISelection(wxString& text) const override;

    // --- JPUIBase ---

    int GetUIType() const override;
    // Mailbox texts are no value names: they pass unchanged, but for the unknown setting.
    bool DisplayStringToOptionKey(const CStdStr<wchar_t>& text,
                                  CStdStr<wchar_t>& key) const override;
    bool OptionKeyToDisplayString(const CStdStr<wchar_t>& key,
                                  CStdStr<wchar_t>& text) const override;

private:
    void CreateUI();
    wxSize ListSize() const;
    void Select(long position, bool select);
    // Keeps the unknown entry exclusive when the user selects an entry.
    void OnSelectItem(wxListEvent& event);
};
