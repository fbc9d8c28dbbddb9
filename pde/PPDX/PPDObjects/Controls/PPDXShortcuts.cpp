/*
 * Keeps an ordered list of shortcut controls, read from the store as keywords and resolved against
 * the given controls. First, Next and Find follow the same walk: it starts at the first popup and
 * from there stops at popups, job notes and booleans, passing over null entries. Save walks with
 * First and Next, so it moves the cursor a caller may be using.
 */
#include "PPDXShortcuts.h"

#include "MacStatus.h"
#include "PPDXControl.h"
#include "PPDXControls.h"

#include <cstring>

namespace {

// The count itself is filed under kShortcutCount with the same tag, so the keywords start one
// above it.
constexpr int32_t FirstShortcutId = kShortcutCount + 1;

bool IsPopup(const PPDXControl* control)
{
    return control != nullptr && control->Type() == kCntlPopup;
}

bool IsShortcutKind(const PPDXControl* control)
{
    return control != nullptr &&
           (control->Type() == kCntlPopup || control->Type() == kCntlJobNote ||
            control->Type() == kCntlBoolean);
}

// Where Next goes from position: the next shortcut of a kind the pane shows.
std::size_t NextShortcut(const std::vector<PPDXControl*>& controls, std::size_t position)
{
    while (position < controls.size() && !IsShortcutKind(controls[position]))
        ++position;
    return position;
}

// For the list job note, popup, boolean, null, popup the walk visits indexes 1, 2 and 4.
std::size_t FirstPopup(const std::vector<PPDXControl*>& controls)
{
    std::size_t position = 0;
    while (position < controls.size() && !IsPopup(controls[position]))
        ++position;
    return position;
}

} // namespace

PPDXShortcuts::PPDXShortcuts(Settings& store, const PPDXControls& controls)
{
    int64_t count = 0;
    GetSettingsNumber(store, kShortcutTag, kShortcutCount, count);
    // The size of the store bounds the loop as well, so a stored count that is far too large does
    // not decide its length alone.
    for (int64_t index = 0; index < count && index < store.Count(); ++index) {
        const std::unique_ptr<CString> keyword =
            GetSettingsString(store, kShortcutTag, FirstShortcutId + static_cast<int32_t>(index));
        // A missing keyword leaves a null entry, which the kind tests skip. The list holds plain
        // pointers and does not delete them, so the controls must outlive it.
        m_controls.push_back(keyword ? controls.Find(*keyword, nullptr, /*exact=*/true) : nullptr);
    }
}

PPDXControl* PPDXShortcuts::First()
{
    m_cursor = FirstPopup(m_controls);
    return m_cursor < m_controls.size() ? m_controls[m_cursor] : nullptr;
}

PPDXControl* PPDXShortcuts::Next()
{
    if (m_cursor < m_controls.size())
        m_cursor = NextShortcut(m_controls, m_cursor + 1);
    return m_cursor < m_controls.size() ? m_controls[m_cursor] : nullptr;
}

PPDXControl* PPDXShortcuts::Find(const char* keyword, bool exact) const
{
    if (keyword == nullptr)
        return nullptr;
    for (std::size_t at = FirstPopup(m_controls); at < m_controls.size();
         at = NextShortcut(m_controls, at + 1)) {
        if (KeywordMatches(*m_controls[at], keyword, exact))
            return m_controls[at];
    }
    return nullptr;
}

int32_t PPDXShortcuts::Save(Settings& store)
{
    int32_t status = AddSettingsNumber<int64_t>(store, kShortcutTag, kShortcutCount,
                                                static_cast<int64_t>(m_controls.size()));
    int32_t id = FirstShortcutId;
    for (PPDXControl* control = First(); control != nullptr && status == MacStatus::NoErr;
         control = Next()) {
        // The id advances only when a keyword is written, so the stored ids have no gaps.
        if (const char* keyword = control->Keyword())
            status = store.Add(kShortcutTag, id++, keyword, std::strlen(keyword));
    }
    return status;
}
