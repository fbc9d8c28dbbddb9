#pragma once

#include "CStdString.h"

#include <cstdint>

// How the levels a device reports for its trays and toner supplies become the percentages of
// the tray and toner lists. -2 stands for a level the device cannot report and -3 for some
// paper or toner left, amount unknown.

// Whether the tray's name contains "Bypass" (case-sensitive).
bool IsBypassTray(const CStdStr<wchar_t>& trayName);
// The tray's level in per cent of its capacity, 0 to 100; 0 for a negative level or capacity
// and for a capacity of 0; -2 for the level -2.
int32_t GetTrayLevel(int32_t level, int32_t capacity);
// The toner's level in per cent of its maximum, not capped at 100; the unknown and "some left"
// levels and maximums give -2, 5, 25 or 100 as the device conventions say.
int32_t GetTonerLevel(int32_t level, int32_t maximum);
