#pragma once

#include <string>

namespace JPFolders {

// An id from outside (a job id, a session id, a server's name) made safe as one folder or file
// name: letters, digits, '-', '_' and '.' stay, except a leading '.'; every other character
// becomes '%' and the two hex digits of each of its UTF-8 bytes. Different ids give different
// names, and no name is empty, ".", "..", hidden or holds a '/'.
std::string MakeFolderName(const std::wstring& id);

} // namespace JPFolders
