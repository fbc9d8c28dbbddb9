/*
 * Reads a bundle's Info.plist once in Open and its strings tables when Translation first needs
 * them. The property list does not change after construction, so only the table cache, which const
 * methods fill, needs the mutex.
 */
#include "Bundle.h"

#include "WholeFile.h"

Bundle::Bundle(std::filesystem::path folder, PropertyList info, std::string identifier)
    : m_folder(std::move(folder)), m_info(std::move(info)), m_identifier(std::move(identifier))
{}

std::shared_ptr<const Bundle> Bundle::Open(const std::filesystem::path& folder)
{
    std::vector<uint8_t> bytes;
    // The parser takes a 32-bit length, so a larger file is refused before the cast could cut its
    // size short.
    if (ReadWholeFile(folder / "Contents" / "Info.plist", bytes) != 0 || bytes.empty() ||
        bytes.size() > UINT32_MAX)
        return nullptr;
    plist_t root = nullptr;
    plist_from_memory(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<uint32_t>(bytes.size()), &root);
    PropertyList info(root);
    // A failed parse leaves the root null, which this test turns away as well.
    if (plist_get_node_type(root) != PLIST_DICT)
        return nullptr;
    std::string identifier =
        PropertyListString(plist_dict_get_item(root, "CFBundleIdentifier")).value_or("");
    return std::shared_ptr<const Bundle>(
        new Bundle(folder, std::move(info), std::move(identifier)));
}

plist_t Bundle::InfoValue(const std::string& key) const
{
    return plist_dict_get_item(static_cast<plist_t>(m_info.get()), key.c_str());
}

std::optional<std::string> Bundle::InfoString(const std::string& key) const
{
    return PropertyListString(InfoValue(key));
}

std::optional<std::string> Bundle::Translation(const std::string& key, const std::string& table,
                                               const std::vector<std::string>& languages) const
{
    // A table that lacks the key does not end the search: with "pt_BR" and "pt", a key found only
    // in "pt" is still translated.
    for (const std::string& language : languages) {
        const StringsTable& strings = Table(language + ".lproj", table);
        auto found = strings.find(key);
        if (found != strings.end())
            return found->second;
    }
    return std::nullopt;
}

// The reference stays valid after the lock is released, because inserting into a std::map moves no
// elements and nothing is ever erased from this one.
const StringsTable& Bundle::Table(const std::string& lproj, const std::string& table) const
{
    std::lock_guard<std::mutex> lock(m_tablesMutex);
    const std::string name = lproj + "/" + table;
    auto found = m_tables.find(name);
    if (found != m_tables.end())
        return found->second;
    std::vector<uint8_t> bytes;
    // An unreadable file is parsed as no bytes and the result kept, so later look-ups do not try
    // the disk again.
    if (ReadWholeFile(ResourcesFolder() / lproj / (table + ".strings"), bytes) != 0)
        bytes.clear();
    return m_tables.emplace(name, ParseStringsFile(bytes)).first->second;
}
