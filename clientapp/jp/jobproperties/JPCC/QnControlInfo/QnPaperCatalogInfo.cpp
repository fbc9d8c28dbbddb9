/*
 * Keeps the server's media entries as rows and mirrors them as options of the "*QnPCMID" control.
 * SetOptions builds those options and remembers their pointers with "-1" in slot 0, so entry i
 * sits in slot i + 1. SetConstraints, UpdateSortItems and GetItemOption rely on that shift, which
 * is why SetOptions has to run before SetConstraints whenever the rows change. The queries by
 * media id go through GetItemIndex and work on the stored rows, whose option values stay as the
 * server gave them; custom sizes are worked out on copies.
 */
#include "QnPaperCatalogInfo.h"

#include "QnControlInfo.h"
#include "QnCustomPageSizeInfo.h"
#include "QnOptionControl.h"
#include "QnRuntimeServices.h"
#include "StrUtl.h"

#include <algorithm>
#include <locale>
#include <sstream>

namespace {

const wchar_t* const CatalogKeyword = L"*QnPCMID";
const wchar_t* const NameKeyword = L"*QnPCName";
const wchar_t* const NoEntryKey = L"-1";
const wchar_t* const PageSizeKeyword = L"*PageSize";
const wchar_t* const BookCoverTrayKeyword = L"*QnBookCoverTray";
const wchar_t* const DescriptiveNameColumn = L"DescriptiveName";
const wchar_t* const DimensionColumn = L"Dimension";
const wchar_t* const FeedDirectionColumn = L"FeedDirection";
const wchar_t* const MediaKeyFlag = L"MediaKey";
const wchar_t* const PointUnit = L"Point";

bool IsColumn(const KeyValue& column, const wchar_t* id)
{
    return column.key.CompareNoCase(id) == 0;
}

// A length in hundredths as the stream writes a float: six significant digits, no trailing
// zeros, '.' as the decimal point.
CStdStr<wchar_t> LengthText(int64_t hundredths)
{
    std::wostringstream stream;
    stream.imbue(std::locale::classic());
    // For example, 21590 gives "215.9" and 29700 gives "297"; 1234567 loses its last digits and
    // gives "12345.7". The classic locale set above keeps a user locale from writing a decimal
    // comma or grouping the digits.
    stream << static_cast<double>(static_cast<float>(hundredths) / 100.0f);
    return stream.str();
}

// A dimension "width height" as "height width" when the width is the shorter side; the
// lengths are decimal numbers rounded to hundredths. Unchanged without a blank.
CStdStr<wchar_t> LongEdgeFirst(const CStdStr<wchar_t>& dimension)
{
    const std::size_t blank = dimension.find(L' ');
    if (blank == std::wstring::npos)
        return dimension;
    // Both sides are compared as whole hundredths, not as text. "612 792" gives 61200 and 79200,
    // so the result is "792 612"; "792 612" and squares come back exactly as they were written.
    const int64_t width = QnCustomPageSizeInfo::ReadHundredths(dimension.substr(0, blank));
    const int64_t height = QnCustomPageSizeInfo::ReadHundredths(dimension.substr(blank + 1));
    if (width >= height)
        return dimension;
    return LengthText(height) + L" " + LengthText(width);
}

} // namespace

QnPaperCatalogInfo::QnPaperCatalogInfo(QnControlInfo* model) : m_pModel(model) {}

QnPaperCatalogInfo::~QnPaperCatalogInfo() = default;

int32_t QnPaperCatalogInfo::GetItemIndex(const std::wstring& mediaId) const
{
    // With duplicate media ids the first entry wins, so the lookups by id do not reach a later
    // one.
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].id.key == mediaId)
            return static_cast<int32_t>(i);
    }
    return -1;
}

CStdStr<wchar_t> QnPaperCatalogInfo::GetItemKey(int32_t index) const
{
    return IsItem(index) ? m_items[index].id.key : CStdStr<wchar_t>();
}

bool QnPaperCatalogInfo::IsItemInTray(const std::wstring& mediaId) const
{
    const int32_t index = GetItemIndex(mediaId);
    return IsItem(index) && m_items[index].inTray;
}

int32_t QnPaperCatalogInfo::SetName(const std::wstring& mediaId, KeyValue& name) const
{
    // "-1" is not looked up, so it yields the name "-1" even if a row should carry that id.
    const int32_t index = mediaId == NoEntryKey ? -1 : GetItemIndex(mediaId);
    name = KeyValue(NameKeyword, IsItem(index) ? m_items[index].id.value : NoEntryKey);
    return kModelResultOk;
}

int32_t QnPaperCatalogInfo::GetItemPPDvalues(const std::wstring& mediaId,
                                             std::vector<KeyValue>& values) const
{
    // For an unknown id the caller's list is left untouched. Otherwise it is replaced by a copy,
    // and the custom size is put into that copy only.
    const int32_t index = GetItemIndex(mediaId);
    if (!IsItem(index))
        return kModelResultFailed;
    values = m_items[index].ppdValues;
    ConvertCustomPageSize(index, values);
    return kModelResultOk;
}

int32_t QnPaperCatalogInfo::GetItemPageSize(const std::wstring& mediaId,
                                            CStdStr<wchar_t>& pageSize) const
{
    std::vector<KeyValue> values;
    if (GetItemPPDvalues(mediaId, values) < 0)
        return kModelResultFailed;
    // A custom size takes precedence and is returned as the text it has. Only without one is the
    // size looked up from the "*PageSize" value.
    pageSize = StrUtl::GetValue(values, QnControlInfo::GetCustomPageSizeKey().c_str());
    if (!pageSize.empty())
        return kModelResultOk;
    const CStdStr<wchar_t> paperKey = StrUtl::GetValue(values, PageSizeKeyword);
    int32_t width = 0;
    int32_t height = 0;
    // The model reports hundredths of a point, and the integer division drops the fraction: 59528
    // by 84189 becomes "595 841". When the entry has no page size or the model does not know it,
    // the text stays empty and the call still succeeds.
    if (!paperKey.empty() &&
        m_pModel->GetPaperSizeDimension(paperKey, width, height, PointUnit) == kModelResultOk)
        pageSize = std::to_wstring(width / 100) + L" " + std::to_wstring(height / 100);
    return kModelResultOk;
}

int32_t QnPaperCatalogInfo::GetMediaKeysRelatedToPC(std::vector<KeyValue>& values) const
{
    if (m_items.empty())
        return kModelResultFailed;
    // The first row stands for the whole catalog. Its values are handed out as stored, without the
    // custom size that GetItemPPDvalues adds.
    values = m_items.front().ppdValues;
    return kModelResultOk;
}

int32_t QnPaperCatalogInfo::GetPaperCatalogDataRows(
    std::vector<std::vector<CStdStr<wchar_t>>>& rows) const
{
    rows.clear();
    for (const PaperCatalogRow& item : m_items) {
        std::vector<CStdStr<wchar_t>>& cells = rows.emplace_back();
        for (const KeyValue& header : m_headers) {
            // The cells follow the headers, not the order of the row's own columns, so each row
            // has the same number of cells. The raw column text remains in a dimension cell when
            // the model cannot turn the size into a display name.
            CStdStr<wchar_t> cell = StrUtl::GetValue(item.columns, header.key.c_str());
            CStdStr<wchar_t> dimension;
            CStdStr<wchar_t> display;
            if (IsColumn(header, DimensionColumn) && GetPaperDimension(item.columns, dimension) &&
                m_pModel->GetControlOptionNameFromKey(QnControlInfo::GetCustomPageSizeKey(),
                                                      dimension, display, -1) >= 0)
                cell = display;
            cells.push_back(std::move(cell));
        }
    }
    return kModelResultOk;
}

int32_t QnPaperCatalogInfo::GetItems(std::vector<KeyValue>& items) const
{
    // Entries are appended, so a caller that wants only the catalog passes an empty list. "-1"
    // must come first because the options are created in this order.
    CStdStr<wchar_t> noEntryName;
    (void)m_pModel->GetControlOptionName(CatalogKeyword, NoEntryKey, noEntryName);
    items.emplace_back(NoEntryKey, noEntryName);
    for (const PaperCatalogRow& item : m_items)
        items.emplace_back(item.id.key, StrUtl::GetValue(item.columns, DescriptiveNameColumn));
    return kModelResultOk;
}

void QnPaperCatalogInfo::SetOptions()
{
    QnOptionControl* control = m_pModel->FindOptionControl(CatalogKeyword);
    if (control == nullptr)
        return;
    // The list is complete before the old options are deleted, because the name of "-1" is asked
    // from the model by control and option key.
    std::vector<KeyValue> items;
    (void)GetItems(items);
    (void)control->DeleteAllOptions(/*removeConstraints=*/true);
    // The old options are gone: none of them may be used again, even when no new ones come.
    m_itemOptions.clear();
    if (m_pModel->CreateControlOptions(CatalogKeyword, items, false) < 0)
        return;
    // The pointers are taken while the control still has its creation order. A later sort changes
    // the control's order but not m_itemOptions, so entry indexes remain usable.
    for (const auto& option : control->GetOptions())
        m_itemOptions.push_back(option.get());
    m_bSorted = false;
}

void QnPaperCatalogInfo::UpdateSortItems(const std::vector<int32_t>& order)
{
    QnOptionControl* control = m_pModel->FindOptionControl(CatalogKeyword);
    if (control != nullptr && !m_itemOptions.empty()) {
        // "-1" stays on top whatever the order says. With three entries, the order 2, 0, 1 picks
        // the slots 0, 3, 1, 2. Indexes outside the catalog are skipped.
        std::vector<const QnOption*> sorted{m_itemOptions.front()};
        for (int32_t index : order) {
            if (index >= 0 && static_cast<std::size_t>(index) + 1 < m_itemOptions.size())
                sorted.push_back(m_itemOptions[index + 1]);
        }
        control->SetOptionOrder(sorted);
    }
    // The flag is set even when there was nothing to reorder; the next successful SetOptions
    // clears it.
    m_bSorted = true;
}

bool QnPaperCatalogInfo::IsItemConstrained(int32_t optionIndex) const
{
    // Option indexes are one above entry indexes, so option 3 asks about entry 2. A query that
    // fails counts as not constrained.
    const KeyValue item(CatalogKeyword, GetItemKey(optionIndex - 1));
    bool constrained = false;
    return m_pModel->IsControlOptionConstrained(item, constrained) == kModelResultOk && constrained;
}

void QnPaperCatalogInfo::GetItemConstraintInfo(int32_t index, std::vector<KeyValue>& pairs) const
{
    if (IsItem(index))
        GetItemConstrainedControls(m_items[index].ppdValues, pairs);
}

void QnPaperCatalogInfo::GetItemConstrainedControls(const std::vector<KeyValue>& values,
                                                    std::vector<KeyValue>& pairs) const
{
    std::vector<KeyValue> constraining;
    for (const KeyValue& value : values) {
        constraining.clear();
        // A value the model cannot answer for is skipped and the remaining ones are still
        // examined. Pairs are appended to the caller's list without removing duplicates, so an
        // option that forbids two of the values appears twice.
        if (m_pModel->GetControlOptionConstrainingControls(value, constraining) < 0)
            continue;
        for (KeyValue& pair : constraining) {
            if (!m_pModel->ControlHasFlag(pair.key, MediaKeyFlag))
                pairs.push_back(std::move(pair));
        }
    }
}

// The pairs are read for every entry before any constraint is added. Catalog options never
// constrain one another through option values they share: a pair naming "*QnPCMID" is passed
// over, so choosing another entry is never refused because of the entry in force.
int32_t QnPaperCatalogInfo::SetConstraints()
{
    QnOptionControl* catalog = m_pModel->FindOptionControl(CatalogKeyword);
    if (catalog == nullptr)
        return kModelResultOk;
    // One list per entry, at the entry's index. Reading them all first keeps the constraints added
    // for one entry out of the pairs found for the next.
    std::vector<std::vector<KeyValue>> constrainingPairs(m_items.size());
    for (std::size_t i = 0; i < m_items.size(); ++i)
        GetItemConstraintInfo(static_cast<int32_t>(i), constrainingPairs[i]);

    bool coverTrayConstrains = false;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        // Null when the entry has no option or the control no longer holds it; such an entry gets
        // no constraints.
        QnOption* entry = GetItemOption(*catalog, static_cast<int32_t>(i));
        if (entry == nullptr)
            continue;
        for (const KeyValue& pair : constrainingPairs[i]) {
            if (pair.key == CatalogKeyword)
                continue;
            AddEntryConstraint(*catalog, *entry, pair);
            coverTrayConstrains = coverTrayConstrains || pair.key == BookCoverTrayKeyword;
        }
        // The size is derived on a copy in the same way as in GetItemPPDvalues, so the check sees
        // the size that would be applied. It is empty, and the check is skipped, when the entry
        // selects no custom size or has no dimension.
        std::vector<KeyValue> values = m_items[i].ppdValues;
        ConvertCustomPageSize(static_cast<int32_t>(i), values);
        const CStdStr<wchar_t> customSize =
            StrUtl::GetValue(values, QnControlInfo::GetCustomPageSizeKey().c_str());
        // With the entry on both sides, the constraint does not depend on what any other control
        // is set to.
        if (!customSize.empty() && !m_pModel->IsValidCustomSizeSetting(customSize))
            (void)m_pModel->AddConstraint(catalog, entry, catalog, entry, /*bothWays=*/true,
                                          /*autoSolved=*/false);
    }
    // This waits until the loop has added every constraint, and is done only if at least one pair
    // came from the cover tray.
    if (coverTrayConstrains)
        (void)m_pModel->DisableConstraints(BookCoverTrayKeyword, CatalogKeyword, /*disable=*/true);
    return kModelResultOk;
}

bool QnPaperCatalogInfo::IsLongEdgeFeed(int32_t index) const
{
    if (!IsItem(index))
        return false;
    const std::vector<KeyValue>& columns = m_items[index].columns;
    auto feed = std::find_if(columns.begin(), columns.end(), [](const KeyValue& column) {
        return IsColumn(column, FeedDirectionColumn);
    });
    // The column holds display text, so it is compared with the translation in force at the time
    // of the call. If the translator gives another wording than the row has, the entry does not
    // count as long edge feed.
    return feed != columns.end() &&
           feed->value.CompareNoCase(QnLocalize(L"Long Edge Feed").c_str()) == 0;
}

bool QnPaperCatalogInfo::GetPaperDimension(const std::vector<KeyValue>& columns,
                                           CStdStr<wchar_t>& text)
{
    auto dimension = std::find_if(columns.begin(), columns.end(), [](const KeyValue& column) {
        return IsColumn(column, DimensionColumn);
    });
    if (dimension == columns.end())
        return false;
    text = dimension->value;
    return true;
}

void QnPaperCatalogInfo::ConvertCustomPageSize(int32_t index, std::vector<KeyValue>& values) const
{
    // Nothing is changed unless one of the values selects a custom size. The iterator also marks
    // where the size is inserted, so the list must not grow before that point.
    auto selector = std::find_if(values.begin(), values.end(), [this](const KeyValue& value) {
        return m_pModel->IsCustomPageSizeSetting(value);
    });
    if (selector == values.end() || !IsItem(index))
        return;
    // Without a dimension column the size stays empty, and an empty custom size is what gets
    // written below.
    CStdStr<wchar_t> size;
    if (GetPaperDimension(m_items[index].columns, size) && IsLongEdgeFeed(index))
        size = LongEdgeFirst(size);
    const CStdStr<wchar_t> customKey = QnControlInfo::GetCustomPageSizeKey();
    auto custom = std::find_if(values.begin(), values.end(),
                               [&customKey](const KeyValue& value) { return value.key == customKey; });
    // An existing custom size is overwritten, so converting the same list twice does not add a
    // second one. A new one goes directly behind the value that selects it.
    if (custom != values.end())
        custom->value = size;
    else
        values.insert(selector + 1, KeyValue(customKey, size));
}

QnControl* QnPaperCatalogInfo::FindQnControlFromKeyword(const std::wstring& keyword) const
{
    return m_pModel->FindQnControlFromKeyword(keyword);
}

bool QnPaperCatalogInfo::IsItem(int32_t index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < m_items.size();
}

QnOption* QnPaperCatalogInfo::GetItemOption(const QnOptionControl& catalog, int32_t index) const
{
    const std::size_t entry = static_cast<std::size_t>(index) + 1;
    // The stored pointer is only compared by the control and not followed here, since the option
    // may have been deleted after SetOptions stored it.
    if (index < 0 || entry >= m_itemOptions.size() || !catalog.HasOption(m_itemOptions[entry]))
        return nullptr;
    return m_itemOptions[entry];
}

// The pairs come from constraints, so they name an option of an option control; the option is
// looked up once here rather than the entry among the catalog's options for every pair.
void QnPaperCatalogInfo::AddEntryConstraint(QnOptionControl& catalog, QnOption& entry,
                                            const KeyValue& pair)
{
    QnOptionControl* control = m_pModel->FindOptionControl(pair.key);
    QnOption* option = control != nullptr ? control->GetOptionByOptionKeyword(pair.value) : nullptr;
    if (option != nullptr)
        (void)m_pModel->AddConstraint(control, option, &catalog, &entry, /*bothWays=*/true,
                                      /*autoSolved=*/false);
}
