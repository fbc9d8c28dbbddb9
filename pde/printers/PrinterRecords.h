#pragma once

#include "PropertyList.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The records of the per-printer settings file, one after another in one array (not owned):
//   name, address, two-way boolean, form marker "2", data blocks, "----- Data End -----"
// where a data block is a header "<type>:<count>" followed by count strings. Older forms carry
// the marker "0" (nothing follows) or "1" (a count text and that many strings) and have no
// readable blocks until Add rewrites them.
//
// Files other writers left malformed read safely: a block's count past the record's end takes
// what is there, a record without end marker ends where the next record begins (a name and an
// address followed by a boolean) or at the array's end, and elements of the wrong type are
// passed over. Main thread only.
class PrinterRecords
{
public:
    static constexpr char FormMarker[] = "2";
    static constexpr char EndMarker[] = "----- Data End -----";

    explicit PrinterRecords(plist_t array) : m_array(array) {}

    // The index of the printer's record: the first string that equals the name ignoring ASCII
    // case and is followed by an element that is no boolean and then by a boolean (the
    // two-way flag).
    std::optional<uint32_t> Exists(const std::string& name) const;
    // The record's address; "" without record.
    std::string Find(const std::string& name) const;
    // The record's two-way flag; false without record.
    bool GetIPEnabled(const std::string& name) const;
    // Sets the record's two-way flag; false without record. Reports through changed whether the
    // file content changed.
    bool SetIPEnabled(const std::string& name, bool enabled, bool& changed);
    // Adds the record, or sets its address and flag and rewrites an older form as the current
    // one (a malformed record is repaired: elements of the wrong type among its blocks go and
    // the end marker is added).
    bool Add(const std::string& name, const std::string& address, bool enabled, bool& changed);
    // Appends the strings of the record's first block of the type; false without record, in an
    // older form, or without such block.
    bool GetDataBlob(const std::string& name, int32_t type, std::vector<std::string>& items) const;
    // Replaces the record's block of the type by the items, placed first among the blocks (each
    // item cut to 1023 bytes at a character boundary). True without record (nothing stored).
    bool AddDataBlob(const std::string& name, int32_t type, const std::vector<std::string>& items,
                     bool& changed);

private:
    struct Header
    {
        int32_t type;
        uint32_t count;
    };
    struct Extent
    {
        uint32_t end; // index of the end marker, or of the element after the record
        bool hasEndMarker;
    };

    uint32_t Size() const { return plist_array_get_size(m_array); }
    std::optional<std::string> StringAt(uint32_t index) const;
    bool IsBooleanAt(uint32_t index) const;
    bool StartsRecord(uint32_t index) const;
    Extent ExtentFrom(uint32_t marker) const;
    std::optional<Header> HeaderAt(uint32_t index) const;
    std::optional<uint32_t> FindBlock(uint32_t marker, int32_t type, Extent extent) const;
    // Brings the record at the index to the current form; true when anything changed.
    bool Upgrade(uint32_t record);
    void RemoveRange(uint32_t first, uint32_t count);
    void InsertString(uint32_t index, const std::string& text);

    plist_t m_array;
};
