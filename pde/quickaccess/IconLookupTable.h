#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The icon lookup file "icons/lookup.csv" of the bundle's resources: each line names a PPD
// keyword (without '*'), optionally a selection, and an image path relative to the resource
// folder. Fields are separated by commas (runs of commas count as one); field 1 is ignored,
// field 2 is the keyword; when field 3 contains "icons" it is the path and the selection is
// empty, otherwise field 3 is the selection and field 4 the path. Only paths containing "png"
// make entries. Matching is exact and case-sensitive. Read once; main thread only.
class IconLookupTable
{
public:
    static constexpr std::size_t MaxEntries = 999;
    static constexpr std::size_t MaxLineBytes = 1023;
    static constexpr std::size_t KeywordBytes = 63;
    static constexpr std::size_t SelectionBytes = 63;
    static constexpr std::size_t PathBytes = 127;

    // Lines with too few fields are passed over, fields longer than their slot are cut, lines
    // longer than MaxLineBytes are cut there, and entries past MaxEntries are ignored.
    void Parse(const std::string& text);
    // A missing file leaves the table empty.
    void Read(const std::filesystem::path& file);

    bool IsEmpty() const { return m_entries.empty(); }
    std::size_t Size() const { return m_entries.size(); }
    // The image path of the first entry with both texts; empty when there is none.
    std::string GetIconPath(const std::string& keyword, const std::string& selection) const;

private:
    struct Entry
    {
        std::string keyword;
        std::string selection;
        std::string path;
    };
    void AddLine(const std::string& line);

    std::vector<Entry> m_entries;
};
