#pragma once

#include "SvgPicture.h"

#include <cstdint>

constexpr int32_t OptionIconSize = 40; // option icons are square, in pixels

// The picture of an option icon id (the ids of the option icon table, QnIconInfo); null for the
// ids the module has no picture for, whose options are shown without one.
const SvgPicture* FindOptionIconImage(int32_t iconId);
