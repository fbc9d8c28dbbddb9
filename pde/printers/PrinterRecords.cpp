/*
 * Reads and edits printer records stored back to back in one flat property list array. A record is
 * found by its shape, a name, an address and a boolean, and the later parts lie at fixed offsets:
 * the flag at 2, the form marker at 3, the blocks after it. Inserting or removing shifts
 * everything behind, so extents and block positions are computed again after such edits. Writers
 * first bring the record to the current form, and set the changed argument without ever clearing
 * it.
 */
#include "printers/PrinterRecords.h"

#include "support/Utf8Text.h"

#include <strings.h>

#include <algorithm>

namespace {

constexpr char OldFormEmpty[] = "0";
constexpr char OldFormCounted[] = "1";
// The bytes an item may take: the 1024-character buffers of the stored form, whose readers
// expect no longer item.
constexpr std::size_t MaxItemBytes = 1023;

bool EqualIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// A decimal number of at most nine digits at the start of text; nothing when there is none.
std::optional<uint32_t> LeadingNumber(const std::string& text, std::size_t& length)
{
    length = 0;
    uint32_t number = 0;
    // Nine digits give at most 999999999, which fits both uint32_t and the int32_t that HeaderAt
    // casts to.
    while (length < text.size() && length < 9 && text[length] >= '0' && text[length] <= '9')
        number = number * 10 + static_cast<uint32_t>(text[length++] - '0');
    if (length == 0)
        return std::nullopt;
    return number;
}

} // namespace

std::optional<std::string> PrinterRecords::StringAt(uint32_t index) const
{
    // Past the end there is no string, so callers can look ahead without checking the size
    // themselves.
    if (index >= Size())
        return std::nullopt;
    return PropertyListString(plist_array_get_item(m_array, index));
}

bool PrinterRecords::IsBooleanAt(uint32_t index) const
{
    return index < Size() &&
           plist_get_node_type(plist_array_get_item(m_array, index)) == PLIST_BOOLEAN;
}

bool PrinterRecords::StartsRecord(uint32_t index) const
{
    return StringAt(index) && StringAt(index + 1) && IsBooleanAt(index + 2);
}

PrinterRecords::Extent PrinterRecords::ExtentFrom(uint32_t marker) const
{
    // Finds where the record stops. Without an end marker the scan halts at the next name, address
    // and boolean, so that edits to this record do not reach into its neighbour.
    for (uint32_t index = marker + 1; index < Size(); ++index) {
        if (StringAt(index) == std::string(EndMarker))
            return {index, true};
        if (StartsRecord(index))
            return {index, false};
    }
    return {Size(), false};
}

std::optional<PrinterRecords::Header> PrinterRecords::HeaderAt(uint32_t index) const
{
    const std::optional<std::string> text = StringAt(index);
    if (!text)
        return std::nullopt;
    std::size_t typeLength = 0;
    const std::optional<uint32_t> type = LeadingNumber(*text, typeLength);
    // "4:2" is type 4 with two items, and "4:" has none. A text without digits directly followed
    // by a colon is no header.
    if (!type || typeLength >= text->size() || (*text)[typeLength] != ':')
        return std::nullopt;
    std::size_t countLength = 0;
    const std::optional<uint32_t> count = LeadingNumber(text->substr(typeLength + 1), countLength);
    return Header{static_cast<int32_t>(*type), count.value_or(0)};
}

std::optional<uint32_t> PrinterRecords::FindBlock(uint32_t marker, int32_t type,
                                                  Extent extent) const
{
    uint32_t index = marker + 1;
    while (index < extent.end) {
        const std::optional<Header> header = HeaderAt(index);
        if (!header) {
            ++index;
            continue;
        }
        if (header->type == type)
            return index;
        // Jumps over the items, so an item that reads like "7:1" is not taken for a header. The
        // count is capped at the record's end: with the end at 7, a header "1:9" at index 4 skips
        // min(9, 2) items and lands on 7.
        index += 1 + std::min(header->count, extent.end - index - 1);
    }
    return std::nullopt;
}

std::optional<uint32_t> PrinterRecords::Exists(const std::string& name) const
{
    const uint32_t size = Size();
    for (uint32_t index = 0; index + 2 < size; ++index) {
        const std::optional<std::string> text = StringAt(index);
        // The element after the name must not be a boolean; this keeps an address from matching as
        // a name, since its own flag follows it directly.
        if (text && EqualIgnoringCase(*text, name) && !IsBooleanAt(index + 1) &&
            IsBooleanAt(index + 2))
            return index;
    }
    return std::nullopt;
}

std::string PrinterRecords::Find(const std::string& name) const
{
    const std::optional<uint32_t> record = Exists(name);
    return record ? StringAt(*record + 1).value_or("") : std::string();
}

bool PrinterRecords::GetIPEnabled(const std::string& name) const
{
    const std::optional<uint32_t> record = Exists(name);
    if (!record)
        return false;
    uint8_t enabled = 0;
    plist_get_bool_val(plist_array_get_item(m_array, *record + 2), &enabled);
    return enabled != 0;
}

bool PrinterRecords::SetIPEnabled(const std::string& name, bool enabled, bool& changed)
{
    const std::optional<uint32_t> record = Exists(name);
    if (!record)
        return false;
    if (GetIPEnabled(name) != enabled) {
        // The array takes over the new node and frees the old one. An equal value is left alone so
        // that changed stays untouched.
        plist_array_set_item(m_array, plist_new_bool(enabled), *record + 2);
        changed = true;
    }
    return true;
}

bool PrinterRecords::Add(const std::string& name, const std::string& address, bool enabled,
                         bool& changed)
{
    const std::optional<uint32_t> record = Exists(name);
    if (!record) {
        // The order of these five appends is the record layout that the other methods rely on.
        plist_array_append_item(m_array, plist_new_string(name.c_str()));
        plist_array_append_item(m_array, plist_new_string(address.c_str()));
        plist_array_append_item(m_array, plist_new_bool(enabled));
        plist_array_append_item(m_array, plist_new_string(FormMarker));
        plist_array_append_item(m_array, plist_new_string(EndMarker));
        changed = true;
        return true;
    }
    // Upgrading touches elements from the marker onwards, so the record's index and those of its
    // address and flag stay valid.
    if (Upgrade(*record))
        changed = true;
    if (StringAt(*record + 1) != address) {
        plist_array_set_item(m_array, plist_new_string(address.c_str()), *record + 1);
        changed = true;
    }
    bool flagChanged = false;
    SetIPEnabled(name, enabled, flagChanged);
    changed = changed || flagChanged;
    return true;
}

bool PrinterRecords::GetDataBlob(const std::string& name, int32_t type,
                                 std::vector<std::string>& items) const
{
    const std::optional<uint32_t> record = Exists(name);
    if (!record || StringAt(*record + 3) != std::string(FormMarker))
        return false;
    const uint32_t marker = *record + 3;
    const Extent extent = ExtentFrom(marker);
    const std::optional<uint32_t> block = FindBlock(marker, type, extent);
    if (!block)
        return false;
    // The stored count may exceed what is there, so it is capped at the record's end. Elements
    // that are not strings are skipped, and items already in the vector are kept.
    const uint32_t count = std::min(HeaderAt(*block)->count, extent.end - *block - 1);
    for (uint32_t index = *block + 1; index <= *block + count; ++index)
        if (std::optional<std::string> item = StringAt(index))
            items.push_back(std::move(*item));
    return true;
}

bool PrinterRecords::AddDataBlob(const std::string& name, int32_t type,
                                 const std::vector<std::string>& items, bool& changed)
{
    const std::optional<uint32_t> record = Exists(name);
    if (!record)
        return true;
    // The result can be ignored because changed is set below anyway. The extent must be taken
    // afterwards, as upgrading may move the record's end.
    Upgrade(*record);
    const uint32_t marker = *record + 3;
    const Extent extent = ExtentFrom(marker);
    if (const std::optional<uint32_t> block = FindBlock(marker, type, extent))
        RemoveRange(*block, 1 + std::min(HeaderAt(*block)->count, extent.end - *block - 1));
    uint32_t at = marker + 1;
    // With the marker at 3, type 5 and items "a" and "b", "5:2" goes to index 4 and the items to 5
    // and 6, ahead of the remaining blocks.
    InsertString(at++, std::to_string(type) + ":" + std::to_string(items.size()));
    for (const std::string& item : items)
        InsertString(at++, CutUtf8(item, MaxItemBytes));
    changed = true;
    return true;
}

bool PrinterRecords::Upgrade(uint32_t record)
{
    bool upgraded = false;
    const uint32_t marker = record + 3;
    const std::optional<std::string> form = StringAt(marker);
    // The counted form's strings have no block header, so they are dropped with their count text.
    // With the marker at 3, the end at 7 and a count of "2", three elements lie between and min(3,
    // 1 + 2) removes them all; a larger count is still held to three.
    if (form == std::string(OldFormCounted)) {
        const uint32_t end = ExtentFrom(marker).end;
        std::size_t ignored = 0;
        const uint32_t counted =
            LeadingNumber(StringAt(marker + 1).value_or(""), ignored).value_or(0);
        const uint32_t present = end > marker + 1 ? end - marker - 1 : 0;
        RemoveRange(marker + 1, std::min(present, 1 + counted));
    }
    if (form != std::string(FormMarker)) {
        // An old marker is replaced in place. Any other element is not a marker, perhaps the next
        // record's name, so the marker is inserted before it.
        if (form == std::string(OldFormEmpty) || form == std::string(OldFormCounted))
            plist_array_set_item(m_array, plist_new_string(FormMarker), marker);
        else
            InsertString(marker, FormMarker);
        upgraded = true;
    }
    // Elements of the wrong type go, so that no block written later can look like the start
    // of the next record.
    const Extent extent = ExtentFrom(marker);
    uint32_t end = extent.end;
    // Runs from the back so that a removal does not shift elements still to be checked; end
    // follows each removal to remain the place for a missing end marker.
    for (uint32_t index = end; index-- > marker + 1;) {
        if (!StringAt(index)) {
            plist_array_remove_item(m_array, index);
            --end;
            upgraded = true;
        }
    }
    if (!extent.hasEndMarker) {
        InsertString(end, EndMarker);
        upgraded = true;
    }
    return upgraded;
}

void PrinterRecords::RemoveRange(uint32_t first, uint32_t count)
{
    // Later elements move down after each removal, so the same index is removed repeatedly.
    for (uint32_t removed = 0; removed < count && first < Size(); ++removed)
        plist_array_remove_item(m_array, first);
}

void PrinterRecords::InsertString(uint32_t index, const std::string& text)
{
    // A position at or past the end becomes an append, which happens when the last record is cut
    // short.
    if (index >= Size())
        plist_array_append_item(m_array, plist_new_string(text.c_str()));
    else
        plist_array_insert_item(m_array, plist_new_string(text.c_str()), index);
}
