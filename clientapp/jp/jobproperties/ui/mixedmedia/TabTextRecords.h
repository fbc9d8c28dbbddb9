#pragma once

#include "CStdString.h"
#include "KeyValue.h"
#include "Qn_TAB_TEXT.h"
#include "QUARN_TEXT_ATTRIBUTES.h"

#include <vector>

// The rows of the tab-text table as data: one record per tab with its 0-based position among
// all tabs (which gives its number within the set of cuts), the page text as typed, the text
// and the text attributes. While the same-attributes flag is set only the first record shows
// attributes of its own and the others carry copies of them. Records are only appended. Holds
// no window, so the tab dialog's table and its tests share it. GUI thread only.
class TabTextRecords
{
public:
    void Add(int tabIndex, int page, const CStdStr<wchar_t>& text,
             const std::vector<KeyValue>& settings, bool showAttributes, bool before);
    int Count() const { return static_cast<int>(m_records.size()); }
    bool Has(int record) const { return record >= 0 && record < Count(); }
    Qn_TAB_TEXT& At(int record) { return m_records[static_cast<std::size_t>(record)]; }
    const Qn_TAB_TEXT& At(int record) const { return m_records[static_cast<std::size_t>(record)]; }

    int GetNumCuts() const { return m_cuts; }
    // Renumbers every record; below 1 counts as 1.
    void SetNumCuts(int cuts);
    bool IsSame() const { return m_same; }
    // Every record after the first shows attributes exactly when not `same`; with `same` it
    // takes the first record's six attributes.
    void SetSame(bool same);
    // True without records or when every record has the first one's font, size, colour,
    // rotation and alignment.
    bool HaveSame() const;
    void SetAll(const QUARN_TEXT_ATTRIBUTES& attributes);

    // The defaults with the settings' six attribute keys put over them.
    static QUARN_TEXT_ATTRIBUTES AttributesFrom(const std::vector<KeyValue>& settings);
    // Appends the record's attribute pairs; an index outside the records gives the defaults.
    void GetTextAttrSettings(int record, std::vector<KeyValue>& out) const;
    // "*TabNum", "*Text" and the attributes; the range is the page text.
    void GetSetting(int record, std::vector<KeyValue>& settings, CStdStr<wchar_t>& range,
                    bool& before) const;
    // The first record whose page text reads as no page number; -1 when all do.
    int FirstInvalidPage() const;

private:
    std::vector<Qn_TAB_TEXT> m_records;
    std::vector<int> m_tabIndexes; // per record
    int m_cuts = 1;
    bool m_same = false;
};
