/*
 * Finds the array of accepted file names in the loaded property list and converts its strings on
 * request.
 */
#include "printers/PrinterListFile.h"

PrinterListFile::PrinterListFile(const std::filesystem::path& folder)
    : PropertyListFile(folder, "PrinterList.plist", /*flag=*/false)
{
    // The base constructor has already run, so its list can be examined here. The array found is a
    // borrowed node and must not be freed.
    plist_t root = List();
    if (plist_get_node_type(root) == PLIST_DICT) {
        plist_t names = plist_dict_get_item(root, "PCFILENAME");
        if (plist_get_node_type(names) == PLIST_ARRAY)
            m_fileNames = names;
    }
    // Replaces the base's own result: a readable file without the array counts as not loaded.
    m_loaded = m_fileNames != nullptr;
}

std::vector<CFString> PrinterListFile::AcceptedNames() const
{
    std::vector<CFString> names;
    const uint32_t count = m_fileNames != nullptr ? plist_array_get_size(m_fileNames) : 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (std::optional<std::string> name =
                PropertyListString(plist_array_get_item(m_fileNames, i)))
            names.push_back(CFString::FromUtf8(*name));
    }
    return names;
}
