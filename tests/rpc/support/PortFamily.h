#pragma once

#include <cstdint>
#include <initializer_list>

// A standard port B for a test, chosen so that B plus each offset (0, 1, 10000, 20000, ...)
// is free on 127.0.0.1 now: the ports whose remainder by 10000 is the standard port's, and
// their neighbours. Point connects at it with CONCORD_PORT. The ports stay claimed against the
// other test programs until the process ends.
uint16_t ChooseStandardPort(std::initializer_list<int> offsets);
