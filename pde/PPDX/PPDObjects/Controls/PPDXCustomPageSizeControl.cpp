/*
 * Holds a custom page's width and height and converts the pair to and from one text, the width
 * first and a blank between them.
 */
#include "PPDXCustomPageSizeControl.h"

#include "FixedNumberText.h"

#include <string>

PPDXCustomPageSizeControl::PPDXCustomPageSizeControl(const char* keyword, ControlFlags flags)
    : PPDXControl(keyword, CFString(L"Custom Page Size"), std::move(flags), {}, /*visible=*/true,
                  nullptr)
{
    SetType(kCntlCustomPageSize);
}

PPDXCustomPageSizeControl::PPDXCustomPageSizeControl(const char* keyword, ControlFlags flags,
                                                     float minWidth, float maxWidth,
                                                     float minHeight, float maxHeight)
    : PPDXCustomPageSizeControl(keyword, std::move(flags))
{
    m_minWidth = minWidth;
    m_maxWidth = maxWidth;
    m_minHeight = minHeight;
    m_maxHeight = maxHeight;
}

CFString PPDXCustomPageSizeControl::CopyCurrentControlValueString() const
{
    // Six decimals each, for example "612.000000 792.000000". The single blank is what
    // SetCurrentControlWithCFString splits at.
    const std::string text = FixedNumberText(m_width, 6) + " " + FixedNumberText(m_height, 6);
    return CFString::FromBytes(text, TextEncodings::System);
}

void PPDXCustomPageSizeControl::SetCurrentControlWithCFString(const CFString& value)
{
    // Conversion stops at the blank, so "612 792" gives width 612 here and height 792 below, while
    // "612" alone gives 612 for both. The limits are not applied.
    m_width = static_cast<float>(value.DoubleValue());
    const std::wstring& text = value.Text();
    const std::size_t blank = text.find(L' ');
    m_height = blank == std::wstring::npos
                   ? m_width
                   : static_cast<float>(CFString(text.substr(blank + 1)).DoubleValue());
}
