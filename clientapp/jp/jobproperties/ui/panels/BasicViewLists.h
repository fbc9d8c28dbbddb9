#pragma once

#include "CNHeader.h"

#include "CStdString.h"
#include "KeyValue.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QnControlInfo;

// The two lists of the Customize Basic dialog without their widgets: the keys that may stand in
// the basic view (customisable keys), the current keys in their order with their shown names,
// and the available keys under the titles of their feature panels. Rows are numbered as the
// widgets number them: the current list from 0, the available list in full rows, where every
// group's header row counts. The dialog makes the same change in its widgets after each call.
// GUI thread only, but needs no display.
class BasicViewLists
{
public:
    using KeyText = std::function<std::wstring(const std::wstring& key)>;

    // A row put back into the available list: its group's title and (key, shown name).
    struct PlacedRow
    {
        std::wstring groupTitle;
        KeyValue row;
    };

    struct ButtonStates
    {
        bool add = false;
        bool remove = false;
        bool move = false; // both move buttons
    };

    // `groupTitles`: the headers of the available list, in order. `groupTitleOf` gives the title
    // a key's row goes under, `displayName` the name a current row shows.
    BasicViewLists(std::vector<std::wstring> groupTitles, std::vector<KeyValue> customisable,
                   KeyText groupTitleOf, KeyText displayName);

    // (key, shown name) of each panel's keys in panel order, less the keys `allowed` refuses
    // and every occurrence of an `excluded` key. A key of two panels stands twice.
    static std::vector<KeyValue> CollectCustomisable(
        const std::vector<std::vector<CStdStr<wchar_t>>>& panelKeys,
        const std::function<bool(const std::wstring&)>& allowed,
        const std::vector<CStdStr<wchar_t>>& excluded, const KeyText& displayName);
    // False for image-shift and booklet-maker keys and for expert colour keys ("TntwelExp").
    static bool IsCustomizedAllowed(const QnControlInfo& model, const std::wstring& key);

    // The keys become the current list, whether customisable or not; every customisable key
    // that is not among them goes to the end of its group in the available list.
    void Fill(const std::vector<CStdStr<wchar_t>>& keys);
    // Appends the available rows (header rows ignored) to the current list, in their order,
    // and takes them out of the available list. The new rows of the current list.
    std::vector<int> Add(const std::vector<int>& availableFullRows);
    // Takes the rows out of the current list and puts each customisable key back at the end of
    // its group. The rows put back, in the order they were added.
    std::vector<PlacedRow> Remove(const std::vector<int>& currentRows);
    // The selected rows move together, in their order, one step up or down. The rows they hold
    // afterwards; nothing moves without a selection.
    std::vector<int> MoveUp(const std::vector<int>& selected);
    std::vector<int> MoveDown(const std::vector<int>& selected);
    ButtonStates GetButtonStates(int availableSelected, int currentSelected) const;
    // The list to store when the current list differs from `stored` (the list the dialog
    // opened with); the customisable current keys in row order. Nothing when unchanged.
    std::optional<std::vector<CStdStr<wchar_t>>>
    Save(const std::vector<CStdStr<wchar_t>>& stored) const;

    const std::vector<KeyValue>& Current() const { return m_current; }
    const std::vector<CNHeader>& Available() const { return m_available; }

private:
    const KeyValue* FindCustomisable(const std::wstring& key) const;
    // Appends the key's customisable row to its group; nothing for a key that is not
    // customisable.
    std::optional<PlacedRow> PutBack(const std::wstring& key);
    // Takes the rows out and puts them back, in their order, at `target` (clamped).
    std::vector<int> MoveTo(const std::vector<int>& selected, int target);

    std::vector<std::wstring> m_groupTitles;
    std::vector<KeyValue> m_customisable;
    KeyText m_groupTitleOf;
    KeyText m_displayName;
    std::vector<KeyValue> m_current; // (key, shown name) per row
    std::vector<CNHeader> m_available; // groups without arrow buttons
};
