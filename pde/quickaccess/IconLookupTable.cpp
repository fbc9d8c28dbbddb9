/*
 * Builds the icon table from comma-separated text and answers look-ups from it. Read loads the
 * file and passes it to Parse, which cuts it into lines; AddLine turns each usable line into an
 * entry.
 */
#include "quickaccess/IconLookupTable.h"

#include <fstream>
#include <sstream>

namespace {

// The non-empty comma-separated fields of the line.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    // For "a,,b" the second comma sits right at start, so nothing is added and the fields are "a"
    // and "b".
    while (start <= line.size()) {
        std::size_t comma = line.find(',', start);
        if (comma == std::string::npos)
            comma = line.size();
        if (comma > start)
            fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    return fields;
}

std::string WithoutTerminator(std::string text)
{
    // getline has already taken the newline, but a file with Windows line ends leaves the carriage
    // return, which would otherwise end up in the path.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

} // namespace

void IconLookupTable::Parse(const std::string& text)
{
    std::istringstream lines(text);
    for (std::string line; m_entries.size() < MaxEntries && std::getline(lines, line);)
        AddLine(line.substr(0, MaxLineBytes));
}

void IconLookupTable::Read(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return;
    std::ostringstream text;
    text << stream.rdbuf();
    Parse(text.str());
}

void IconLookupTable::AddLine(const std::string& line)
{
    const std::vector<std::string> fields = Fields(WithoutTerminator(line));
    if (fields.size() < 3)
        return;
    Entry entry;
    entry.keyword = fields[1].substr(0, KeywordBytes);
    if (fields[2].find("icons") != std::string::npos) {
        entry.path = fields[2];
    } else if (fields.size() >= 4) {
        entry.selection = fields[2].substr(0, SelectionBytes);
        entry.path = fields[3];
    } else {
        return;
    }
    // Cut before the test below, so a path whose "png" lies wholly past the first 127 bytes makes
    // no entry.
    entry.path = entry.path.substr(0, PathBytes);
    if (entry.path.find("png") != std::string::npos)
        m_entries.push_back(std::move(entry));
}

std::string IconLookupTable::GetIconPath(const std::string& keyword,
                                         const std::string& selection) const
{
    // Entries are searched in file order, so the earlier of two equal lines wins. A keyword longer
    // than its slot finds nothing, since the stored one was cut.
    for (const Entry& entry : m_entries)
        if (entry.keyword == keyword && entry.selection == selection)
            return entry.path;
    return std::string();
}
