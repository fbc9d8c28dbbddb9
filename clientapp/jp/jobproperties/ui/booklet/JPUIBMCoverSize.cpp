/*
 * Offers the booklet cover's size in a combo box, together with sizes chosen before. A chosen text
 * is converted to an option key and put at the front of the list in the UI configuration, from
 * which the tail of the combo is then rebuilt. When the option has no value, the session supplies
 * a calculated size, which is shown and written back. The remembered list belongs to the
 * configuration object; without one the current size is still shown, but no earlier sizes are
 * offered.
 */
#include "JPUIBMCoverSize.h"

#include "CNComboBox.h"
#include "CoverSizeMemory.h"
#include "JPUIConfig.h"

#include "JPCtrlData.h"
#include "JPUIControlType.h"
#include "JPUISession.h"

#include "QnControlInfo.h"
#include "QnUnknownSetting.h"

namespace {

const wchar_t* const CoverMediaKey = L"*QnCoverSizePCMID";
// Room for GTK's drop-down button and padding beside the entry's text.
constexpr int DropDownChromeWidth = 60;

} // namespace

JPUIBMCoverSize::JPUIBMCoverSize(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                                 int style)
    : JPUIBMPaperSize(session, parent, key, style)
{
    InitCustomSize(session);
}

void JPUIBMCoverSize::InitCustomSize(long session)
{
    m_currentSizeIndex = static_cast<int>(Combo().GetCount());
    AddCustomSize(session);
}

void JPUIBMCoverSize::AddCustomSize(long)
{
    CNComboBox& combo = Combo();
    // With m_currentSizeIndex at 2, entries 0 to 3 stay and the rest are deleted from the end, so
    // repeated calls do not add the remembered sizes twice.
    const unsigned int keep = static_cast<unsigned int>(m_currentSizeIndex) + 2;
    while (combo.GetCount() > keep)
        combo.Delete(combo.GetCount() - 1);
    JPUIConfig* config = Config();
    if (config == nullptr)
        return;
    std::vector<CStdStr<wchar_t>>& sizes = config->m_vecBookletCoverSizes;
    for (std::size_t i = 0; i < sizes.size() && i < CoverSizeMemory::MaxSizes; ++i) {
        CStdStr<wchar_t> text;
        // A size that cannot be converted still takes an entry, an empty one, so the entries keep
        // the order and number of the list.
        if (!OptionKeyToDisplayString(sizes[i], text))
            text.clear();
        combo.Append(wxString(text), true);
    }
    // The reference makes this cut the configuration's own list, not just what is shown.
    CoverSizeMemory::Trim(sizes);
    FitWidth();
}

void JPUIBMCoverSize::ShowCurrentSize(const wxString& text)
{
    Combo().SetString(m_currentSizeIndex, text, true);
    // The qualified call selects by index in the combo box class itself, past any override further
    // down.
    JPUIComboBox::SetUISelection(static_cast<long>(m_currentSizeIndex));
    FitWidth();
}

void JPUIBMCoverSize::FitWidth()
{
    // Sizes read "1300.00 x 900.00 Point": past the width other lists stop at.
    const int width = GetStringsMaxWidth(Combo().GetStrings(), &Combo()) + DropDownChromeWidth;
    // Only widens, so the box does not shrink when a shorter text follows.
    if (width > Combo().GetSize().x)
        Combo().SetWidth(width);
}

void JPUIBMCoverSize::SetCalculatedValue()
{
    // A cover that has a paper catalog name keeps its size; the calculated one would replace it.
    if (IsPaperCatalogNameSet())
        return;
    const CStdStr<wchar_t> size = Session().GetBookletSizeDefaultSetting(/*withSpine=*/true);
    CStdStr<wchar_t> text;
    OptionKeyToDisplayString(size, text);
    ShowCurrentSize(wxString(text));
    Combo().Refresh();
    JPUIBaseControl::SetControlFromUI();
}

// --- JPUIBMPaperSize ---

CStdStr<wchar_t> JPUIBMCoverSize::GetDefaultSetting()
{
    // Reads the size back from the text of the current entry, so that entry must be filled first.
    CStdStr<wchar_t> size;
    if (DisplayStringToOptionKey(EntryText(m_currentSizeIndex).ToStdWstring(), size))
        return size;
    return GetUnknownSetting();
}

CStdStr<wchar_t> JPUIBMCoverSize::GetPaperCatalogKey()
{
    return CoverMediaKey;
}

CStdStr<wchar_t> JPUIBMCoverSize::GetInitCustomSizeSetting()
{
    CStdStr<wchar_t> size;
    GetControlSetting(size);
    return size;
}

bool JPUIBMCoverSize::SetCustomPageSizeSetting(long, const CStdStr<wchar_t>&)
{
    return false;
}

void JPUIBMCoverSize::PopulatePaperCatalog(long session, const CStdStr<wchar_t>& catalogId)
{
    JPUISession* owner = GetControlData(static_cast<int32_t>(session));
    CStdStr<wchar_t> size;
    // A missing session, a failed lookup or an empty size leaves the setting as it was.
    if (owner == nullptr ||
        owner->GetControlInfo()->GetPaperCatalogItemPageSize(catalogId, size) < 0 || size.empty())
        return;
    // The cover wraps the booklet: the catalog's sheet lies on its side.
    SwapCustomSizeSetting(size);
    SetControlSetting(size);
}

// --- JPUIBase ---

int JPUIBMCoverSize::GetUIType() const
{
    return JPUIControlType::BMCoverSize;
}

bool JPUIBMCoverSize::SetUIFromControl()
{
    CStdStr<wchar_t> value;
    GetControlSetting(value);
    if (value.empty()) {
        // SetCalculatedValue has to come first, because GetDefaultSetting reads the entry it
        // fills.
        SetCalculatedValue();
        SetControlSetting(GetDefaultSetting());
    }
    return JPUIBMPaperSize::SetUIFromControl();
}

void JPUIBMCoverSize::SetUISelection(const wxString& text)
{
    CStdStr<wchar_t> size;
    DisplayStringToOptionKey(text.ToStdWstring(), size);
    JPUIConfig* config = Config();
    // Text that gives no usable size is still shown below but not remembered. Choosing C from A,
    // B, C makes the list C, A, B; the combo is rebuilt before ShowCurrentSize, so that its text
    // and selection are the last change.
    if (config != nullptr && !size.empty() && !IsUnknownSetting(size)) {
        CoverSizeMemory::Remember(config->m_vecBookletCoverSizes, size);
        AddCustomSize(m_nSession);
    }
    ShowCurrentSize(text);
}

void JPUIBMCoverSize::GetUISelection(wxString& text) const
{
    const int selected = GetComboBoxHandle()->GetSelection();
    // Without a selection the index is negative, and the cast would turn it into a huge position.
    text = selected == wxNOT_FOUND
               ? wxString()
               : GetComboBoxHandle()->GetString(static_cast<unsigned int>(selected));
}

bool JPUIBMCoverSize::DisplayStringToOptionKey(const CStdStr<wchar_t>& text,
                                               CStdStr<wchar_t>& size) const
{
    // Converts under the custom page size option; on false, GetDefaultSetting falls back to the
    // unknown setting.
    return Model().GetControlOptionKeyFromName(QnControlInfo::GetCustomPageSizeKey(), text, size,
                                               -1) >= 0;
}

bool JPUIBMCoverSize::OptionKeyToDisplayString(const CStdStr<wchar_t>& size,
                                               CStdStr<wchar_t>& text) const
{
    return Model().GetControlOptionNameFromKey(QnControlInfo::GetCustomPageSizeKey(), size, text,
                                               -1) >= 0;
}
