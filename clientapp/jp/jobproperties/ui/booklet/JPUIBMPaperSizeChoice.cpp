// JPUIBMPaperSize: what a chosen entry writes, and the entries a booklet setting greys.
#include "JPUIBMPaperSize.h"

#include "CNComboBox.h"
#include "JPUIBMMaker.h"

#include "JPUIControlType.h"
#include "JPUISession.h"
#include "JobManager.h"

#include "QnControlInfo.h"
#include "QnModelResult.h"
#include "QnUnknownSetting.h"

namespace {

const wchar_t* const BookletKey = L"*QnRIPBooklet";
const wchar_t* const PageSizeKey = L"*PageSize";
const wchar_t* const NoCatalogEntry = L"-1";

} // namespace

// Sorts the selected entry into one of four paths, trying the special entries before the plain
// options. While m_bUpdating is set the list is being refilled or a dialog is open, so a selection
// arriving then is not written to the model.
long JPUIBMPaperSize::SetControlFromUI()
{
    if (m_bUpdating)
        return kModelResultFailed;
    const int selected = static_cast<int>(GetUISelection());
    // Must come before the next comparison: GetDefaultSelection() is -1 without a document-size
    // entry, and a missing selection would match it.
    if (selected < 0)
        return kModelResultFailed;
    if (selected == GetDefaultSelection())
        return ChooseDocumentSize(selected);
    if (IsPaperCatalogSelected(selected))
        return ChooseCatalogEntry();
    const int type = GetUIType();
    // Controls of other types do not open the custom size dialog from here; their custom entry
    // goes through ChooseOption.
    if (IsCustomPaperSizeSelected(selected) &&
        (type == JPUIControlType::BMPaperSize || type == JPUIControlType::BMCoverSize))
        return ChooseCustomEntry();
    return ChooseOption(selected);
}

long JPUIBMPaperSize::ChooseDocumentSize(int index)
{
    CStdStr<wchar_t> setting = GetDefaultSetting();
    if (setting.empty()) {
        // The selected jobs no longer share a size: there is nothing to take over.
        ShowModelAfter(kModelResultOk);
        return kModelResultFailed;
    }
    CStdStr<wchar_t> dimensions;
    QnControlInfo& model = Model();
    if (!IsUnknownSetting(setting)) {
        CStdStr<wchar_t> name;
        // A size that is no option of this key is written as a custom size: the custom key becomes
        // the setting and the size itself moves to dimensions.
        if (model.GetControlOptionName(Key(), setting, name) < 0) {
            dimensions = setting;
            setting = QnControlInfo::GetCustomPageSizeOptionKey();
        }
    }
    // Tested before the first write, so a refused choice leaves the catalog id and the size in the
    // model as they were.
    if (SetBMContraintInfo(index, setting))
        return kModelResultConstrained;
    SetPaperCatalogSetting(NoCatalogEntry);
    if (dimensions.empty())
        return WriteOption(setting);
    // The size is already known here, so WriteOption, which looks it up from the selected entry's
    // text, is bypassed.
    model.SetCustomPageSizeSetting(dimensions);
    return ShowModelAfter(SetControlSetting(setting));
}

long JPUIBMPaperSize::ChooseCatalogEntry()
{
    SetDialogOn(true);
    // Held while the dialog is open, so a nested SetControlFromUI gives up at once. It is released
    // before ShowModelAfter, which sets and clears the same flag itself.
    m_bUpdating = true;
    CStdStr<wchar_t> catalogId = GetPaperCatalogSetting();
    if (OpenPaperCatalogUI(m_nSession, catalogId, /*mixedMedia=*/false)) {
        SetPaperCatalogSetting(catalogId);
        UpdatePaperCatalogName();
        PopulatePaperCatalog(m_nSession, catalogId);
    }
    m_bUpdating = false;
    SetDialogOn(false);
    // Reached after a cancel too: the selection still stands on the catalog entry and has to go
    // back to what the model holds.
    return ShowModelAfter(kModelResultOk);
}

long JPUIBMPaperSize::ChooseCustomEntry()
{
    CStdStr<wchar_t> setting;
    if (!OpenCustomPageSizeDlg(setting))
        return ShowModelAfter(kModelResultOk);
    if (SetCustomPageSizeSetting(m_nSession, setting))
        setting = GetCustomSizeOptionKey();
    // Renames the custom entry before the write, because WriteOption reads the size back from the
    // selected entry's text.
    UpdateCustomPageSize();
    SetPaperCatalogSetting(NoCatalogEntry);
    return WriteOption(setting);
}

long JPUIBMPaperSize::ChooseOption(int index)
{
    // The custom entry is the last one, so in a list of 12 it has index 11. Its greying is the
    // only one tested on this path.
    const bool isCustomEntry = m_bCustomEntry && index == static_cast<int>(Combo().GetCount()) - 1;
    if (isCustomEntry && SetBMContraintInfo(index, GetCustomSizeOptionKey()))
        return kModelResultConstrained;
    wxString setting;
    GetUISetting(setting);
    SetPaperCatalogSetting(NoCatalogEntry);
    return WriteOption(setting.ToStdWstring());
}

long JPUIBMPaperSize::WriteOption(const CStdStr<wchar_t>& setting)
{
    QnControlInfo& model = Model();
    if (model.IsCustomPageSizeSetting(KeyValue(Key(), setting))) {
        // The custom entry names its size; the text of "Custom Paper Size..." names none.
        wxString text;
        GetUISelection(text);
        CStdStr<wchar_t> size;
        // A text that yields no known size leaves the model's custom size untouched; the option
        // itself is still written below.
        if (model.GetControlOptionKeyFromName(QnControlInfo::GetCustomPageSizeKey(),
                                              text.ToStdWstring(), size, -1) >= 0 &&
            !size.empty() && !IsUnknownSetting(size))
            model.SetCustomPageSizeSetting(size);
    }
    return ShowModelAfter(SetControlSetting(setting));
}

long JPUIBMPaperSize::ShowModelAfter(long status)
{
    // After a failed write the control is not refilled, so the user's choice stays on display.
    if (status < 0)
        return status;
    m_bUpdating = true;
    SetUIFromControl();
    m_bUpdating = false;
    return status;
}

// --- Greyed entries ---

bool JPUIBMPaperSize::IsDocumentSizeConstrained(CStdStr<wchar_t>& size) const
{
    // Asks about "*PageSize" whatever the control's own key is, and stops at the first constrained
    // job, so size names one job even when several are affected.
    QnControlInfo& model = Model();
    std::vector<int32_t> selected;
    model.GetJobSelected(selected);
    const JobManager& jobs = Session().GetJobManager();
    for (int32_t job : selected) {
        const CStdStr<wchar_t> jobSize = jobs.GetDocumentSize(job);
        bool constrained = false;
        model.IsControlOptionConstrained(KeyValue(PageSizeKey, jobSize), constrained);
        if (constrained) {
            size = jobSize;
            return true;
        }
    }
    size.clear();
    return false;
}

bool JPUIBMPaperSize::SetBMContraintInfo(int index, const CStdStr<wchar_t>& value)
{
    // Relies on the marks already on the list, such as those of ResetItems; the model is not asked
    // again.
    if (Combo().ItemEnabled(index))
        return false;
    QnControlInfo& model = Model();
    KeyValue booklet(BookletKey, L"");
    model.GetControlCurrentSetting(booklet.key, booklet.value);
    KeyValue chosen(Key(), value);
    // The unknown value would not name the refused size, so the constrained document size replaces
    // it, or an empty value when no selected job's size is constrained.
    if (IsUnknownSetting(chosen.value))
        IsDocumentSizeConstrained(chosen.value);
    model.SetConstraintInfo(booklet, chosen);
    return true;
}

void JPUIBMPaperSize::ResetItems(bool currentOnly)
{
    JPUIComboBox::ResetItems(currentOnly);
    const int documentEntry = GetDefaultSelection();
    // A control of another type, such as the paper source, keeps the base class's marks alone.
    if (GetUIType() != JPUIControlType::BMPaperSize || documentEntry < 0)
        return;
    bool perfect = false;
    bool topBinding = false;
    JPUIBMMaker::GetCurrentTypeBinding(m_nSession, perfect, topBinding);
    CStdStr<wchar_t> constrainedSize;
    // Only perfect binding rules the document's size out; any other type gives it back.
    Combo().EnableItem(documentEntry, !perfect || !IsDocumentSizeConstrained(constrainedSize));
}
