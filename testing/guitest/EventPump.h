#pragma once

#include <chrono>
#include <functional>

// Lets the toolkit deliver what is pending for a while: events, CallAfter calls, idle handlers,
// delayed deletions, and what the X server sends back (paints, focus, simulated input). Works
// inside a running modal dialog too.
void PumpEvents(std::chrono::milliseconds settle = std::chrono::milliseconds(30));
// Pumps until `done` holds or the time runs out; whether it held.
bool PumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(5));
