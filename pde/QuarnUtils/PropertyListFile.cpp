/*
 * Loads a property-list file into a libplist tree at construction and writes a given tree back as
 * XML. The constructors reduce their arguments to one path, which loading and Save share. Save
 * does not touch the tree held in memory.
 */
#include "PropertyListFile.h"

#include "MacStatus.h"
#include "WholeFile.h"

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// An absolute path keeps a later change of working directory from redirecting Save; if it cannot
// be formed, the path stays as given.
std::filesystem::path AbsoluteUrl(const std::filesystem::path& url)
{
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(url, error);
    return error ? url : absolute;
}

// HOME wins over the user database, even when it is set but empty.
std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"))
        return home;
    const passwd* user = getpwuid(getuid());
    return user && user->pw_dir ? user->pw_dir : "";
}

} // namespace

PropertyListFile::PropertyListFile(const std::filesystem::path& url, bool flag)
    : m_url(AbsoluteUrl(url)), m_flag(flag), m_loaded(false)
{
    CreatePropertyListFromFile(m_url);
}

PropertyListFile::PropertyListFile(const std::filesystem::path& folder, const char* name, bool flag)
    : PropertyListFile(folder / (name ? name : ""), flag)
{
}

PropertyListFile::PropertyListFile(const char* pathInHome, bool flag)
    : PropertyListFile(std::filesystem::path(HomeFolder() + (pathInHome ? pathInHome : "")), flag)
{
}

bool PropertyListFile::CreatePropertyListFromFile(const std::filesystem::path& url)
{
    std::vector<uint8_t> bytes;
    m_lastError = ReadWholeFile(url, bytes);
    // After a read error the list and m_loaded keep their former values.
    if (m_lastError != MacStatus::NoErr)
        return false;
    plist_t list = nullptr;
    // libplist takes a 32-bit length, so a larger file, like an empty one, leaves the list null.
    if (!bytes.empty() && bytes.size() <= UINT32_MAX)
        plist_from_memory(reinterpret_cast<const char*>(bytes.data()),
                          static_cast<uint32_t>(bytes.size()), &list);
    m_list.reset(list);
    m_loaded = list != nullptr;
    return true;
}

bool PropertyListFile::Save(plist_t array)
{
    char* xml = nullptr;
    uint32_t length = 0;
    if (array != nullptr)
        plist_to_xml(array, &xml, &length);
    if (xml == nullptr) {
        m_lastError = MacStatus::MemFullErr;
        return false;
    }
    m_lastError = WriteWholeFile(m_url, xml, length);
    // The buffer was allocated by libplist and goes back to it whether or not the write succeeded.
    plist_to_xml_free(xml);
    return m_lastError == MacStatus::NoErr;
}
