#pragma once

#include "JPUIBaseControl.h"

#include <vector>

class wxChoice;

// The control of an option whose values form a fixed list, shown as the toolkit's drop-down list
// of the values' display names in the model's order. It never offers "Preserve Document
// Setting": a value the list lacks leaves the selection as it was. The widget has the item's
// first id and is found through it each time. GUI thread only.
class JPUIChoice : public JPUIBaseControl
{
public:
    // The item named `label`, listing `texts`; they convert with the option's own names.
    JPUIChoice(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
               const CStdStr<wchar_t>& label, const std::vector<CStdStr<wchar_t>>& texts,
               int style);
    // The option's display names, named by the option.
    JPUIChoice(long session, wxWindow* parent, const CStdStr<wchar_t>& key, int style);

    void SetUISelection(long index) override;
    // A text the list lacks changes nothing.
    void SetUISelection(const wxString& text) override;
    // -1 when nothing is selected.
    long GetUISelection() const override;
    // Empty when nothing is selected.
    void GetUISelection(wxString& text) const override;
    int GetUIType() const override;

private:
    void CreateChoice(const std::vector<CStdStr<wchar_t>>& texts);
    wxChoice* Choice() const;
};
