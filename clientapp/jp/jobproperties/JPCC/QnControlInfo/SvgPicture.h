#pragma once

#include <cstdint>

// A built-in picture: SVG text compiled into the module and the size in pixels it is shown at
// (at scale 1). The text is static; a picture is never freed.
struct SvgPicture
{
    const char* svg;
    int32_t width;
    int32_t height;
};
