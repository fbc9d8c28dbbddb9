#pragma once

#include <cstdint>

// A width and a height. The page records hold paper sizes in it, in hundredths of a point.
struct SizeInfo
{
    SizeInfo() = default;
    SizeInfo(int32_t w, int32_t h) : width(w), height(h) {}
    SizeInfo(const SizeInfo&) = default;
    SizeInfo& operator=(const SizeInfo&) = default;
    virtual ~SizeInfo() = default;

    bool operator==(const SizeInfo& other) const
    {
        return width == other.width && height == other.height;
    }
    bool operator!=(const SizeInfo& other) const { return !(*this == other); }

    int32_t width = 0;
    int32_t height = 0;
};
