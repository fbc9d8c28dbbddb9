#pragma once

#include <cstdint>

// The images of option icons (the ids of the option icon table, QnIconInfo) as XPM data the
// toolkit reads. The artwork is placeholders kept in icons/; the ids the module has no image for
// give null, and their options are shown without one.
const char* const* FindOptionIconImage(int32_t iconId);
