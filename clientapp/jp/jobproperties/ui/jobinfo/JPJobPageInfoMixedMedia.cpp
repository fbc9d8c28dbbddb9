// The mixed-media pages of JPJobPageInfo: the walk over the pages and the keys whose change
// matters to the views.
#include "JPJobPageInfo.h"

#include "QnControlInfo.h"
#include "QnMMSetting.h"
#include "StrUtl.h"

bool JPJobPageInfo::NeedsUpdateOnKey(const CStdStr<wchar_t>& key)
{
    if (key.empty())
        return false;
    // The watched test comes first, so the walk, and with it the move of the page number, happens
    // just for keys that are not watched.
    if (WatchedIndex(key) >= 0 || HaveMixedMediaDocumentSetting(key))
        return true;
    const QnControlInfo* model = Model();
    // The mixed-media option itself holds the page list, so its change can alter any page.
    return model != nullptr && key == model->GetMixedMediaKey();
}

bool JPJobPageInfo::HaveMixedMediaDocumentSetting(const CStdStr<wchar_t>& key)
{
    const bool watched = WatchedIndex(key) >= 0;
    enumMMSettingType kind = MMSettingNone;
    CStdStr<wchar_t> text;
    std::vector<KeyValue> settings;
    // The member is the loop counter because GetMixedMediaSetting reads the page from it. A walk
    // that finds nothing ends one past the last page, at 4 for three pages, or at 1 without mixed
    // media. Set the page anew before relying on it.
    for (m_mixedMediaPageNumber = 1;
         GetMixedMediaSetting(kind, text, settings, /*sizesOnly=*/false);
         ++m_mixedMediaPageNumber) {
        const int listed = StrUtl::FindKey(settings, key.c_str(), /*byValue=*/false);
        // A page that leaves out a watched key stops the walk, as does one that lists the key with
        // "*". A page with a value of its own, such as "False" for the duplex key, lets it go on.
        if (listed < 0 ? watched
                       : QnMMSetting::IsDocumentDefaultSetting(
                             settings[static_cast<std::size_t>(listed)].value))
            return true;
    }
    return false;
}

void JPJobPageInfo::ResetMixedMediaPageInfo()
{
    m_mixedMediaPageNumber = 1;
    m_mixedMediaPage.pageSizeName.clear();
}

bool JPJobPageInfo::GetMixedMediaSetting(enumMMSettingType& kind, CStdStr<wchar_t>& text,
                                         std::vector<KeyValue>& settings, bool sizesOnly) const
{
    const QnControlInfo* model = Model();
    if (model == nullptr || model->GetMixedMediaInfo() == nullptr)
        return false;
    // The page comes from the member, so it has to be set before this call.
    return model->GetMixedMediaSettingWithPageIndex(kind, text, settings, m_mixedMediaPageNumber,
                                                    sizesOnly);
}

bool JPJobPageInfo::GetMixedMediaPageSetting(int pageNumber, enumMMSettingType& kind,
                                             CStdStr<wchar_t>& text,
                                             std::vector<KeyValue>& settings)
{
    // The first call selects the page and fills the mixed-media record; the second reads the same
    // page again for the caller. Asking for a setting therefore changes what GetMixedMediaPageInfo
    // returns. If the first call fails, the output arguments are not touched.
    return SetMixedMediaPageInfo(pageNumber, /*sizesOnly=*/false) &&
           GetMixedMediaSetting(kind, text, settings, /*sizesOnly=*/false);
}

bool JPJobPageInfo::SetMixedMediaPageInfo(int pageNumber, bool sizesOnly)
{
    // Stored first because GetMixedMediaSetting reads it. When the page does not exist, the number
    // stays and the job's values below have been copied all the same.
    m_mixedMediaPageNumber = pageNumber;
    // The finishing, image shift and range text stay as earlier pages left them.
    m_mixedMediaPage.portrait = m_jobPage.portrait;
    m_mixedMediaPage.duplex = m_jobPage.duplex;
    m_mixedMediaPage.rotate180 = m_jobPage.rotate180;
    m_mixedMediaPage.pageSize = m_jobPage.pageSize;
    m_mixedMediaPage.mediaKind = m_jobPage.mediaKind;

    enumMMSettingType kind = MMSettingNone;
    CStdStr<wchar_t> text;
    std::vector<KeyValue> settings;
    if (!GetMixedMediaSetting(kind, text, settings, sizesOnly))
        return false;
    m_mixedMediaPage.mixedMediaKind = kind;
    if (sizesOnly)
        ApplySizes(text, settings);
    else
        ApplySettings(text, settings);
    return true;
}

void JPJobPageInfo::ApplySettings(const CStdStr<wchar_t>& rangeText,
                                  const std::vector<KeyValue>& settings)
{
    // Not tested for null: the caller gets here after GetMixedMediaSetting succeeded, which needs
    // a model. Keep that order.
    const QnControlInfo& model = *Model();
    m_mixedMediaPage.rangeText = rangeText;
    // Each pair is a copy, since a custom page size has its value replaced before it is applied.
    // Keys that the record has no use for are passed over.
    for (KeyValue pair : settings) {
        // The list carries a custom size under a key of its own.
        if (model.IsCustomPageSizeSetting(pair))
            pair.value = StrUtl::GetValue(settings, QnControlInfo::GetCustomPageSizeKey().c_str());
        (void)UpdateMediaViewSetting(pair.key, pair.value, m_mixedMediaPage);
    }
}

void JPJobPageInfo::ApplySizes(const CStdStr<wchar_t>& pageSize,
                               const std::vector<KeyValue>& settings)
{
    if (!pageSize.empty() && pageSize != m_mixedMediaPage.pageSizeName)
        (void)UpdateMediaViewSetting(WatchedKey(PageSizeRow), pageSize, m_mixedMediaPage);
    const CStdStr<wchar_t>& duplexKey = WatchedKey(DuplexRow);
    if (duplexKey.empty())
        return;
    // A page that does not list duplex keeps the job's value, which SetMixedMediaPageInfo copied
    // before this step.
    const int duplex = StrUtl::FindKey(settings, duplexKey.c_str(), /*byValue=*/false);
    if (duplex >= 0)
        (void)UpdateMediaViewSetting(duplexKey, settings[static_cast<std::size_t>(duplex)].value,
                                     m_mixedMediaPage);
}
