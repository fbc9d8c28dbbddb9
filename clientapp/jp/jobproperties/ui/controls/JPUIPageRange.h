#pragma once

#include "JPUIBaseControl.h"

#include <vector>

class wxRadioButton;
class wxTextCtrl;

// The print-range control: one radio button per option of the page-range key ("All pages", ...)
// and up to three rows in which the user types a range list, for pages, records (variable-data
// jobs, where the server offers record ranges) and sheets (imposed jobs, where imposition is
// available). A typed page range becomes the value of the page-range key itself; a record or
// sheet range goes into the four print-range options (PrintRangeKeys.h) and the key becomes
// unknown. Only the row that suits the selected jobs is enabled. A checked row's list is checked
// when the focus leaves it and when the window validates.
//
// The ids of the run: per row its option radio button (when the key has an option for the
// row), its row radio button and the row's text field (the radio's id + 1). GUI thread only.
class JPUIPageRange : public JPUIBaseControl
{
public:
    enum Row
    {
        PagesRow = 0,
        RecordsRow = 1,
        SheetsRow = 2,
        RowCount = 3,
    };

    JPUIPageRange(long session, wxWindow* parent, const CStdStr<wchar_t>& key, int style);

    // The job's print range as the job summary shows it: its record or sheet range when it has
    // one, else the display name of its value of the key.
    static void GetJobPageRangeUISetting(long session, int32_t job, const CStdStr<wchar_t>& key,
                                         CStdStr<wchar_t>& text);

    // --- Rows ---

    wxRadioButton* GetRangeRadioButton(Row row) const;
    wxTextCtrl* GetRangeTextCtrl(Row row) const;
    // The row's radio button is checked.
    bool IsRangeSelected(Row row) const;
    // The row's radio button is enabled.
    bool IsRangeEnabled(Row row) const;
    bool IsPagesEnabled() const { return IsRangeEnabled(PagesRow); }
    bool IsSheetsEnabled() const { return IsRangeEnabled(SheetsRow); }
    // Puts the text into the row and checks its radio button alone.
    void SetRangeSelection(Row row, const wxString& text);
    // The text field of the checked row; null when an option is chosen.
    wxTextCtrl* GetSelectedRangeControl() const;
    // The option radio buttons, in the model's option order.
    wxRadioButton* GetOptionRadioButton(std::size_t index) const;
    std::size_t GetOptionCount() const { return m_optionRadioIds.size(); }

    // --- What the selected jobs allow ---

    bool IsVDPEnabled() const;
    bool IsVDPJob() const;
    bool IsVDP() const;
    bool IsImposeEnabled() const;
    // True for no selected jobs.
    bool IsImposeJob() const;
    bool IsImpose() const;

    // --- UIBase ---

    using UIBase::GetUISelection;
    using UIBase::SetUISelection;
    // An option's name checks its radio button; any other text goes into the first enabled row.
    void SetUISelection(const wxString& text) override;
    // The checked row's text, else the checked option's name, else empty.
    void GetUISelection(wxString& text) const override;
    // Shows and enables the rows the jobs allow.
    void EnableUI(bool enable) override;
    // A checked row with an empty or malformed list: the message, the field focused.
    bool ValidateSetting(wxControl** failing) override;
    void OnRadioButton(wxCommandEvent& event) override;
    void OnKillFocus(wxFocusEvent& event) override;

    // --- JPUIBase ---

    int GetUIType() const override;
    bool UpdateUIFromControl() override;
    bool SetUIFromControl() override;
    // Records and sheets go into the print-range options, pages and options into the key. A
    // refused print-range write leaves the options and the key as they were (its status).
    long SetControlFromUI() override;
    bool IsCurrentSettingValid() const override;
    // A typed range is its own key: texts that name no option pass unchanged.
    bool DisplayStringToOptionKey(const CStdStr<wchar_t>& text,
                                  CStdStr<wchar_t>& key) const override;
    bool OptionKeyToDisplayString(const CStdStr<wchar_t>& key,
                                  CStdStr<wchar_t>& text) const override;

private:
    void CreateUI();
    // Labels of the rows in screen order, with the row each stands for.
    std::vector<std::pair<Row, CStdStr<wchar_t>>> RowLabels() const;
    void ShowUIs();
    void EnableRange(Row row, bool enable);
    // The row's text enabled exactly when its radio button is checked (and enabled).
    void EnableRange(Row row);
    void EnableUIs();
    void DeselectRadioButtons();
    void ShowRange(Row row, const CStdStr<wchar_t>& range);
    void DisplayErrorMessage();

    std::vector<int> m_optionRadioIds;      // in the model's option order
    std::vector<int> m_rangeRadioIds;       // pages, records, sheets
    wxRadioButton* m_pNoneButton = nullptr; // hidden: checked when nothing is (GTK)
};
