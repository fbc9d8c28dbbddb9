#pragma once

#include "comm/requests/directory/CFileSystemItem.h"
#include "CStdString.h"

#include <memory>
#include <vector>

namespace quarn_ap_internal_framework {

// The record of "GetDirectoryItems": the directory to list, relative to the server's root, and
// the entries the listing appends.
struct CDataFileSystemItem
{
    CStdStr<wchar_t> m_strPath;
    std::vector<std::unique_ptr<CFileSystemItem>> m_vChildren;
};

} // namespace quarn_ap_internal_framework
