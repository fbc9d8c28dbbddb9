/*
 * Converts between key/value settings and the records behind the tab-text table: Add reads a tab's
 * settings into a record and GetSetting writes a record back as pairs. A second vector holds each
 * tab's position next to its record, so that numbers can be worked out again when the cut count
 * changes. Edits made through the non-const At are not tracked, so the same-attributes flag says
 * what was last set, while HaveSame compares the actual values.
 */
#include "TabTextRecords.h"

#include "TabTextGeometry.h"

#include "StrUtl.h"

#include <algorithm>
#include <string>

namespace {

const wchar_t* const TabNumKey = L"*TabNum";
const wchar_t* const TextKey = L"*Text";

// Tells a missing key from one with an empty value, so that only a missing key leaves the default
// in AttributesFrom.
bool HasKey(const std::vector<KeyValue>& settings, const wchar_t* key)
{
    return std::any_of(settings.begin(), settings.end(),
                       [key](const KeyValue& pair) { return pair.key == key; });
}

// The colour space is not compared, so records that differ only in it count as the same.
bool SameAttributes(const QUARN_TEXT_ATTRIBUTES& a, const QUARN_TEXT_ATTRIBUTES& b)
{
    return a.font == b.font && a.size == b.size && a.color == b.color &&
           a.rotation == b.rotation && a.alignment == b.alignment;
}

} // namespace

QUARN_TEXT_ATTRIBUTES TabTextRecords::AttributesFrom(const std::vector<KeyValue>& settings)
{
    QUARN_TEXT_ATTRIBUTES attributes;
    if (HasKey(settings, L"*Font"))
        attributes.font = StrUtl::GetValue(settings, L"*Font");
    if (HasKey(settings, L"*Fontsize"))
        attributes.size = StrUtl::GetValue(settings, L"*Fontsize");
    if (HasKey(settings, L"*Color"))
        attributes.color = StrUtl::GetValue(settings, L"*Color");
    if (HasKey(settings, L"*CSpace"))
        attributes.colorSpace = StrUtl::GetValue(settings, L"*CSpace");
    if (HasKey(settings, L"*Rotation"))
        attributes.SetRotation(StrUtl::GetValue(settings, L"*Rotation"));
    if (HasKey(settings, L"*Align"))
        attributes.SetAlignment(StrUtl::GetValue(settings, L"*Align"));
    return attributes;
}

void TabTextRecords::Add(int tabIndex, int page, const CStdStr<wchar_t>& text,
                         const std::vector<KeyValue>& settings, bool showAttributes, bool before)
{
    // Must grow together with m_records, since SetNumCuts pairs the two vectors by index.
    m_tabIndexes.push_back(tabIndex);
    Qn_TAB_TEXT record;
    record.number = TabTextGeometry::TabNumber(tabIndex, m_cuts);
    record.text = text;
    record.page = std::to_wstring(page);
    record.before = before;
    record.ownAttributes = showAttributes;
    // The attributes are stored even when the record does not show them.
    record.attributes = AttributesFrom(settings);
    m_records.push_back(record);
}

void TabTextRecords::SetNumCuts(int cuts)
{
    m_cuts = std::max(cuts, TabTextGeometry::MinCuts);
    for (std::size_t i = 0; i < m_records.size(); ++i)
        m_records[i].number = TabTextGeometry::TabNumber(m_tabIndexes[i], m_cuts);
}

void TabTextRecords::SetSame(bool same)
{
    m_same = same;
    // The first record is the source of the copies and keeps its own flag. Without records the
    // loop does not run, so front() is not reached.
    for (std::size_t i = 1; i < m_records.size(); ++i) {
        m_records[i].ownAttributes = !same;
        // Clearing the flag later leaves these copies in place; the earlier attributes are not
        // restored.
        if (same)
            m_records[i].attributes = m_records.front().attributes;
    }
}

bool TabTextRecords::HaveSame() const
{
    return std::all_of(m_records.begin(), m_records.end(), [this](const Qn_TAB_TEXT& record) {
        // Evaluated only when there is a record, so front() is valid here.
        return SameAttributes(record.attributes, m_records.front().attributes);
    });
}

void TabTextRecords::SetAll(const QUARN_TEXT_ATTRIBUTES& attributes)
{
    for (Qn_TAB_TEXT& record : m_records)
        record.attributes = attributes;
}

void TabTextRecords::GetTextAttrSettings(int record, std::vector<KeyValue>& out) const
{
    const QUARN_TEXT_ATTRIBUTES attributes =
        Has(record) ? At(record).attributes : QUARN_TEXT_ATTRIBUTES();
    attributes.GetSettings(out);
}

void TabTextRecords::GetSetting(int record, std::vector<KeyValue>& settings,
                                CStdStr<wchar_t>& range, bool& before) const
{
    // Cleared before the index check, so an unknown record gives an empty list, while range and
    // before keep the caller's values.
    settings.clear();
    if (!Has(record))
        return;
    const Qn_TAB_TEXT& row = At(record);
    // The text goes out as typed, without being checked or reduced to its number.
    range = row.page;
    before = row.before;
    settings.emplace_back(TabNumKey, std::to_wstring(row.number));
    settings.emplace_back(TextKey, row.text);
    GetTextAttrSettings(record, settings);
}

int TabTextRecords::FirstInvalidPage() const
{
    for (int i = 0; i < Count(); ++i) {
        // A typed "0" counts as invalid too, because PageNumber also returns 0 for text without a
        // leading number.
        if (TabTextGeometry::PageNumber(At(i).page) == 0)
            return i;
    }
    return -1;
}
