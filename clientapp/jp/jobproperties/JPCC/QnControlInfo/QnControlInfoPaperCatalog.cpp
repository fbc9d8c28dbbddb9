// The model's side of its paper catalog: creating the catalog and its control, handing in the
// server's catalog, and the facade operations over the catalog.

#include "QnControlInfo.h"

#include "QnPaperCatalogInfo.h"
#include "QnSettingControl.h"

#include <wx/translation.h>

namespace {

// Sets up the paper catalog and its control when the model has a server and the description asks
// for a catalog, then fills it and answers questions about it. InitPaperCatalogInfo has to run
// before SetPCData, which stores the server's headers and rows and, on request, rebuilds the
// control's options and constraints. Without a catalog the queries give failed, false, 0, -1 or an
// empty key. ResetPaperCatalogControl is the exception, as it works on the control and never
// touches the catalog object.
const wchar_t* const CatalogKeyword = L"*QnPCMID";
const wchar_t* const CatalogInUseKeyword = L"*QnPCInUse";
// Key of the "none defined" option. It is both the control's default and the value a reset
// selects.
const wchar_t* const NoEntry = L"-1";

} // namespace

int32_t QnControlInfo::InitPaperCatalogInfo()
{
    if (!m_hasServer || GetAttrValueString(L"QnPaperCatalog").empty())
        return kModelResultFailed;
    // wxTRANSLATE only marks the text for the message catalog and returns it unchanged, so the
    // untranslated name is what gets stored here.
    const wchar_t* const name = wxTRANSLATE(L"Paper catalog");
    QnControl* catalog = CreateControl(L"FPMedia", UITypePickOne, L"", KeyValue(CatalogKeyword, name),
                                       /*atFront=*/true);
    // The control's name is translated as the copies control's is, then its "no entry" option.
    m_addedControls.emplace_back(CatalogKeyword, name);
    m_addedControls.emplace_back(CatalogKeyword, L"");
    m_addedControls.emplace_back(NoEntry, wxTRANSLATE(L"none defined"));
    if (QnSettingControl* setting = ToSettingControl(catalog))
        (void)setting->SetPPDDefault(NoEntry, L"");
    m_paperCatalogInfo = std::make_unique<QnPaperCatalogInfo>(this);
    if (catalog != nullptr)
        catalog->AddFlags(L"Impose");
    // The in-use control starts as False and is disabled, hidden and internal, so it is not
    // offered to the user. GetControlsCurrentSettings leaves internal controls out of its list,
    // and HandleRelayConstraints skips this keyword too.
    if (QnSettingControl* inUse = FindSettingControl(CatalogInUseKeyword)) {
        (void)inUse->SetPPDDefault(L"False", L"");
        inUse->SetInitiallyEnabled(false);
        inUse->SetEnabled(false);
        inUse->SetHidden(true);
        inUse->SetInternal(true);
        inUse->SetResettable(false);
    }
    return kModelResultOk;
}

int32_t QnControlInfo::SetPCData(const std::vector<KeyValue>& headers,
                                 const std::vector<PaperCatalogRow>& rows, bool rebuild)
{
    if (m_paperCatalogInfo == nullptr)
        return kModelResultFailed;
    m_paperCatalogInfo->SetHeaders(headers);
    m_paperCatalogInfo->SetData(rows);
    // Without a rebuild only the stored headers and rows change; the control keeps the options and
    // constraints it had.
    if (!rebuild)
        return kModelResultOk;
    // The options are set before the constraints, and only the result of the constraints reaches
    // the caller.
    m_paperCatalogInfo->SetOptions();
    return m_paperCatalogInfo->SetConstraints();
}

int32_t QnControlInfo::GetPaperCatalogHeaders(std::vector<KeyValue>& headers) const
{
    // Cleared before the check, so a failed call leaves an empty list and not the caller's old
    // headers.
    headers.clear();
    if (m_paperCatalogInfo == nullptr)
        return kModelResultFailed;
    headers = m_paperCatalogInfo->GetHeaders();
    return kModelResultOk;
}

int32_t QnControlInfo::ResetPaperCatalogControl()
{
    QnSettingControl* catalog = FindSettingControl(CatalogKeyword);
    if (catalog == nullptr)
        return kModelResultFailed;
    // Selects "none defined"; the catalog's rows and options stay in place.
    return catalog->SetSetting(NoEntry);
}

void QnControlInfo::UpdatePaperCatalogSortItems(const std::vector<int32_t>& order)
{
    if (m_paperCatalogInfo != nullptr)
        m_paperCatalogInfo->UpdateSortItems(order);
}

bool QnControlInfo::IsPaperCatalogSorted() const
{
    return m_paperCatalogInfo != nullptr && m_paperCatalogInfo->IsSorted();
}

int32_t QnControlInfo::GetNumberPaperCatalogItems() const
{
    return m_paperCatalogInfo != nullptr ? m_paperCatalogInfo->GetNumberItems() : 0;
}

int32_t QnControlInfo::GetPaperCatalogItemIndex(const std::wstring& mediaId) const
{
    // -1 stands for no catalog, because 0 would be a usable index.
    return m_paperCatalogInfo != nullptr ? m_paperCatalogInfo->GetItemIndex(mediaId) : -1;
}

bool QnControlInfo::IsPaperCatalogItemInTray(const std::wstring& mediaId) const
{
    return m_paperCatalogInfo != nullptr && m_paperCatalogInfo->IsItemInTray(mediaId);
}

int32_t
QnControlInfo::GetPaperCatalogDataRows(std::vector<std::vector<CStdStr<wchar_t>>>& rows) const
{
    // Unlike GetPaperCatalogHeaders, a failure here leaves the caller's rows as they were.
    if (m_paperCatalogInfo == nullptr)
        return kModelResultFailed;
    return m_paperCatalogInfo->GetPaperCatalogDataRows(rows);
}

int32_t QnControlInfo::GetPaperCatalogItemPPDvalues(const std::wstring& mediaId,
                                                    std::vector<KeyValue>& values) const
{
    if (m_paperCatalogInfo == nullptr)
        return kModelResultFailed;
    return m_paperCatalogInfo->GetItemPPDvalues(mediaId, values);
}

int32_t QnControlInfo::GetPaperCatalogItemPageSize(const std::wstring& mediaId,
                                                   CStdStr<wchar_t>& pageSize) const
{
    if (m_paperCatalogInfo == nullptr)
        return kModelResultFailed;
    return m_paperCatalogInfo->GetItemPageSize(mediaId, pageSize);
}

// Despite its name this fills the caller's pair for a media id. ConvertJobPropertiesFromUI uses it
// to write a name after each catalog entry. Without a catalog the pair is left untouched.
int32_t QnControlInfo::SetPaperCatalogValues(const std::wstring& mediaId, KeyValue& name) const
{
    if (m_paperCatalogInfo == nullptr)
        return kModelResultFailed;
    return m_paperCatalogInfo->SetName(mediaId, name);
}

int32_t QnControlInfo::GetMediaKeysRelatedToPC(std::vector<KeyValue>& values) const
{
    if (m_paperCatalogInfo == nullptr)
        return kModelResultFailed;
    return m_paperCatalogInfo->GetMediaKeysRelatedToPC(values);
}

CStdStr<wchar_t> QnControlInfo::GetPaperCatalogItemKey(int32_t index) const
{
    return m_paperCatalogInfo != nullptr ? m_paperCatalogInfo->GetItemKey(index)
                                         : CStdStr<wchar_t>();
}
