/*
 * Keeps a list of thumbnail sizes by item index, with range-checked access, and a width-to-height
 * scale applied to page lengths.
 */
#include "BitmapInfo.h"

#include "CUnitConvert.h"

void BitmapInfo::InitScale(const wxSize& size)
{
    // Guards the division below.
    if (size.y == 0)
        return;
    m_fScale = static_cast<float>(size.x) / static_cast<float>(size.y);
}

wxSize BitmapInfo::GetScaledSize(int w, int h) const
{
    auto scaled = [this](int length) {
        // The product is formed in single precision and widened only for the rounding: at scale
        // 1.5 a length of 3 gives 4.5, plus 0.5 is 5.0, so 5.
        const float product = static_cast<float>(length) * m_fScale;
        return CUnitConvert::TruncateToInt32(static_cast<double>(product) + 0.5);
    };
    return wxSize(scaled(w), scaled(h));
}

int BitmapInfo::Insert(int index, const wxSize& size)
{
    const int count = static_cast<int>(m_vSizes.size());
    if (index == -1) {
        m_vSizes.push_back(size);
        return count;
    }
    // An index equal to the count is valid and appends.
    if (index < 0 || index > count)
        return -1;
    m_vSizes.insert(m_vSizes.begin() + index, size);
    return index;
}

void BitmapInfo::Delete(int index)
{
    if (index >= 0 && index < static_cast<int>(m_vSizes.size()))
        m_vSizes.erase(m_vSizes.begin() + index);
}

void BitmapInfo::Deletes(const std::vector<int>& indexes)
{
    // Goes from the highest index down so that a removal does not shift the ones still to come.
    // For {1, 3}, removing 1 first would make 3 hit the entry that was 4.
    for (auto index = indexes.rbegin(); index != indexes.rend(); ++index)
        Delete(*index);
}

void BitmapInfo::Reset()
{
    m_vSizes.clear();
}

CStdStr<wchar_t> BitmapInfo::GetTitle(int)
{
    return CStdStr<wchar_t>();
}

wxBitmap BitmapInfo::GetBitmap(int)
{
    return wxNullBitmap;
}

wxBitmap BitmapInfo::GetBitmap(int, const wxBitmap& image, const SizeInfo&)
{
    return image;
}

wxSize BitmapInfo::GetSize(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_vSizes.size()))
        return wxSize(0, 0);
    return m_vSizes[static_cast<std::size_t>(index)];
}
