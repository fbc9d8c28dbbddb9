/*
 * Converts one watermark between its settings string and its members. SetSettings cuts the string
 * with SplitSettings and applies the fields it got; GetSettings writes the same fields back in the
 * same order. Positions are held multiplied by m_nFactor, so reading multiplies, writing divides
 * through WritePosition, and SetFactor converts between two factors. Products and sums of numbers
 * from the string go through the Wrapping helpers, since signed overflow would be undefined
 * behaviour.
 */
#include "QnWatermark.h"

#include "CUnitConvert.h"
#include "propdeck.h"

#include <cassert>
#include <string>
#include <vector>

namespace {

constexpr int32_t BoldWeight = 700;
constexpr int32_t NormalWeight = 400;
constexpr std::size_t FieldsBeforeText = 13;

// The fields of a settings string as the wide tokenizer cuts them: runs of commas separate, so
// no field before the text is empty. `text` is everything after the comma that ends the last
// field; it stays empty when reading stopped early.
struct SettingsFields
{
    std::vector<std::wstring> fields;
    std::wstring text;
};

// Cuts at most 13 fields, so commas inside the text survive. "10,,20" gives the fields "10" and
// "20", because the run of commas counts as one separator.
SettingsFields SplitSettings(const std::wstring& settings)
{
    SettingsFields split;
    std::size_t position = 0;
    while (split.fields.size() < FieldsBeforeText) {
        position = settings.find_first_not_of(L',', position);
        if (position == std::wstring::npos)
            return split;
        const std::size_t end = settings.find(L',', position);
        // Without a further comma `end` is npos, and the very large count makes substr take the
        // rest of the string.
        split.fields.push_back(settings.substr(position, end - position));
        if (end == std::wstring::npos)
            return split;
        position = end + 1;
    }
    // `position` is at most the string's length here, so substr cannot throw; a comma directly
    // after the font name gives an empty text.
    split.text = settings.substr(position);
    return split;
}

// 32-bit arithmetic on numbers read from outside wraps instead of overflowing.
int32_t WrappingProduct(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

int32_t WrappingSum(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// Components are not limited to 0 to 255. 120, 120, 120 gives 7864320 + 30720 + 120 = 7895160,
// which is 0x787878.
int32_t ColorOf(int32_t red, int32_t green, int32_t blue)
{
    return WrappingSum(WrappingSum(WrappingProduct(red, 65536), WrappingProduct(green, 256)),
                       blue);
}

} // namespace

QnWatermark::QnWatermark(const CStdStr<wchar_t>& fontName, int32_t color, int32_t factor)
    : m_strFontName(fontName), m_nColor(color), m_nFactor(factor)
{
    assert(factor > 0 && "watermark position factor must be positive");
}

QnWatermark::~QnWatermark() = default;

CStdStr<wchar_t> QnWatermark::GetSettings() const
{
    CStdStr<wchar_t> settings;
    // The angle is written in tenths of a degree, so 45 becomes 450, and SetSettings divides it by
    // 10 again. The text must stay last because it may contain commas itself.
    settings.Fmt(L"%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%ls,%ls", WritePosition(m_nXPos),
                 WritePosition(m_nYPos), (m_nColor >> 16) & 0xFF, (m_nColor >> 8) & 0xFF,
                 m_nColor & 0xFF, m_bFlag1 ? 1 : 0, m_bFirstPageOnly ? 1 : 0,
                 m_bTransparent ? 1 : 0, WrappingProduct(m_nAngle, 10),
                 m_bBold != 0 ? BoldWeight : NormalWeight, m_bItalic, m_nFontSize,
                 m_strFontName.c_str(), m_strText.c_str());
    return settings;
}

void QnWatermark::SetSettings(const CStdStr<wchar_t>& settings)
{
    const SettingsFields split = SplitSettings(settings);
    const std::size_t count = split.fields.size();
    // Does no range check: each use below must first make sure that `count` is greater than the
    // field's index.
    auto number = [&split](std::size_t field) { return ATOI(split.fields[field].c_str()); };

    // A position that was not read keeps its value, already scaled.
    if (count > 0)
        m_nXPos = WrappingProduct(number(0), m_nFactor);
    if (count > 1)
        m_nYPos = WrappingProduct(number(1), m_nFactor);
    // The colour changes only when all three components were read; a string ending after red or
    // green leaves it as it was.
    if (count > 4)
        m_nColor = ColorOf(number(2), number(3), number(4));
    if (count > 5)
        m_bFlag1 = number(5) == 1;
    if (count > 6)
        m_bFirstPageOnly = number(6) == 1;
    if (count > 7)
        m_bTransparent = number(7) == 1;
    if (count > 8)
        m_nAngle = number(8) / 10;
    if (count > 9)
        m_bBold = number(9) == BoldWeight ? 1 : 0;
    // Sets italic and bold together: weight 700 with italic 1 gives style 3. A string that ends at
    // the weight gets its bold state from the step before alone.
    if (count > 10)
        SetFontStyle(WrappingSum(number(9) == BoldWeight ? 2 : 0, number(10)));
    if (count > 11)
        m_nFontSize = number(11);
    if (count > 12)
        m_strFontName = split.fields[12];
    if (!split.text.empty())
        m_strText = split.text;
}

int32_t QnWatermark::GetFontStyle() const
{
    return m_bItalic + 2 * m_bBold;
}

void QnWatermark::SetFontStyle(int32_t style)
{
    m_bItalic = style % 2;
    m_bBold = style / 2;
}

void QnWatermark::SetFactor(int32_t factor)
{
    assert(factor > 0 && "watermark position factor must be positive");
    if (factor == m_nFactor)
        return;
    // The old factor must be divided out before m_nFactor is replaced, as AdjustXYPos multiplies
    // by the new one. From 100 to 1, 7200 becomes 72; the integer division drops any remainder.
    m_nXPos /= m_nFactor;
    m_nYPos /= m_nFactor;
    m_nFactor = factor;
    AdjustXYPos();
}

// Not repeatable: every call multiplies again, so the positions must be unscaled beforehand.
void QnWatermark::AdjustXYPos()
{
    m_nXPos = WrappingProduct(m_nXPos, m_nFactor);
    m_nYPos = WrappingProduct(m_nYPos, m_nFactor);
}

void QnWatermark::Copy(const QnWatermark* other)
{
    if (other == nullptr)
        return;
    m_strText = other->m_strText;
    m_strFontName = other->m_strFontName;
    m_nFontSize = other->m_nFontSize;
    m_bItalic = other->m_bItalic;
    m_bBold = other->m_bBold;
    m_nAngle = other->m_nAngle;
    m_nColor = other->m_nColor;
    // Positions are taken over unconverted, so they mean the same place only when both watermarks
    // have the same factor.
    m_nXPos = other->m_nXPos;
    m_nYPos = other->m_nYPos;
}

// Rounded half away from zero in single precision; a quotient of exactly 0 gets -0.5, which
// truncates to 0 as well.
int32_t QnWatermark::WritePosition(int32_t position) const
{
    // With factor 100, 150 gives 1.5 + 0.5 and is written as 2, 149 gives 1.99 and is written as
    // 1, and -150 is written as -2.
    float quotient = static_cast<float>(position) / static_cast<float>(m_nFactor);
    quotient += quotient > 0 ? 0.5f : -0.5f;
    return CUnitConvert::TruncateToInt32(quotient);
}
