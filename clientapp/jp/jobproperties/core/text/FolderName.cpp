/*
 * Turns an id into a folder name by keeping ASCII letters, digits, '-', '_' and non-leading dots
 * of its UTF-8 form and writing other bytes as '%' and two hex digits: ".a b" becomes "%2Ea%20b".
 */
#include "FolderName.h"

#include "StrFmt.h"

namespace {

bool IsKeptInFolderName(char byte, bool first)
{
    const auto c = static_cast<unsigned char>(byte);
    if (byte == '.')
        return !first;
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           byte == '-' || byte == '_';
}

} // namespace

std::string JPFolders::MakeFolderName(const std::wstring& id)
{
    static const char HexDigits[] = "0123456789ABCDEF";
    const std::string bytes = StrFmt::String2string(id, /*keepByteOrderMark=*/true);
    // A lone '%' cannot clash with another name, where two digits follow each '%'.
    if (bytes.empty())
        return "%";
    std::string name;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (IsKeptInFolderName(bytes[i], i == 0)) {
            name += bytes[i];
            continue;
        }
        const auto byte = static_cast<unsigned char>(bytes[i]);
        name += '%';
        name += HexDigits[byte >> 4];
        name += HexDigits[byte & 0x0F];
    }
    return name;
}
