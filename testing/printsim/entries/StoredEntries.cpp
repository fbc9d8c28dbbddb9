/*
 * Builds two fixed lists of entries and hands out a list in pages. Each fixed list is made on the
 * first call of its function and shared by later calls, while EntryPages walks a list of its own,
 * with m_next marking the first entry not yet taken.
 */
#include "printsim/entries/StoredEntries.h"

#include <cstdio>

namespace printsim::entries {

namespace {

std::string TwoDigits(int number)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d", number);
    return text;
}

} // namespace

const std::vector<StoredEntry>& LocalUserBook()
{
    static const std::vector<StoredEntry> book = [] {
        std::vector<StoredEntry> entries;
        for (int i = 1; i <= 23; ++i) {
            const std::string n = TwoDigits(i);
            entries.push_back({"user-" + n,
                               {{"mail", {"user" + n + "@example.com"}},
                                {"phone", {"+1 555 01" + n, "+1 555 02" + n}}}});
        }
        return entries;
    }();
    return book;
}

const std::vector<StoredEntry>& DirectoryEntries()
{
    static const std::vector<StoredEntry> directory = [] {
        std::vector<StoredEntry> entries;
        for (int i = 1; i <= 12; ++i) {
            const std::string n = TwoDigits(i);
            entries.push_back({"cn=Staff " + n + ",ou=people",
                               {{"cn", {"Staff " + n}}, {"mail", {"staff" + n + "@corp.example"}}}});
        }
        return entries;
    }();
    return directory;
}

void EntryPages::TakePage(int32_t count, std::vector<StoredEntry>& page, int32_t& endFlag)
{
    // With 12 entries and a count of 5, the pages hold 5, 5 and 2, and the end flag is 0, 0 and 1.
    while (count-- > 0 && m_next < m_entries.size())
        page.push_back(m_entries[m_next++]);
    endFlag = m_next >= m_entries.size() ? 1 : 0;
}

} // namespace printsim::entries
