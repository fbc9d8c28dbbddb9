/*
 * Fills in a tab row's text and four attributes in one call, leaving its number, page and flags
 * alone.
 */
#include "Qn_TAB_TEXT.h"

void Qn_TAB_TEXT::SetAttributes(const CStdStr<wchar_t>& tabText, const CStdStr<wchar_t>& font,
                                const CStdStr<wchar_t>& size, int32_t rotation, int32_t alignment)
{
    text = tabText;
    attributes.font = font;
    attributes.size = size;
    attributes.rotation = rotation;
    attributes.alignment = alignment;
}
