#pragma once

#include <chrono>

// How long a test waits for what should happen at once: long enough for a loaded machine.
inline constexpr auto Patience = std::chrono::seconds(10);
