/*
 * Manages two lists of keys: the ordered current keys, and the remaining customisable ones grouped
 * under titles. Fill rebuilds both from a set of keys, Add and Remove move entries between them,
 * and MoveUp and MoveDown reorder the current list. Save compares the result with the stored keys.
 * The customisable entries are the fixed reference throughout: they decide what can go back to the
 * available groups and what Save returns.
 */
#include "BasicViewLists.h"

#include "VerticalHeaderRows.h"

#include "QnControlInfo.h"

#include <algorithm>
#include <set>

namespace {

const wchar_t* const ExpertColourFlag = L"TntwelExp";

// Ascending, without repeats or rows outside 0 .. count - 1.
std::vector<int> ValidRows(const std::vector<int>& rows, std::size_t count)
{
    // The set sorts and drops repeats at once: rows 3, 1, 3, 9 of a list of five give 1, 3.
    // Callers need this order to erase from the back and to read the first and last row.
    std::set<int> valid;
    for (int row : rows) {
        if (row >= 0 && static_cast<std::size_t>(row) < count)
            valid.insert(row);
    }
    return std::vector<int>(valid.begin(), valid.end());
}

} // namespace

BasicViewLists::BasicViewLists(std::vector<std::wstring> groupTitles,
                               std::vector<KeyValue> customisable, KeyText groupTitleOf,
                               KeyText displayName)
    : m_groupTitles(std::move(groupTitles)), m_customisable(std::move(customisable)),
      m_groupTitleOf(std::move(groupTitleOf)), m_displayName(std::move(displayName))
{
}

std::vector<KeyValue> BasicViewLists::CollectCustomisable(
    const std::vector<std::vector<CStdStr<wchar_t>>>& panelKeys,
    const std::function<bool(const std::wstring&)>& allowed,
    const std::vector<CStdStr<wchar_t>>& excluded, const KeyText& displayName)
{
    std::vector<KeyValue> keys;
    for (const std::vector<CStdStr<wchar_t>>& panel : panelKeys) {
        for (const CStdStr<wchar_t>& key : panel) {
            // Exclusion is tested first, so the callback is not asked about excluded keys. The
            // result follows the order of the panels, then of the keys within each.
            const bool isExcluded = std::find(excluded.begin(), excluded.end(), key) != excluded.end();
            if (!isExcluded && allowed(key))
                keys.emplace_back(key, displayName(key));
        }
    }
    return keys;
}

bool BasicViewLists::IsCustomizedAllowed(const QnControlInfo& model, const std::wstring& key)
{
    return !model.IsImageShiftKey(key) && !model.IsBookletKey(key) &&
           !model.ControlHasFlag(key, ExpertColourFlag);
}

void BasicViewLists::Fill(const std::vector<CStdStr<wchar_t>>& keys)
{
    m_current.clear();
    m_available.clear();
    // Keys outside the customisable set are taken in as well; Save leaves them out of its result.
    for (const CStdStr<wchar_t>& key : keys)
        m_current.emplace_back(key, m_displayName(key));
    // The known groups are created up front, even if they stay empty, so their order does not
    // depend on which keys are available.
    for (const std::wstring& title : m_groupTitles)
        m_available.emplace_back(KeyValue(L"", title), /*button=*/nullptr, /*open=*/true);
    for (const KeyValue& entry : m_customisable) {
        // A key that is already current is held back, so that Fill does not offer it in both
        // lists.
        const bool isCurrent = std::any_of(m_current.begin(), m_current.end(),
                                           [&](const KeyValue& row) { return row.key == entry.key; });
        if (!isCurrent)
            PutBack(entry.key);
    }
}

std::vector<int> BasicViewLists::Add(const std::vector<int>& availableFullRows)
{
    // All rows are resolved to places before anything is erased, because each removal shifts the
    // rows behind it.
    std::vector<HeaderRowPlace> places;
    const VerticalHeaderRows rows(m_available);
    for (int fullRow : availableFullRows) {
        const std::optional<HeaderRowPlace> place = rows.LocateFullRow(fullRow);
        // A negative subHeader names no entry to move. Repeated places are dropped, as a second
        // erase at the same place would hit a neighbour.
        if (place && place->subHeader >= 0 &&
            std::find(places.begin(), places.end(), *place) == places.end())
            places.push_back(*place);
    }
    // Entries are appended in list order whatever the order of selection, and the erasing from the
    // back below depends on this order too.
    std::sort(places.begin(), places.end(), [](const HeaderRowPlace& a, const HeaderRowPlace& b) {
        return a.group != b.group ? a.group < b.group : a.subHeader < b.subHeader;
    });
    std::vector<int> added;
    for (const HeaderRowPlace& place : places) {
        const CNHeader& group = m_available[static_cast<std::size_t>(place.group)];
        // The size before the append is the row the entry is about to get.
        added.push_back(static_cast<int>(m_current.size()));
        m_current.push_back(group.m_subHeaders[static_cast<std::size_t>(place.subHeader)]);
    }
    // From the last place to the first, so that the places still to go stay valid.
    for (auto place = places.rbegin(); place != places.rend(); ++place) {
        CNHeader& group = m_available[static_cast<std::size_t>(place->group)];
        group.m_subHeaders.erase(group.m_subHeaders.begin() + place->subHeader);
        // The flags run parallel to the entries, so both lose the same position.
        group.m_itemFlags.erase(group.m_itemFlags.begin() + place->subHeader);
    }
    return added;
}

std::vector<BasicViewLists::PlacedRow> BasicViewLists::Remove(const std::vector<int>& currentRows)
{
    const std::vector<int> rows = ValidRows(currentRows, m_current.size());
    std::vector<PlacedRow> placed;
    for (int row : rows) {
        // Put back before the rows are erased, while the row numbers still hold. A key that is not
        // customisable is erased below all the same, but has no place in the result.
        if (std::optional<PlacedRow> back = PutBack(m_current[static_cast<std::size_t>(row)].key))
            placed.push_back(std::move(*back));
    }
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        m_current.erase(m_current.begin() + *row);
    return placed;
}

std::vector<int> BasicViewLists::MoveUp(const std::vector<int>& selected)
{
    const std::vector<int> rows = ValidRows(selected, m_current.size());
    // Protects front() below, which needs at least one row.
    if (rows.empty())
        return rows;
    // Scattered rows are gathered into one block: rows 2 and 4 end up at 1 and 2. From row 0 the
    // target is -1, which MoveTo raises to 0.
    return MoveTo(rows, rows.front() - 1);
}

std::vector<int> BasicViewLists::MoveDown(const std::vector<int>& selected)
{
    const std::vector<int> rows = ValidRows(selected, m_current.size());
    if (rows.empty())
        return rows;
    // The target counts positions after the selected rows are taken out, so that the last one
    // lands one below its old row: rows 1 and 3 of six give 3 - 2 + 2 = 3 and end up at 3 and 4.
    return MoveTo(rows, rows.back() - static_cast<int>(rows.size()) + 2);
}

// Expects ascending, valid rows without repeats, as ValidRows gives them; target is an index into
// the list without those rows.
std::vector<int> BasicViewLists::MoveTo(const std::vector<int>& rows, int target)
{
    std::vector<KeyValue> moving;
    for (int row : rows)
        moving.push_back(m_current[static_cast<std::size_t>(row)]);
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        m_current.erase(m_current.begin() + *row);
    // At the bottom the block stays put: row 5 of six gives target 6, which is clamped to 5, the
    // size after removal.
    const int position = std::clamp(target, 0, static_cast<int>(m_current.size()));
    m_current.insert(m_current.begin() + position, moving.begin(), moving.end());
    std::vector<int> moved;
    for (std::size_t i = 0; i < moving.size(); ++i)
        moved.push_back(position + static_cast<int>(i));
    return moved;
}

BasicViewLists::ButtonStates BasicViewLists::GetButtonStates(int availableSelected,
                                                             int currentSelected) const
{
    ButtonStates states;
    states.add = availableSelected > 0;
    states.remove = currentSelected > 0;
    // With every row selected there is nothing to move past, so moving is off.
    states.move = currentSelected > 0 && currentSelected < static_cast<int>(m_current.size());
    return states;
}

std::optional<std::vector<CStdStr<wchar_t>>>
BasicViewLists::Save(const std::vector<CStdStr<wchar_t>>& stored) const
{
    // A different length is already a change; otherwise the loop looks for a key whose stored
    // position is not its row.
    bool changed = stored.size() != m_current.size();
    std::vector<CStdStr<wchar_t>> keys;
    for (std::size_t row = 0; row < m_current.size(); ++row) {
        const CStdStr<wchar_t>& key = m_current[row].key;
        // Keys that are not customisable are neither returned nor compared, yet they still count
        // towards the size and the row numbers.
        if (FindCustomisable(key) == nullptr)
            continue;
        keys.push_back(key);
        // Once a change is found only the comparison stops; the loop goes on, since the full key
        // list is needed.
        if (!changed) {
            const auto found = std::find(stored.begin(), stored.end(), key);
            const long index = found != stored.end() ? static_cast<long>(found - stored.begin()) : -1;
            // With A, B, C stored and A, C, B current, C sits at row 1 but was stored at 2. A key
            // that was not stored gives -1, which matches no row.
            changed = index != static_cast<long>(row);
        }
    }
    // No value means unchanged, which differs from an empty list, where no customisable key is
    // left.
    if (!changed)
        return std::nullopt;
    return keys;
}

const KeyValue* BasicViewLists::FindCustomisable(const std::wstring& key) const
{
    const auto found = std::find_if(m_customisable.begin(), m_customisable.end(),
                                    [&](const KeyValue& entry) { return entry.key == key; });
    // Points into m_customisable, so it holds only as long as that vector is not changed.
    return found != m_customisable.end() ? &*found : nullptr;
}

std::optional<BasicViewLists::PlacedRow> BasicViewLists::PutBack(const std::wstring& key)
{
    const KeyValue* entry = FindCustomisable(key);
    if (entry == nullptr)
        return std::nullopt;
    // The row is copied from the customisable entry, so its display text comes from there and not
    // from the current list.
    PlacedRow placed{m_groupTitleOf(key), *entry};
    int group = VerticalHeaderRows(m_available).FindGroup(placed.groupTitle);
    if (group < 0) {
        // A title without a group yet gets a new one at the end, behind the groups made by Fill.
        m_available.emplace_back(KeyValue(L"", placed.groupTitle), /*button=*/nullptr, /*open=*/true);
        group = static_cast<int>(m_available.size()) - 1;
    }
    // Taken only now, because the append above can move the groups in memory.
    CNHeader& header = m_available[static_cast<std::size_t>(group)];
    // The entry goes to the end of its group, so a key that is added and then removed does not
    // return to its old place.
    header.m_subHeaders.push_back(placed.row);
    header.m_itemFlags.push_back(false);
    return placed;
}
