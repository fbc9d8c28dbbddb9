#pragma once

#include "PropertyList.h"

#include <cstdint>
#include <filesystem>

// An XML property-list file, read at construction into a libplist tree (null when the file
// cannot be read or parsed) and written back whole. Not thread-safe.
class PropertyListFile
{
public:
    // The file at the URL (a path, made absolute).
    PropertyListFile(const std::filesystem::path& url, bool flag);
    // The file of the given name inside a folder.
    PropertyListFile(const std::filesystem::path& folder, const char* name, bool flag);
    // The file at a path inside the user's home folder ($HOME followed by the path).
    PropertyListFile(const char* pathInHome, bool flag);
    virtual ~PropertyListFile() = default;

    // Reads the file's bytes and parses them; true when the bytes could be read (the list may
    // still be null when they are no property list). A read error becomes the last error.
    bool CreatePropertyListFromFile(const std::filesystem::path& url);
    // Writes the node (normally an array) as an XML property list, replacing the file's content.
    // False with MemFullErr when no XML can be made of it; otherwise whether the write succeeded.
    bool Save(plist_t array);

    const std::filesystem::path& Url() const { return m_url; }
    plist_t List() const { return m_list.get(); }
    bool Flag() const { return m_flag; }
    bool IsLoaded() const { return m_loaded; }
    int32_t LastError() const { return m_lastError; }

protected:
    std::filesystem::path m_url;
    PropertyList m_list;
    bool m_flag;        // for derived files; this class does not read it
    bool m_loaded;      // the list was read
    int32_t m_lastError = 0;
};
