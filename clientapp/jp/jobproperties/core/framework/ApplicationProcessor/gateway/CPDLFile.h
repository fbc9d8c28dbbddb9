#pragma once

#include "CStdString.h"

#include <cstdint>

// One description file of the server-data manager's PPD and PDD lists: its local path and the
// flag stored with it.
class CPDLFile
{
public:
    CPDLFile() = default;
    CPDLFile(const CStdStr<wchar_t>& path, uint8_t flag) : m_strPath(path), m_nFlag(flag) {}
    virtual ~CPDLFile() = default;

    CStdStr<wchar_t> m_strPath;
    uint8_t m_nFlag = 0;
};
