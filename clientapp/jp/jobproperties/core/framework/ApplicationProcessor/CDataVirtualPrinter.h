#pragma once

#include "CStdString.h"

#include <cstdint>

namespace quarn_ap_internal_framework {

// The client's record of one of a server's virtual printers: its name, queue type and lock flag.
class CDataVirtualPrinter
{
public:
    enum enumQue : int32_t
    {
        kQueueHold = 0,
        kQueueProcessAndHold = 1,
        kQueuePrint = 2,
        kQueuePrintAndHold = 3,
        kQueueOther = 4,
    };

    CDataVirtualPrinter(const CStdStr<wchar_t>& name, enumQue queueType, bool locked)
        : m_strName(name), m_eQueueType(queueType), m_bLocked(locked)
    {}
    virtual ~CDataVirtualPrinter() = default;

    CStdStr<wchar_t> m_strName;
    enumQue m_eQueueType;
    bool m_bLocked;
};

} // namespace quarn_ap_internal_framework
