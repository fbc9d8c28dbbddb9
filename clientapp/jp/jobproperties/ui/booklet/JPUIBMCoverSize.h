#pragma once

#include "JPUIBMPaperSize.h"

// The booklet maker's cover size ("*QnBookCoverSize", a size setting "width height" in points).
// Its list is the paper-size list (catalog and custom entries), then the current size and the
// sizes the user chose before (CoverSizeMemory, kept in the UI state). A catalog entry writes its
// page size turned on its side; the custom size dialog runs in its cover mode. GUI thread only.
class JPUIBMCoverSize : public JPUIBMPaperSize
{
public:
    JPUIBMCoverSize(long session, wxWindow* parent, const CStdStr<wchar_t>& key, int style);

    // The position of the entry showing the current size: the first after the built list.
    int GetCurrentSizeIndex() const { return m_currentSizeIndex; }
    // The current-size index, then the remembered sizes after it.
    void InitCustomSize(long session);
    // Replaces the entries from two past the current-size index on with the remembered sizes
    // (at most five; a longer list is cut and stored back).
    void AddCustomSize(long session);
    // Unless a catalog entry's name is shown: the size the booklet needs, shown and written.
    void SetCalculatedValue();

    // --- JPUIBMPaperSize ---

    CStdStr<wchar_t> GetDefaultSetting() override;
    CStdStr<wchar_t> GetPaperCatalogKey() override;
    CStdStr<wchar_t> GetInitCustomSizeSetting() override;
    // Stores nothing: the dialog's size itself is the value.
    bool SetCustomPageSizeSetting(long session, const CStdStr<wchar_t>& setting) override;
    void PopulatePaperCatalog(long session, const CStdStr<wchar_t>& catalogId) override;

    // --- JPUIBase ---

    int GetUIType() const override;
    // An empty cover size becomes the calculated one first.
    bool SetUIFromControl() override;
    // The size of the text becomes the most recent remembered size; the text shows at the
    // current-size index.
    void SetUISelection(const wxString& text) override;
    using JPUIComboBox::SetUISelection;
    void GetUISelection(wxString& text) const override;
    using JPUIComboBox::GetUISelection;
    bool DisplayStringToOptionKey(const CStdStr<wchar_t>& text,
                                  CStdStr<wchar_t>& size) const override;
    bool OptionKeyToDisplayString(const CStdStr<wchar_t>& size,
                                  CStdStr<wchar_t>& text) const override;

private:
    // The entry at the current-size index shows the text (appended when the list is shorter)
    // and is selected.
    void ShowCurrentSize(const wxString& text);
    // The list as wide as its longest entry.
    void FitWidth();

    int m_currentSizeIndex = 0;
};
