#pragma once

#include "cquarn_color_types.h"

#include <array>
#include <cstdint>

namespace quarn_ap_internal_framework {

// One status of the colour framework that the application processor knows by name.
struct ColorStatusEntry
{
    e_color_status status;
    const wchar_t* name;  // the framework's name of the status
    int32_t code;         // the application processor's code for it
};

// The known statuses, ordered by code from -3201 to -3226; every other status maps to
// kApColorErrorUnknown.
const std::array<ColorStatusEntry, 26>& ColorStatusEntries();

// The application processor's code for a failing colour call's status (-3201 to -3227).
int32_t ConvertFromICCMerror(const e_color_status& status);

} // namespace quarn_ap_internal_framework
