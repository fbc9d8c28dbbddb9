// Paper geometry from the description file's *ImageableArea, *HWMargins and *PageSize lines.

#include "QnControlInfo.h"

#include "CUnitConvert.h"
#include "QnCustomPageSizeInfo.h"
#include "QnUnknownSetting.h"
#include "StrFmt.h"
#include "StrUtl.h"

namespace {

const wchar_t* const PointUnit = L"Point";

// Removes the text up to and including the first blank; false when there is none.
bool CutAfterBlank(std::wstring& text)
{
    const std::size_t blank = text.find(L' ');
    if (blank == std::wstring::npos)
        return false;
    text.erase(0, blank + 1);
    return true;
}

// The third number of the hardware margins, in hundredths of a point: the margin a custom size
// keeps on its right. False when the text has fewer than two blanks.
bool ReadCustomSizeMargin(const std::wstring& hwMargins, int32_t& margin)
{
    std::wstring rest = hwMargins;
    if (!CutAfterBlank(rest) || !CutAfterBlank(rest))
        return false;
    float number = 0;
    StrFmt::GetNumber(CStdStr<wchar_t>(rest), number);
    margin = CUnitConvert::TruncateToInt32(number * 100.0f);
    return true;
}

} // namespace

int32_t QnControlInfo::GetImageableArea(const std::wstring& paperKey, int32_t& width,
                                        int32_t& height, const std::wstring& unit) const
{
    width = 0;
    height = 0;
    if (paperKey == GetCustomPageSizeOptionKey())
        return ReadCustomSizeMargin(m_hwMargins, width) ? kModelResultOk : kModelResultFailed;
    std::wstring area = StrUtl::GetValue(m_imageableAreas, paperKey.c_str());
    if (area.empty() || !CutAfterBlank(area))
        return kModelResultFailed;
    CutAfterBlank(area); // the upper-right corner, when the area has both corners
    if (!QnCustomPageSizeInfo::SetSetting(area, width, height, PointUnit, unit, L" "))
        return kModelResultFailed;
    return kModelResultOk;
}

int32_t QnControlInfo::GetImageableAreaEx(const std::wstring& paperKey, int32_t& left,
                                          int32_t& bottom, int32_t& right, int32_t& top,
                                          const std::wstring& unit) const
{
    left = bottom = right = top = 0;
    if (paperKey == GetCustomPageSizeOptionKey())
        return ReadCustomSizeMargin(m_hwMargins, right) ? kModelResultOk : kModelResultFailed;
    const std::wstring area = StrUtl::GetValue(m_imageableAreas, paperKey.c_str());
    if (area.empty())
        return kModelResultFailed;
    const std::size_t first = area.find(L' ');
    const std::size_t second = first == std::wstring::npos ? first : area.find(L' ', first + 1);
    if (second == std::wstring::npos)
        return kModelResultOk; // one corner at most: none is read
    (void)QnCustomPageSizeInfo::SetSetting(area.substr(0, second), left, bottom, PointUnit, unit,
                                           L" ");
    (void)QnCustomPageSizeInfo::SetSetting(area.substr(second + 1), right, top, PointUnit, unit,
                                           L" ");
    return kModelResultOk;
}

int32_t QnControlInfo::GetAbsentPaperSize(CStdStr<wchar_t>& paperSize) const
{
    if (!paperSize.empty() && !IsUnknownSetting(paperSize))
        return kModelResultFailed;
    return GetControlPPDDefault(L"*PageSize", paperSize);
}
