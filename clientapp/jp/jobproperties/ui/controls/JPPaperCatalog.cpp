/*
 * Fills the view behind the paper catalog dialog from a session's model and marks which entries to
 * leave out and which to show as constrained. GetUIPaperCatalogInfo loads headers and rows and
 * then runs Init, which sizes both flag vectors to the rows. SetMixedMedia and SetFilters write
 * those flags by row index, so they must come after it. The model is looked up anew from the
 * session id in every call that needs it, and a missing one leaves Init's flags standing.
 */
#include "JPPaperCatalog.h"

#include "CNComboBox.h"
#include "JPCtrlData.h"
#include "JPUISession.h"

#include "QnControlInfo.h"
#include "QnCustomPageSizeInfo.h"
#include "QnMMRange.h"

namespace {

const wchar_t* const PaperCatalogKey = L"*QnPCMID";

QnControlInfo* ModelOf(long session)
{
    JPUISession* owner = GetControlData(static_cast<int32_t>(session));
    return owner != nullptr ? owner->GetControlInfo() : nullptr;
}

bool Outside(int64_t value, const QUARNRANGE& range)
{
    return value < static_cast<int64_t>(range.lower) || value > static_cast<int64_t>(range.upper);
}

} // namespace

void JPPaperCatalog::Init(long session)
{
    m_mixedMedia = false;
    m_filtered.assign(m_rows.size(), false);
    m_constrained.assign(m_rows.size(), true);
    const QnControlInfo* model = ModelOf(session);
    if (model == nullptr)
        return;
    // This query counts entries from 1, while the key lookups in the filters below count from 0.
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_constrained[i] = model->IsPaperCatalogItemConstrained(static_cast<int32_t>(i) + 1);
}

void JPPaperCatalog::SetMixedMedia(long session, CNComboBox* combo)
{
    const QnControlInfo* model = ModelOf(session);
    if (model != nullptr && combo != nullptr) {
        for (size_t i = 0; i < m_rows.size(); ++i) {
            const CStdStr<wchar_t> mediaId = model->GetPaperCatalogItemKey(static_cast<int32_t>(i));
            CStdStr<wchar_t> name;
            model->GetControlOptionNameFromKey(PaperCatalogKey, mediaId, name, -1);
            const int k = combo->FindString(wxString(name), /*bCase=*/true);
            // An entry that is dropped here keeps the constrained flag Init gave it.
            if (k == wxNOT_FOUND)
                m_filtered[i] = true;
            else
                m_constrained[i] = !combo->ItemEnabled(k);
        }
    }
    m_mixedMedia = true;
}

void JPPaperCatalog::SetFilters(long session, const QUARNRANGE& width, const QUARNRANGE& height)
{
    // Equal bounds count as no filter too, so a range of 0 to 0 in either direction lists every
    // entry.
    if (!(width.lower < width.upper && height.lower < height.upper)) {
        m_filtered.assign(m_rows.size(), false);
        return;
    }
    const QnControlInfo* model = ModelOf(session);
    if (model == nullptr)
        return;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const CStdStr<wchar_t> mediaId = model->GetPaperCatalogItemKey(static_cast<int32_t>(i));
        CStdStr<wchar_t> pageSize;
        model->GetPaperCatalogItemPageSize(mediaId, pageSize);
        int64_t w = 0;
        int64_t h = 0;
        bool hasHeight = false;
        ReadPageSize(pageSize, w, h, hasHeight);
        // An entry without a height is judged by its width alone.
        m_filtered[i] = Outside(w, width) || (hasHeight && Outside(h, height));
    }
}

void JPPaperCatalog::ReadPageSize(const std::wstring& text, int64_t& width, int64_t& height,
                                  bool& hasHeight)
{
    const size_t blank = text.find(L' ');
    hasHeight = blank != std::wstring::npos;
    // Without a blank the position is npos, and substr then takes the whole text as the width.
    width = QnCustomPageSizeInfo::ReadHundredths(text.substr(0, blank));
    height = hasHeight ? QnCustomPageSizeInfo::ReadHundredths(text.substr(blank + 1)) : 0;
}

int32_t GetUIPaperCatalogInfo(long session, JPPaperCatalog* catalog)
{
    const QnControlInfo* model = ModelOf(session);
    int32_t result = kModelResultFailed;
    if (model != nullptr) {
        result = model->GetPaperCatalogHeaders(catalog->m_headers);
        if (result >= 0)
            result = model->GetPaperCatalogDataRows(catalog->m_rows);
    }
    catalog->Init(session);
    return result;
}
