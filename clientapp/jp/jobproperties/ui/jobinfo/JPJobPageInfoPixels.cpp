// The pixel sizes of JPJobPageInfo. The formulas mix integer, single- and double-precision steps
// as the views' layouts were measured with them; keep every step as it is.
#include "JPJobPageInfo.h"

#include "CUnitConvert.h"
#include "JPCtrlData.h"
#include "JPUISession.h"
#include "QnControlInfo.h"

namespace {

// The paper size the range falls back to without custom size ranges: US letter, in points.
constexpr int32_t DefaultWidth = 612;
constexpr int32_t DefaultHeight = 792;

// 32-bit integer arithmetic that wraps (docs/porting.md).
int32_t Subtract(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

int32_t Multiply(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

bool IsTall(const SizeInfo& size)
{
    return size.width <= size.height;
}

int32_t LongEdge(const SizeInfo& size, bool tall)
{
    return tall ? size.height : size.width;
}

int32_t ShortEdge(const SizeInfo& size, bool tall)
{
    return tall ? size.width : size.height;
}

// The custom size ranges, each side untouched where the model has none.
void ReadRanges(long session, SizeInfo& smallest, SizeInfo& largest)
{
    smallest = SizeInfo(DefaultWidth, DefaultHeight);
    largest = smallest;
    const JPUISession* owner = GetControlData(static_cast<int32_t>(session));
    const QnControlInfo* model = owner != nullptr ? owner->GetControlInfo() : nullptr;
    if (model == nullptr)
        return;
    model->GetPaperWidthRange(smallest.width, largest.width);
    model->GetPaperHeightRange(smallest.height, largest.height);
}

} // namespace

SizeInfo JPJobPageInfo::GetSmallPageSize(long session)
{
    SizeInfo smallest;
    SizeInfo largest;
    ReadRanges(session, smallest, largest);
    return smallest;
}

SizeInfo JPJobPageInfo::GetLargePageSize(long session)
{
    SizeInfo smallest;
    SizeInfo largest;
    ReadRanges(session, smallest, largest);
    return largest;
}

int JPJobPageInfo::GetPageLongEgdePixel(const PAGEINFO& info, int base)
{
    const bool tall = IsTall(info.pageSize);
    const int32_t smallest = LongEdge(info.smallestPage, tall);
    const int32_t span = Subtract(LongEdge(info.largestPage, tall), smallest);
    // Without a range every page is as small as the smallest.
    if (span == 0)
        return base;
    const int32_t scaled = Multiply(Subtract(LongEdge(info.pageSize, tall), smallest), 32);
    const float pixels =
        static_cast<float>(scaled) / static_cast<float>(span) + static_cast<float>(base);
    return CUnitConvert::TruncateToInt32(static_cast<double>(pixels) + 0.5);
}

int JPJobPageInfo::GetPageShortEgdePixel(const PAGEINFO& info, int longEdgePixels)
{
    const bool tall = IsTall(info.pageSize);
    const int32_t longEdge = LongEdge(info.pageSize, tall);
    if (longEdge == 0)
        return 0;
    const int32_t scaled = Multiply(ShortEdge(info.pageSize, tall), longEdgePixels);
    const float pixels = static_cast<float>(scaled) / static_cast<float>(longEdge);
    return CUnitConvert::TruncateToInt32(static_cast<double>(pixels) + 0.5);
}

wxSize JPJobPageInfo::GetPagePixelSize(const PAGEINFO& info, int base)
{
    const int longPixels = GetPageLongEgdePixel(info, base);
    const int shortPixels = GetPageShortEgdePixel(info, longPixels);
    const wxSize drawn =
        IsTall(info.pageSize) ? wxSize(shortPixels, longPixels) : wxSize(longPixels, shortPixels);
    return info.portrait ? drawn : wxSize(drawn.GetHeight(), drawn.GetWidth());
}
