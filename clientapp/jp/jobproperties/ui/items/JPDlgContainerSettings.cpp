// The job dialog's paper-catalog check and population, and its controls to and from key/value
// lists.
#include "JPDlgContainer.h"

#include "DialogItemRoles.h"
#include "JPUIBase.h"

#include "JPCtrlData.h"
#include "JPUIControlType.h"
#include "JPUISession.h"
#include "StrUtl.h"

#include "QnControlInfo.h"
#include "QnMMSetting.h"

#include <cwchar>

namespace {

constexpr const wchar_t* PageSizeKey = L"*PageSize";
constexpr const wchar_t* PrintSizeKey = L"*QnPrintSize";
// This is a value of the print-size key; the starred key below carries the dimensions in a pair of
// its own.
constexpr const wchar_t* CustomPrintSizeOptionKey = L"CustomPrintSize";
constexpr const wchar_t* CustomPrintSizeKey = L"*CustomPrintSize";
constexpr const wchar_t* PageRangeKey = L"PageRange";

// Both numbers of "width height" in single precision, as the catalog and the control write them
// ("612" and "612.0" are one size); false when the text holds fewer than two numbers.
bool ReadSize(const CStdStr<wchar_t>& text, float& width, float& height)
{
    // Text after the second number is ignored, so "612 792 x" still reads as 612 by 792, while
    // "612" alone fails.
    return std::swscanf(text.c_str(), L"%f %f", &width, &height) == 2;
}

// Two texts that cannot be read do not count as the same size, even when they are identical.
bool SameSize(const CStdStr<wchar_t>& a, const CStdStr<wchar_t>& b)
{
    float widthA = 0, heightA = 0, widthB = 0, heightB = 0;
    return ReadSize(a, widthA, heightA) && ReadSize(b, widthB, heightB) && widthA == widthB &&
           heightA == heightB;
}

bool IsDriverUI(long session)
{
    const JPUISession* owner = GetControlData(static_cast<int32_t>(session));
    return owner != nullptr && owner->GetUIType() == JPUITypeDriver;
}

QnControlInfo* ModelOf(long session)
{
    const JPUISession* owner = GetControlData(static_cast<int32_t>(session));
    return owner != nullptr ? owner->GetControlInfo() : nullptr;
}

CStdStr<wchar_t> KeyOf(const JPUIBase& ui)
{
    return ui.GetKey().ToStdWstring();
}

} // namespace

// Looks up the control of each pair and tests just the disabled ones, since an enabled control can
// take the new value. A disabled control blocks unless it already has the pair's value, or the
// same dimensions for a custom size. The loop goes on after the first blocker so that the caller
// gets the full list.
bool JPDlgContainer::CanPaperCatalogPopulated(const CStdStr<wchar_t>& mediaId,
                                              std::vector<KeyValue>& blockers, int index)
{
    QnControlInfo* model = Model();
    if (model == nullptr)
        return true;
    std::vector<KeyValue> entry;
    model->GetPaperCatalogItemPPDvalues(mediaId, entry);
    if (UIBase* range = GetUIBaseFromKeyword(PageRangeKey, 0)) {
        wxString shown;
        range->GetUISelection(shown);
        // This page range lets the entry pass before any control is looked at.
        if (shown == "1-")
            return true;
    }
    // The position of the entry's custom dimensions, or negative when it has none; a control on a
    // custom size is then compared by option key like the others.
    const int customSize = StrUtl::FindKey(entry, QnControlInfo::GetCustomPageSizeKey().c_str(),
                                           /*byValue=*/false);
    bool passes = true;
    for (const KeyValue& pair : entry) {
        auto* ui = dynamic_cast<JPUIBase*>(GetUIBaseFromKeyword(pair.key, index));
        if (ui == nullptr || ui->IsEnabled())
            continue;
        const CStdStr<wchar_t> key = KeyOf(*ui);
        wxString shown;
        ui->GetUISelection(shown);
        CStdStr<wchar_t> current;
        // The entry holds option keys, not display texts, so the shown text is converted before
        // the comparison.
        DisplayStringToOptionKey(key, shown.ToStdWstring(), current);
        const bool documentDefault = QnMMSetting::IsDocumentDefaultSetting(current);
        // The document-default choice names no value of its own, so the control's setting replaces
        // it. The flag was taken beforehand because the choice of size below still needs it.
        if (documentDefault)
            ui->GetControlSetting(current);
        if (model->IsCustomPageSizeSetting(KeyValue(key, current)) && customSize >= 0) {
            auto* pageSize = dynamic_cast<const CustomPageSizeRole*>(ui);
            // Under the document default the control's own custom size is not what applies, so the
            // dimensions come from the model.
            const CStdStr<wchar_t> size =
                documentDefault || pageSize == nullptr ? model->GetCustomPageSizeSetting(-1)
                                                       : pageSize->GetCustomPageSizeSetting();
            // Equal option keys are not enough for custom sizes: a disabled control at "612 792"
            // blocks an entry of "595 842" although both are custom.
            if (SameSize(entry[static_cast<std::size_t>(customSize)].value, size))
                continue;
        } else if (current == pair.value) {
            continue;
        }
        blockers.emplace_back(key, ui->GetUIName(wxString()).ToStdWstring());
        passes = false;
    }
    return passes;
}

void JPDlgContainer::PopulatePaperCatalog(long session, const CStdStr<wchar_t>& mediaId, JPUIBase*)
{
    QnControlInfo* model = ModelOf(session);
    if (model == nullptr)
        return;
    std::vector<KeyValue> entry;
    model->GetPaperCatalogItemPPDvalues(mediaId, entry);
    if (IsDriverUI(session)) {
        // The driver prints on the print size; the page size stays the document's.
        for (KeyValue& pair : entry) {
            // The renaming works on a local copy of the entry. A custom page size ends as
            // "*QnPrintSize" with the value "CustomPrintSize", and its dimensions move to
            // "*CustomPrintSize".
            if (pair.key == PageSizeKey)
                pair.key = PrintSizeKey;
            else if (pair.key == QnControlInfo::GetCustomPageSizeKey())
                pair.key = CustomPrintSizeKey;
        }
        // Runs after the renaming, because it looks for the print-size key that the first loop
        // puts in.
        for (KeyValue& pair : entry) {
            if (pair.key == PrintSizeKey && model->IsCustomPageSizeSetting(pair))
                pair.value = CustomPrintSizeOptionKey;
        }
    }
    // The pair's key just finds the control. The whole list is passed on because a custom size is
    // spread over two pairs; a key without a control gives null, which is ignored there.
    for (const KeyValue& pair : entry)
        SetUIFromSettings(entry, dynamic_cast<JPUIBase*>(GetUIBaseFromKeyword(pair.key, 0)));
}

void JPDlgContainer::SetUIFromSettings(const std::vector<KeyValue>& pairs, JPUIBase* ui)
{
    QnControlInfo* model = Model();
    if (ui == nullptr || model == nullptr)
        return;
    // In the driver the list carries the print size in place of the page size, so a page-size
    // control looks under that key.
    CStdStr<wchar_t> key = KeyOf(*ui);
    if (key == PageSizeKey && IsDriverUI(m_nSession))
        key = PrintSizeKey;
    // A control whose key is not in the list keeps its selection.
    const int found = StrUtl::FindKey(pairs, key.c_str(), /*byValue=*/false);
    if (found < 0)
        return;
    const KeyValue& pair = pairs[static_cast<std::size_t>(found)];
    CStdStr<wchar_t> text;
    if (model->IsCustomPageSizeSetting(pair)) {
        CStdStr<wchar_t> optionKey = QnControlInfo::GetCustomPageSizeOptionKey();
        CStdStr<wchar_t> sizeKey = QnControlInfo::GetCustomPageSizeKey();
        // Option key and size key switch together: a list without custom page dimensions is read
        // as one with print dimensions.
        if (StrUtl::FindKey(pairs, sizeKey.c_str(), /*byValue=*/false) < 0) {
            optionKey = CustomPrintSizeOptionKey;
            sizeKey = CustomPrintSizeKey;
        }
        // The option key alone does not tell the size, so the text is filled with the dimensions
        // before the control turns it into its display text.
        text = StrUtl::GetValue(pairs, sizeKey.c_str());
        ui->OptionKeyToDisplayString(optionKey, text);
    } else if (!ui->OptionKeyToDisplayString(pair.value, text)) {
        // The control's own wording comes first; the dialog's conversion is asked when the control
        // does not know the value.
        OptionKeyToDisplayString(key, pair.value, text);
    }
    ui->SetUISelection(wxString(text));
    if (ui->GetUISelection() == -1)
        ui->SetUISelection(0L);
}

// Reads the shown text back into pairs in the form SetUIFromSettings expects. Pairs are appended
// without a look for an earlier one of the same key.
void JPDlgContainer::SetSettingsFromUI(std::vector<KeyValue>& pairs, JPUIBase* ui)
{
    QnControlInfo* model = Model();
    if (ui == nullptr || model == nullptr)
        return;
    const CStdStr<wchar_t> key = KeyOf(*ui);
    wxString shown;
    ui->GetUISelection(shown);
    CStdStr<wchar_t> optionKey;
    // The outcome is kept for later because the custom-size case comes first and already needs the
    // option key.
    const bool converted = ui->DisplayStringToOptionKey(shown.ToStdWstring(), optionKey);
    auto* pageSize = dynamic_cast<const CustomPageSizeRole*>(ui);
    if (ui->GetUIType() == JPUIControlType::PageSize && pageSize != nullptr &&
        model->IsCustomPageSizeSetting(KeyValue(key, optionKey))) {
        // A "*PageSize" control writes the page-size option key and dimensions; a control with
        // another key writes the print-size ones. With 612 by 792 points, the second pair then
        // holds the dimensions and the first says that the size is custom.
        if (key == PageSizeKey) {
            pairs.emplace_back(key, QnControlInfo::GetCustomPageSizeOptionKey());
            pairs.emplace_back(QnControlInfo::GetCustomPageSizeKey(),
                               pageSize->GetCustomPageSizeSetting());
        } else {
            pairs.emplace_back(key, CustomPrintSizeOptionKey);
            pairs.emplace_back(CustomPrintSizeKey, pageSize->GetCustomPageSizeSetting());
        }
        return;
    }
    // The control's own conversion takes precedence over the model's.
    if (converted) {
        pairs.emplace_back(key, optionKey);
        return;
    }
    // Neither the control nor the model names the text: it is kept as the value itself.
    if (DisplayStringToOptionKey(key, shown.ToStdWstring(), optionKey) >= 0)
        pairs.emplace_back(key, optionKey);
    else
        pairs.emplace_back(key, shown.ToStdWstring());
}
