/*
 * Copies a PPD into a fresh folder made by mkdtemp and removes that folder with the object;
 * failures show only in the path, not as exceptions from the file calls.
 */
#include "helper/TemporaryPPDCopy.h"

#include <cstdlib>
#include <string>

namespace {

constexpr char FolderPattern[] = "CalderFeaturesPDE-XXXXXX";
constexpr char PPDExtension[] = ".ppd";

std::filesystem::path TemporaryFolder()
{
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    return error ? std::filesystem::path("/tmp") : folder;
}

std::string CopyName(const std::filesystem::path& ppd)
{
    std::string name = ppd.filename().string();
    // The extension counts anywhere in the name: "a.ppd.gz" stays, "a" becomes "a.ppd".
    if (name.find(PPDExtension) == std::string::npos)
        name += PPDExtension;
    return name;
}

} // namespace

TemporaryPPDCopy::TemporaryPPDCopy(const std::filesystem::path& ppd)
{
    std::string pattern = (TemporaryFolder() / FolderPattern).string();
    // mkdtemp replaces the X characters in the string itself, so pattern then names the real
    // folder.
    if (mkdtemp(pattern.data()) == nullptr)
        return;
    m_folder = pattern;
    m_path = m_folder / CopyName(ppd);
    std::error_code error;
    // A throwing copy would skip the destructor and leave the folder behind.
    std::filesystem::copy_file(ppd, m_path, error);
}

TemporaryPPDCopy::~TemporaryPPDCopy()
{
    std::error_code error;
    if (!m_folder.empty())
        std::filesystem::remove_all(m_folder, error);
}
