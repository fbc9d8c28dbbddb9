/*
 * Holds the per-printer records as one property-list array in memory: the constructor keeps the
 * file's array or starts an empty one, and the record calls work on it through short-lived views.
 * Those that change it are handed m_changed, which Save clears once the file is written.
 */
#include "printers/QuarnConcordPrinterPList.h"

#include <cstdlib>

namespace {

constexpr char FolderName[] = "quarn";
constexpr char FileName[] = "Quarn.ConcordPrinterV2.plist";

std::filesystem::path ConfigurationFolder()
{
    const char* configured = std::getenv("XDG_CONFIG_HOME");
    // A relative or empty value is passed over like an unset one.
    if (configured != nullptr && configured[0] == '/')
        return configured;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : "") / ".config";
}

} // namespace

std::filesystem::path QuarnConcordPrinterPList::DefaultPath()
{
    return ConfigurationFolder() / FolderName / FileName;
}

QuarnConcordPrinterPList::QuarnConcordPrinterPList(const std::filesystem::path& path)
    : PropertyListFile(path, /*flag=*/true)
{
    m_loaded = plist_get_node_type(List()) == PLIST_ARRAY;
    if (!m_loaded)
        m_list.reset(plist_new_array());
}

bool QuarnConcordPrinterPList::Save()
{
    std::error_code error;
    const std::filesystem::path folder = Url().parent_path();
    if (!std::filesystem::exists(folder, error)) {
        std::filesystem::create_directories(folder, error);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, error);
    }
    if (!PropertyListFile::Save(List()))
        return false;
    // A failed write returns earlier, so the change flag stays set for another try.
    m_changed = false;
    return true;
}

uint32_t QuarnConcordPrinterPList::Exists(const std::string& printerName, bool& found) const
{
    const std::optional<uint32_t> record = Records().Exists(printerName);
    // Index 0 is also a real record, so callers must look at found first.
    found = record.has_value();
    return record.value_or(0);
}
