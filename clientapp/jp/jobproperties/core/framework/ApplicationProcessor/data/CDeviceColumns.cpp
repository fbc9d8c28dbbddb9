/*
 * Creates the three column groups up front, in fixed order, with their names set and slots empty.
 */
#include "data/CDeviceColumns.h"

namespace quarn_ap_internal_framework {

CDeviceColumns::CDeviceColumns()
{
    for (const char* group : {"column", "static_sans_ppd_overlap", "joblog"}) {
        m_vGroups.push_back(std::make_unique<stDeviceScopeColumns>());
        m_vGroups.back()->m_sGroup = group;
    }
}

} // namespace quarn_ap_internal_framework
