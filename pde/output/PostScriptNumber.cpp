#include "output/PostScriptNumber.h"

#include <charconv>

std::string FormatFixed(double value, int decimals)
{
    // Enough for any double in fixed notation with up to 17 decimals.
    char text[400];
    const std::to_chars_result result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return result.ec == std::errc() ? std::string(text, result.ptr) : std::string("0");
}
