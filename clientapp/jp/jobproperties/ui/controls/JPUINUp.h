#pragma once

#include "JPUIComboBox.h"

#include <vector>

class JPUIBitmapButtons;

// The pages-per-sheet control of the n-up option ("*QnNUpOption"). The option's value keys join
// the number of pages per sheet and their order ("1UP", "2ULH", "16URV"); the control shows them
// apart: a combo box of the page counts the device offers and a row of four page-order buttons,
// of which only the orders the device offers for the chosen count are enabled (none for one page
// per sheet). The combo box has the item's first id, the order row the next. GUI thread only.
class JPUINUp : public JPUIComboBox
{
public:
    static constexpr int PageCountCount = 7;
    static constexpr int PageOrderCount = 4;

    JPUINUp(long session, wxWindow* parent, const CStdStr<wchar_t>& key, int style);

    // --- The option's keys (no display needed) ---

    // The page count of index 0 to 6 (1, 2, 4, 6, 9, 12, 16); 0 outside.
    static int GetNUpFromIndex(int index);
    // -1 for a count not in the table.
    static int GetIndexFromNUp(int pages);
    // The index of the text's leading whole number ("4ULH" and "4" give 2); -1 when there is
    // none or it is no count of the table.
    static int GetPagesIndexFromOptionKey(const CStdStr<wchar_t>& text);
    // "LH", "LV", "RH", "RV" for 0 to 3; empty outside.
    static CStdStr<wchar_t> GetOptionKeyFromPageOrderIndex(int index);
    // The first order token found in the key; 0 for exactly "1UP", else -1.
    static int GetPageOrderIndexFromOptionKey(const CStdStr<wchar_t>& key);
    // For each key: the flag of its page count and order (index x 4 + order; 0 for "1UP").
    // Keys of an unknown count or without an order token mark nothing.
    static std::vector<bool> GetAvailability(const std::vector<CStdStr<wchar_t>>& keys);

    // The counts offered, in table order, then "Preserve Document Setting" where allowed.
    void GetPagesPerSheetOptions(std::vector<CStdStr<wchar_t>>& names);
    JPUIBitmapButtons* GetPageOrderControl() const { return m_pPageOrder; }
    // Enables the order buttons the device offers for the shown count, then has the session
    // bring the print ranges up to date; a disabled control leaves the buttons alone.
    void UpdatePageOrderUI();

    // --- UIBase ---

    using JPUIComboBox::GetUISelection;
    long GetUISelection() const override;
    void EnableUI(bool enable) override;
    // The lock indicator's click; in the simple UI the parent hears that the drop-down closed.
    void OnButton(wxCommandEvent& event) override;

    // --- JPUIBase ---

    int GetUIType() const override;
    // The model's value: its count selected (the last item for the unknown value where offered)
    // and its order pressed.
    bool SetUIFromControl() override;
    // Presses the first order when none is, writes the count and order.
    long SetControlFromUI() override;
    // A count and the pressed order make the key; "1" is "1UP". Always true.
    bool DisplayStringToOptionKey(const CStdStr<wchar_t>& text,
                                  CStdStr<wchar_t>& key) const override;

private:
    void SetPagesPerSheetOptions();
    void CreateUI();
    void CreatePageOrderBitmaps();

    JPUIBitmapButtons* m_pPageOrder = nullptr; // a child window
    std::vector<bool> m_availability;          // PageCountCount x PageOrderCount flags
};
