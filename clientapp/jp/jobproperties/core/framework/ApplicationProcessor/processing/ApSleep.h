#pragma once

#include <cstdint>

namespace quarn_ap_internal_framework {

// Yield the processor, then sleep until the current time plus the given milliseconds. The
// framework's cycles and waits are built on them (50, 100 or 200 ms).
void ap_sleep(uint32_t milliseconds);
void ap_nap(int32_t milliseconds);

} // namespace quarn_ap_internal_framework
