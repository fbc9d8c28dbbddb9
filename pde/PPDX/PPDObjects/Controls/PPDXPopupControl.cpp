/*
 * Keeps the choices of an option, tracks which of them are selected, and turns the current one
 * into PostScript or settings records. Two pieces of state describe the choice: the selected flag
 * in each item, and m_current, the 1-based position from which the value string and the PostScript
 * are made. SetKeywordSelect and SetValue update both and pass a keyword to UpdateKVCache, so a
 * change of choice should go through one of them. Saving files each item under an id computed by
 * ItemId, and reading relies on the same ids in the same item order.
 */
#include "PPDXPopupControl.h"

#include "MacStatus.h"
#include "Settings.h"
#include "TextConverter.h"

#include <cstring>
#include <string>

namespace {

// Items live under control id × 100 + index. Beyond 100 items that id would be another
// control's, so further items go to a range of their own below zero.
constexpr std::size_t ItemsInControlRange = 100;
// Serves both as the cap on items and as the factor in ItemId. Because an index stays below this
// number, the negative ranges of two controls cannot overlap.
constexpr std::size_t MaxStoredItems = 10000;

// Control 7 files index 5 under 7 × 100 + 5 = 705 and index 100 under -(7 × 10,000 + 100) =
// -70100. Different arithmetic would no longer find items stored earlier.
int32_t ItemId(int32_t controlId, std::size_t index)
{
    if (index < ItemsInControlRange)
        return controlId * 100 + static_cast<int32_t>(index);
    return -(controlId * static_cast<int32_t>(MaxStoredItems) + static_cast<int32_t>(index));
}

// Tests the top bit of each byte, so an empty text counts as ASCII. The text must not be null.
bool IsAscii(const char* text)
{
    for (; *text != '\0'; ++text) {
        if ((*text & 0x80) != 0)
            return false;
    }
    return true;
}

std::unique_ptr<_PopupItem> ReadItem(Settings& store, int32_t itemId)
{
    std::unique_ptr<CString> keyword = GetSettingsString(store, tagPopupItemKeyword, itemId);
    CFString name = GetSettingsCFString(store, tagPopupItemName, itemId);
    // The C string is consulted only when there is no CFString name; with neither, the name stays
    // null and displayName returns null.
    if (name.IsNull()) {
        if (std::unique_ptr<CString> cName = GetSettingsString(store, tagPopupItemCName, itemId))
            name = CFString::FromBytes(static_cast<const char*>(*cName), TextEncodings::System);
    }
    auto item =
        std::make_unique<_PopupItem>(keyword ? static_cast<const char*>(*keyword) : nullptr, name,
                                     GetSettingsBytes(store, tagPopupItemPostScript, itemId));
    int32_t selected = 0;
    GetSettingsNumber(store, tagPopupItemSelected, itemId, selected);
    item->selected = selected != 0;
    return item;
}

} // namespace

_PopupItem::_PopupItem(const char* optionKeyword, const CFString& itemName, PostScriptCode itemCode)
    : keyword(optionKeyword), name(itemName), code(std::move(itemCode))
{}

const char* _PopupItem::displayName() const
{
    if (name.IsNull())
        return nullptr;
    // The flag is separate from the text so that a name converting to an empty string is not
    // converted again on each call. A change of the name after the first call does not show up
    // here.
    if (!m_cachedNameMade) {
        // Four bytes for each unit of length plus the terminator, so a name of length 10 gets 41
        // bytes. Taking c_str() below leaves out the unused zeros at the end.
        std::string buffer(name.Length() * 4 + 1, '\0');
        TextConverter::CFStringToCstring(name, buffer.data(), buffer.size());
        m_cachedName = buffer.c_str();
        m_cachedNameMade = true;
    }
    return m_cachedName;
}

PPDXPopupControl::PPDXPopupControl(const char* keyword, const CFString& displayName,
                                   ControlFlags flags, bool visible, bool multiple,
                                   bool installable, PopupItems items, CString defaultKeyword,
                                   UIConstraints* constraints)
    : PPDXControl(keyword, displayName, std::move(flags), {}, visible, constraints),
      m_multiple(multiple), m_installable(installable), m_defaultKeyword(std::move(defaultKeyword)),
      m_items(std::move(items))
{
    SetType(kCntlPopup);
    // Needs m_items in place, since the keyword is looked up there. Without a default no item
    // becomes current, and PostScript returns 0 until something is chosen.
    if (!m_defaultKeyword.Empty())
        SetKeywordSelect(m_defaultKeyword, true);
}

// The item stored as selected is chosen again, else the default; an installable option is not
// stored as such, so a popup read back is none.
PPDXPopupControl::PPDXPopupControl(Settings& store, int32_t id, UIConstraints* constraints)
    : PPDXControl(store, id, constraints)
{
    SetType(kCntlPopup);
    int32_t multiple = 0;
    GetSettingsNumber(store, tagPopupMultiple, id, multiple);
    m_multiple = multiple != 0;
    if (std::unique_ptr<CString> defaultKeyword = GetSettingsString(store, tagPopupDefault, id))
        m_defaultKeyword = *defaultKeyword;
    int64_t count = 0;
    GetSettingsNumber(store, tagPopupItemCount, id, count);
    // Starts as the default and is replaced by each item read back as selected, so the last
    // selected one wins.
    CString chosen = m_defaultKeyword;
    // The loop ends at the stored count, at MaxStoredItems or at the first index without a stored
    // keyword. A count of 5 with keywords for only the first 3 items yields 3 items.
    for (std::size_t index = 0; static_cast<int64_t>(index) < count && index < MaxStoredItems;
         ++index) {
        if (!HasSettingsItem(store, tagPopupItemKeyword, ItemId(id, index)))
            break;
        std::unique_ptr<_PopupItem> item = ReadItem(store, ItemId(id, index));
        if (item->selected)
            chosen = item->keyword;
        m_items.push_back(std::move(item));
    }
    // Has to follow the loop because it searches m_items and sets m_current. In a pick-one popup
    // it also clears the flags of items with other keywords.
    if (!chosen.Empty())
        SetKeywordSelect(chosen, true);
}

void PPDXPopupControl::AppendPopupItem(std::unique_ptr<_PopupItem> item)
{
    if (item)
        m_items.push_back(std::move(item));
}

_PopupItem* PPDXPopupControl::FirstItem()
{
    // The cursor is separate from m_current, so walking the items does not alter the choice. There
    // is one cursor per popup, so two walks cannot be nested.
    m_cursor = 0;
    return m_items.empty() ? nullptr : m_items.front().get();
}

_PopupItem* PPDXPopupControl::NextItem()
{
    // The cursor stops at the end of the list, and further calls keep returning null until
    // FirstItem starts over.
    if (m_cursor < m_items.size())
        ++m_cursor;
    return m_cursor < m_items.size() ? m_items[m_cursor].get() : nullptr;
}

// Reads the flags and not m_current, so the two can differ in a pick-many popup: after selecting
// item 3 and then item 2 as well as 4, this gives 2 while m_current is 4.
std::size_t PPDXPopupControl::GetValue() const
{
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->selected)
            return i + 1;
    }
    return 0;
}

// A pick-many popup loses its other selections here too. Position 0, which ResetToDefaultValue
// passes when no item has the default keyword, clears every flag but leaves m_current, and the
// keyword of that item is recorded again.
void PPDXPopupControl::SetValue(std::size_t position)
{
    if (m_items.empty())
        return;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        m_items[i]->selected = i + 1 == position;
        if (i + 1 == position)
            m_current = position;
    }
    if (const _PopupItem* current = CurrentItem())
        UpdateKVCache(Keyword(), current->keyword);
}

std::size_t PPDXPopupControl::DefaultValue() const
{
    if (m_defaultKeyword.Empty())
        return 0;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->keyword == m_defaultKeyword)
            return i + 1;
    }
    return 0;
}

bool PPDXPopupControl::SetKeywordSelect(const char* optionKeyword, bool select)
{
    if (optionKeyword == nullptr || m_items.empty())
        return false;
    bool matched = false;
    // Duplicate keywords depend on the kind of popup. For items A, B, A, selecting A in a pick-one
    // popup marks both and leaves m_current at 3; a pick-many popup stops at the first and leaves
    // it at 1.
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        _PopupItem& item = *m_items[i];
        if (item.keyword == optionKeyword) {
            item.selected = select;
            // Set when deselecting as well, so the current item may be one whose flag is off.
            m_current = i + 1;
            matched = true;
            if (m_multiple)
                break;
        } else if (!m_multiple) {
            // An unknown keyword reaches this for every item of a pick-one popup: all flags are
            // cleared while m_current keeps its position.
            item.selected = false;
        }
    }
    UpdateKVCache(Keyword(), optionKeyword);
    return matched;
}

bool PPDXPopupControl::IsKeywordSelected(const char* optionKeyword) const
{
    if (optionKeyword == nullptr)
        return false;
    for (const auto& item : m_items) {
        if (item->selected && item->keyword == optionKeyword)
            return true;
    }
    return false;
}

// The first item with the keyword supplies the code, whereas the name lookups use the last. No
// size is passed for the buffer, so the caller must provide room for the whole block.
std::size_t PPDXPopupControl::GetKeywordPSData(const char* optionKeyword, char* buffer) const
{
    if (optionKeyword == nullptr || Keyword() == nullptr)
        return 0;
    for (const auto& item : m_items) {
        if (item->keyword == optionKeyword)
            return GeneratePSOutputData(buffer, item->code.data(), item->code.size(), optionKeyword,
                                        /*bracket=*/true);
    }
    return 0;
}

// The text belongs to the item, so the pointer must not be used after Rebuild has replaced the
// items.
const char* PPDXPopupControl::GetKeywordLocalName(const char* optionKeyword) const
{
    const _PopupItem* item = LastItemWith(optionKeyword);
    return item ? item->displayName() : nullptr;
}

const CFString* PPDXPopupControl::GetKeywordCFLocalName(const char* optionKeyword) const
{
    const _PopupItem* item = LastItemWith(optionKeyword);
    return item ? &item->name : nullptr;
}

// Searches from the back, so the later of two items with the same keyword is found. That is also
// the one on which SetKeywordSelect leaves m_current in a pick-one popup.
const _PopupItem* PPDXPopupControl::LastItemWith(const char* optionKeyword) const
{
    if (optionKeyword == nullptr)
        return nullptr;
    for (auto item = m_items.rbegin(); item != m_items.rend(); ++item) {
        if ((*item)->keyword == optionKeyword)
            return item->get();
    }
    return nullptr;
}

const _PopupItem* PPDXPopupControl::CurrentItem() const
{
    // Positions count from 1, so position 3 is index 2. The check turns both 0 and a position past
    // the end into null.
    return m_current > 0 && m_current <= m_items.size() ? m_items[m_current - 1].get() : nullptr;
}

CFString PPDXPopupControl::CopyCurrentControlValueString() const
{
    const _PopupItem* current = CurrentItem();
    if (current == nullptr || current->keyword.Empty() || !IsAscii(current->keyword))
        return CFString();
    return CFString::FromBytes(static_cast<const char*>(current->keyword), TextEncodings::System);
}

void PPDXPopupControl::SetCurrentControlWithCFString(const CFString& value)
{
    const CString text(value);
    if (text.Empty())
        return;
    // A value that matches no keyword leaves the choice as it was. A match goes through SetValue,
    // which leaves just that item selected even in a pick-many popup.
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->keyword == text) {
            SetValue(i + 1);
            return;
        }
    }
}

std::size_t PPDXPopupControl::PostScript(char* buffer)
{
    const _PopupItem* current = CurrentItem();
    if (current == nullptr || current->keyword.Empty())
        return 0;
    // Only the current item is written out, even when a pick-many popup has several selected.
    return GetKeywordPSData(current->keyword, buffer);
}

bool PPDXPopupControl::Rebuild(const char* displayText, PopupItems items, CString defaultKeyword)
{
    const _PopupItem* current = CurrentItem();
    if (current == nullptr)
        return false;
    // Must be taken before m_items is replaced, because that destroys the item current points to.
    const CString chosen = current->keyword;
    const char* name = UserName();
    if (displayText != nullptr && (name == nullptr || std::strcmp(name, displayText) != 0))
        SetDisplayName(CFString::FromBytes(displayText, TextEncodings::System));
    m_items = std::move(items);
    // Both positions refer to the old list and would point at unrelated items in the new one.
    m_current = 0;
    m_cursor = 0;
    m_defaultKeyword = std::move(defaultKeyword);
    // The default goes first so that m_current is on it when the old keyword no longer exists; a
    // keyword without a match does not move m_current.
    if (!m_defaultKeyword.Empty())
        SetKeywordSelect(m_defaultKeyword, true);
    SetKeywordSelect(chosen, true);
    return true;
}

int32_t PPDXPopupControl::Save(Settings& store, int32_t id) const
{
    // Checked before anything is written: index 10,000 would compute an id in the range of the
    // next control.
    if (m_items.size() > MaxStoredItems)
        return MacStatus::ParamErr;
    int32_t status = PPDXControl::Save(store, id);
    // Each further step runs only while the status is NoErr, so the first failure ends the work
    // and is what the caller gets.
    if (status == MacStatus::NoErr)
        status = AddSettingsMarker(store, tagPopupControl, id);
    if (status == MacStatus::NoErr)
        status = AddSettingsNumber<int32_t>(store, tagPopupMultiple, id, m_multiple ? 1 : 0);
    if (status == MacStatus::NoErr && !m_defaultKeyword.Empty())
        status = store.Add(tagPopupDefault, id, GetDefaultKeyword(), m_defaultKeyword.Size());
    if (status == MacStatus::NoErr && !m_items.empty())
        status = AddSettingsNumber<int64_t>(store, tagPopupItemCount, id,
                                            static_cast<int64_t>(m_items.size()));
    for (std::size_t i = 0; i < m_items.size() && status == MacStatus::NoErr; ++i) {
        const _PopupItem& item = *m_items[i];
        const int32_t itemId = ItemId(id, i);
        if (!item.keyword.Empty())
            status = store.Add(tagPopupItemKeyword, itemId, static_cast<const char*>(item.keyword),
                               item.keyword.Size());
        if (status == MacStatus::NoErr && !item.name.IsNull()) {
            const std::vector<uint8_t> name = CFStringToExternal(item.name);
            status = store.Add(tagPopupItemName, itemId, name.data(), name.size());
        }
        if (status == MacStatus::NoErr && !item.code.empty())
            status = store.Add(tagPopupItemPostScript, itemId, item.code.data(), item.code.size());
        // Written for unselected items too, because Restore gives up at the first item whose
        // number it cannot read.
        if (status == MacStatus::NoErr)
            status = AddSettingsNumber<int32_t>(store, tagPopupItemSelected, itemId,
                                                item.selected ? 1 : 0);
    }
    return status;
}

// Reads only the flags and applies them by index to the items already here, so the popup must hold
// the same items in the same order as when it was saved. An error part way returns at once, with
// the earlier items already changed.
int32_t PPDXPopupControl::Restore(Settings& store, int32_t id)
{
    const _PopupItem* lastSelected = nullptr;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        int32_t selected = 0;
        const int32_t status =
            ReadSettingsNumber(store, tagPopupItemSelected, ItemId(id, i), selected);
        if (status != MacStatus::NoErr)
            return status;
        m_items[i]->selected = selected != 0;
        if (selected != 0)
            lastSelected = m_items[i].get();
    }
    // Brings m_current and the recorded keyword in line with the flags just read. When no flag is
    // set, m_current keeps its old position.
    if (lastSelected != nullptr)
        SetKeywordSelect(lastSelected->keyword, true);
    return MacStatus::NoErr;
}
