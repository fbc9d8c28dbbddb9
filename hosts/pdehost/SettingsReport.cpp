/*
 * Renders print settings as text. The settings pass through a sorted map and are printed first;
 * the setting stored under the injection key is then taken as a path, and that file is read as an
 * XML property list whose entries are printed below.
 */
#include "SettingsReport.h"

#include "PrintSettings.h"
#include "output/InjectionEntries.h"

#include <fstream>
#include <map>
#include <sstream>

namespace {

std::string ValueText(plist_t value)
{
    if (const std::optional<std::string> text = PropertyListString(value))
        return *text;
    switch (plist_get_node_type(value)) {
    case PLIST_UINT: {
        uint64_t number = 0;
        plist_get_uint_val(value, &number);
        // The unsigned node value is shown as signed, so a stored 0xFFFFFFFFFFFFFFFF prints as -1.
        return std::to_string(static_cast<int64_t>(number));
    }
    case PLIST_BOOLEAN: {
        uint8_t flag = 0;
        plist_get_bool_val(value, &flag);
        return flag != 0 ? "true" : "false";
    }
    default:
        // Node types without a case above, such as arrays and dictionaries, show only that a value
        // is there.
        return "<value>";
    }
}

std::map<std::string, std::string> SortedSettings(const PrintSettings& settings)
{
    std::map<std::string, std::string> sorted;
    settings.ForEach(
        [&sorted](const std::string& key, plist_t value) { sorted[key] = ValueText(value); });
    return sorted;
}

std::vector<InjectionEntry> ReadEntries(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    const std::string xml = text.str();
    plist_t root = nullptr;
    plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
    // A file that cannot be opened gives empty text, and root then stays null. The entries are
    // taken while owned is still in scope.
    const PropertyList owned(root);
    return EntriesOf(root);
}

} // namespace

void PrintSettingsReport(const PrintSettings& settings, const std::string& injectionKey,
                         std::ostream& out)
{
    out << "Print settings:\n";
    for (const auto& [key, value] : SortedSettings(settings))
        out << "  " << key << " = " << (key == injectionKey ? "<injection file>" : value) << "\n";
    const std::optional<std::string> file = settings.String(injectionKey);
    out << "Injection entries:\n";
    if (!file) {
        out << "  (none)\n";
        return;
    }
    std::istringstream lines(EntriesText(ReadEntries(*file)));
    for (std::string line; std::getline(lines, line);)
        out << "  " << line << "\n";
}
