#pragma once

#include "JPUIComboBox.h"

#include <vector>

class wxStaticText;

// Style bits of the booklet paper controls; the bits go on to the combo box as well.
constexpr int JPStyleBMCatalogEntry = 0x1000; // "Select From Paper Catalog..." (needs "*QnPCMID")
constexpr int JPStyleBMCustomEntry = 0x2000;  // "Custom Paper Size...", where the printer has one
// The catalog entry's name on a line of its own under the list. The same bit asks the row for
// the name beside the control (JPStyleNameBeside).
constexpr int JPStyleBMCatalogNameBelow = 0x4;

// The booklet maker's paper-size combo box. Besides the sizes of its option it leads with up to
// three entries, each followed by a separator line: the paper catalog (opens the catalog
// dialog), the custom size (opens the custom size dialog) and the document's own size ("Same as
// document size: <size>", from the size the selected jobs share). It keeps the paper catalog id,
// the custom page size and its own key consistent, shows the chosen catalog entry's name in a
// label, and records why an entry a booklet setting rules out is greyed. The cover size, cover
// media and paper source controls derive from it. GUI thread only.
class JPUIBMPaperSize : public JPUIComboBox
{
public:
    // The option's display names; with JPStyleNoComboBox the derived control builds the list.
    JPUIBMPaperSize(long session, wxWindow* parent, const CStdStr<wchar_t>& key, int style);
    JPUIBMPaperSize(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                    const CStdStr<wchar_t>& label, const std::vector<CStdStr<wchar_t>>& names,
                    int style);

    // --- Added operations ---

    // The document size the selected jobs share; empty when they differ.
    virtual CStdStr<wchar_t> GetDefaultSetting();
    // The document-size entry; -1 without one.
    virtual int GetDefaultSelection();
    virtual CStdStr<wchar_t> GetPaperCatalogKey(); // ["*QnPCMID"]
    virtual int GetPaperCatalogSel();              // [-1]
    // The model's custom size becomes the custom option's name and the last entry (appended
    // the first time), and the UI state's last custom size.
    virtual void UpdateCustomPageSize();
    virtual bool IsCustomPageSizeDefined();
    // The custom size dialog's start: the custom entry's size, else 8.5 by 11 inches.
    virtual CStdStr<wchar_t> GetInitCustomSizeSetting();
    // Stores the dialog's size as the model's custom size; whether the custom option key is
    // then the value to write.
    virtual bool SetCustomPageSizeSetting(long session, const CStdStr<wchar_t>& setting);
    virtual void PopulatePaperCatalog(long session, const CStdStr<wchar_t>& catalogId);
    using JPUIBase::PopulatePaperCatalog;

    // The catalog key's value; "-1" when the model has none.
    CStdStr<wchar_t> GetPaperCatalogSetting();
    void SetPaperCatalogSetting(const CStdStr<wchar_t>& catalogId);
    // The entry's name among the "*QnPCMID" options; untouched for "-1" and the unknown value.
    void GetPaperCatalogName(const CStdStr<wchar_t>& catalogId, CStdStr<wchar_t>& name) const;
    void UpdatePaperCatalogName();
    bool IsPaperCatalogNameSet() const;
    bool IsPaperCatalogSelected(int index) const;
    bool IsCustomPaperSizeSelected(int index) const;
    // "CustomPageSize0" on "*PageSize", "CustomPrintSize" on other keys.
    CStdStr<wchar_t> GetCustomSizeOptionKey() const;
    // The custom size dialog (in cover mode for the cover size): true with the new size, else
    // the unknown value.
    bool OpenCustomPageSizeDlg(CStdStr<wchar_t>& setting);
    // Whether a selected job's document size is a page size a constraint forbids now; that size,
    // else empty.
    bool IsDocumentSizeConstrained(CStdStr<wchar_t>& size) const;
    // For a greyed entry, records the booklet type as the reason the value is refused; false for
    // an entry that is not greyed.
    bool SetBMContraintInfo(int index, const CStdStr<wchar_t>& value);
    wxStaticText* GetCatalogNameLabel() const { return m_catalogName; }
    bool HasCustomEntry() const { return m_bCustomEntry; }

    // --- JPUIBase ---

    int GetUIType() const override;
    bool SetUIFromControl() override;
    // kModelResultFailed while busy or with nothing selected, kModelResultConstrained for a
    // greyed entry, else the model's status.
    long SetControlFromUI() override;
    // The combo box's marks, then for a perfect booklet the document-size entry greyed while a
    // selected job's document size is constrained.
    void ResetItems(bool currentOnly) override;

protected:
    void CreateUIs(long session, int style, const std::vector<CStdStr<wchar_t>>& names);
    CNComboBox& Combo() const { return *GetComboBoxHandle(); }
    wxString EntryText(int index) const;

private:
    // The leading entries of the style, in order; no custom-size entry on a printer without a
    // custom page size.
    std::vector<CStdStr<wchar_t>> LeadingEntries(int style);
    CStdStr<wchar_t> DocumentSizeEntry();
    void AddCatalogNameLabel(int style);
    // The steps of SetControlFromUI by the chosen entry; each ends with the model's status.
    long ChooseDocumentSize(int index);
    long ChooseCatalogEntry();
    long ChooseCustomEntry();
    long ChooseOption(int index);
    // Writes an option (for the custom option also the size its entry names).
    long WriteOption(const CStdStr<wchar_t>& setting);
    // The model shown again after an accepted change.
    long ShowModelAfter(long status);

    bool m_bCustomEntry = false;           // the last entry names the custom size
    wxStaticText* m_catalogName = nullptr; // child window; null without the catalog entry
    CStdStr<wchar_t> m_documentSizeText;   // "Same as document size" with its entry, else empty
};
