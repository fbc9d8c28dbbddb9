#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

class QuarnWatermark;

// The PostScript resource that prints a watermark: it defines "QuarnWaterMark" in userdict and
// wraps showpage so that the mark is drawn on the first or on every page. Numbers are written
// with '.' whatever the process locale.

// The resource is left out when it would take this many bytes or more.
constexpr std::size_t MaxWatermarkResourceBytes = 5120;

struct WatermarkResourceFields
{
    bool landscape = false;
    bool reverseLandscape = false;
    bool japanese = false; // the font is used without re-encoding
    std::string font;      // a PostScript name
    std::string hexText;
    int32_t fontSize = 0;
    int32_t red = 0; // 0-255
    int32_t green = 0;
    int32_t blue = 0;
    int32_t angleTenths = 0;
    int32_t xOffset = 0;
    int32_t yOffset = 0;
    bool allPages = true;
};

// The resource text; nothing when it would be MaxWatermarkResourceBytes or longer.
std::optional<std::string> FormatWatermarkResource(const WatermarkResourceFields& fields);

// The resource of a watermark for a page orientation (PageOrientation) and the PPD's
// *LanguageVersion; nothing when the watermark's font is no PostScript name or the resource is
// too long.
std::optional<std::string> MakeWatermarkResource(QuarnWatermark& watermark, int32_t orientation,
                                                 const char* language);
