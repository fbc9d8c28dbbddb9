/*
 * Shows the cover's media as a choice between the body's media and one named catalog entry. The
 * setting holds a catalog id while the combo shows a name, so SetUIFromControl translates the id
 * and reuses a single extra entry for it. The same refresh switches the page size and cover tray
 * constraints to suit the selection.
 */
#include "JPUIBMCoverMedia.h"

#include "CNComboBox.h"

#include "JPUIControlType.h"
#include "UILanguageManager.h"

#include "QnControlInfo.h"
#include "QnUnknownSetting.h"

namespace {

const wchar_t* const CoverMediaKey = L"*QnCoverSizePCMID";
const wchar_t* const CatalogKey = L"*QnPCMID";
const wchar_t* const PageSizeKey = L"*PageSize";
const wchar_t* const CoverTrayKey = L"*QnBookCoverTray";
const wchar_t* const SameAsBody = L"-1";

} // namespace

JPUIBMCoverMedia::JPUIBMCoverMedia(long session, wxWindow* parent, const CStdStr<wchar_t>& label,
                                   int style)
    : JPUIBMPaperSize(session, parent, CoverMediaKey, label, {}, style)
{
    // SetUIFromControl counts on this entry being there: it is the fallback selection and the last
    // fixed position.
    Combo().SetString(SameAsBodyEntry, UILanguageManager::Localize1("Same as body"), true);
}

CStdStr<wchar_t> JPUIBMCoverMedia::GetDefaultSetting()
{
    return SameAsBody;
}

int JPUIBMCoverMedia::GetDefaultSelection()
{
    return SameAsBodyEntry;
}

CStdStr<wchar_t> JPUIBMCoverMedia::GetPaperCatalogKey()
{
    return CoverMediaKey;
}

// Overridden as empty, so a catalog id passed here changes no setting.
void JPUIBMCoverMedia::PopulatePaperCatalog(long, const CStdStr<wchar_t>&) {}

int JPUIBMCoverMedia::GetUIType() const
{
    return JPUIControlType::BMCoverMedia;
}

bool JPUIBMCoverMedia::SetUIFromControl()
{
    UpdatePaperCatalogName();
    CStdStr<wchar_t> catalogId;
    GetControlSetting(catalogId);
    int selection = SameAsBodyEntry;
    // "-1" and an unknown setting both keep the "Same as body" selection.
    if (catalogId != SameAsBody && !IsUnknownSetting(catalogId)) {
        CStdStr<wchar_t> name;
        GetPaperCatalogName(catalogId, name);
        CNComboBox& combo = Combo();
        // With three entries the name is appended as index 3; with four, index 3 is overwritten,
        // so names shown earlier do not pile up.
        if (combo.GetCount() == SameAsBodyEntry + 1) {
            selection = combo.Append(wxString(name), true);
        } else {
            selection = static_cast<int>(combo.GetCount()) - 1;
            combo.SetString(selection, wxString(name), true);
        }
    }
    SetUISelection(static_cast<long>(selection));
    // A cover of its own media may come from a tray the body's page size rules out.
    Model().DisableConstraints(PageSizeKey, CoverTrayKey,
                               /*disable=*/selection != SameAsBodyEntry);
    return true;
}

bool JPUIBMCoverMedia::DisplayStringToOptionKey(const CStdStr<wchar_t>& text,
                                                CStdStr<wchar_t>& catalogId) const
{
    // A negative result means no match and is reported as false.
    return Model().GetControlOptionKeyFromName(CatalogKey, text, catalogId, -1) >= 0;
}

bool JPUIBMCoverMedia::OptionKeyToDisplayString(const CStdStr<wchar_t>& catalogId,
                                                CStdStr<wchar_t>& text) const
{
    return Model().GetControlOptionNameFromKey(CatalogKey, catalogId, text, -1) >= 0;
}
