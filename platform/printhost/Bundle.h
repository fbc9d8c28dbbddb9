#pragma once

#include "PropertyList.h"
#include "StringsTable.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// A bundle folder ("<name>.plugin" or "<name>.app"), standing in for the platform's bundle
// object: "Contents/Info.plist" names it ("CFBundleIdentifier") and carries its keys, and
// "Contents/Resources/<language>.lproj/<table>.strings" its translations. Strings tables are
// read on first use and kept; any thread may ask.
class Bundle
{
public:
    // The bundle in the folder; nothing when it has no readable Info.plist dictionary.
    static std::shared_ptr<const Bundle> Open(const std::filesystem::path& folder);

    const std::string& Identifier() const { return m_identifier; }
    const std::filesystem::path& Folder() const { return m_folder; }
    std::filesystem::path ContentsFolder() const { return m_folder / "Contents"; }
    std::filesystem::path ResourcesFolder() const { return ContentsFolder() / "Resources"; }

    // A value of the Info.plist dictionary, owned by the bundle; null when absent.
    plist_t InfoValue(const std::string& key) const;
    // A string value of the Info.plist; nothing when absent or of another type.
    std::optional<std::string> InfoString(const std::string& key) const;

    // The translation of the key in the table ("Localizable" is the default table), from the
    // first of the languages whose folder has it; nothing when none has.
    std::optional<std::string> Translation(const std::string& key, const std::string& table,
                                           const std::vector<std::string>& languages) const;

private:
    Bundle(std::filesystem::path folder, PropertyList info, std::string identifier);
    const StringsTable& Table(const std::string& lproj, const std::string& table) const;

    std::filesystem::path m_folder;
    PropertyList m_info;
    std::string m_identifier;
    mutable std::mutex m_tablesMutex;
    mutable std::map<std::string, StringsTable> m_tables; // by "<lproj>/<table>"; m_tablesMutex
};
