/*
 * Adapts the decimal points of size text for display; since every "." is replaced, both numbers in
 * "210.0 x 297.0" change.
 */
#include "DocumentSizeText.h"

#include "FixedPointText.h"

#include <algorithm>

namespace DocumentSizeText {

std::wstring WithPoint(const std::wstring& size, wchar_t point)
{
    std::wstring text = size;
    std::replace(text.begin(), text.end(), L'.', point);
    return text;
}

std::wstring WithLocalePoint(const std::wstring& size)
{
    const wchar_t point = static_cast<wchar_t>(FixedPointText::LocaleDecimalSeparator());
    return point == L'.' ? size : WithPoint(size, point);
}

} // namespace DocumentSizeText
