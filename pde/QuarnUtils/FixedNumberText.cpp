#include "FixedNumberText.h"

#include <charconv>

namespace {

// Room for the largest double in fixed notation with its decimals.
constexpr std::size_t MaxFixedChars = 400;

} // namespace

std::string FixedNumberText(double value, int decimals, int minWidth)
{
    char text[MaxFixedChars];
    const auto written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    std::string number(text, written.ec == std::errc() ? written.ptr : text);
    if (static_cast<int>(number.size()) < minWidth)
        number.insert(0, static_cast<std::size_t>(minWidth) - number.size(), ' ');
    return number;
}
