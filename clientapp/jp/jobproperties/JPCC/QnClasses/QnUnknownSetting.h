#pragma once

#include "CStdString.h"

// kUnknownSetting, the process-wide no-setting marker: a one-character string that stands for a
// setting that is not one single value (jobs differ, or nothing is known). It is a blank until
// the first model is constructed and U+00FF from then on. Models are built on loader threads, so
// the marker is kept as an atomic character rather than a shared string.

// A copy of the current marker.
CStdStr<wchar_t> GetUnknownSetting();

// Whether the setting equals the current marker exactly.
bool IsUnknownSetting(const std::wstring& setting);

// Switches the marker to U+00FF; every model constructor calls it, always with the same effect.
void MarkUnknownSettingInUse();
