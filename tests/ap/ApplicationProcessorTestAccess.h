#pragma once

#include "CApplicationProcessor.h"

namespace quarn_ap_internal_framework {

// What the tests set and read of a gateway that start-up would otherwise fill.
struct CApplicationProcessorTestAccess
{
    static void SetTmpPath(CApplicationProcessor& processor, const std::wstring& path)
    {
        processor.StoreTmpPath(path);
    }
    static std::size_t ErrorCount(const CApplicationProcessor& processor)
    {
        return processor.m_mapErrors.size();
    }
};

} // namespace quarn_ap_internal_framework
