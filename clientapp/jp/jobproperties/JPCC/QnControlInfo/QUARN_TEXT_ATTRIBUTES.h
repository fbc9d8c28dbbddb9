#pragma once

#include "CStdString.h"
#include "KeyValue.h"
#include "QnMMSetting.h"

#include <cstdint>
#include <vector>

// How the text printed on a tab looks. A value type.
struct QUARN_TEXT_ATTRIBUTES
{
    // "Helvetica" 12, no colour, rotated 270 degrees, centred.
    QUARN_TEXT_ATTRIBUTES();
    // Colour and colour space stay empty.
    QUARN_TEXT_ATTRIBUTES(const CStdStr<wchar_t>& fontName, const CStdStr<wchar_t>& fontSize,
                          int32_t rotationCode, int32_t alignmentCode);

    // Appends "*Font", "*Fontsize", "*Color" and "*CSpace" (these two only when not empty),
    // "*Rotation" and "*Align", in stored form.
    void GetSettings(std::vector<KeyValue>& settings) const;
    // Sets every field from the six keys; a missing key counts as an empty value.
    void SetSettings(const std::vector<KeyValue>& settings);
    // From stored form ("270", "left", ...) or from a code given as decimal text.
    void SetRotation(const std::wstring& text);
    void SetAlignment(const std::wstring& text);

    CStdStr<wchar_t> font;
    CStdStr<wchar_t> size; // the font size in points, as text
    CStdStr<wchar_t> color;
    CStdStr<wchar_t> colorSpace;
    int32_t rotation = TabRotation270;  // enumTabRotationType
    int32_t alignment = TabAlignCenter; // enumTabAlignType
};
