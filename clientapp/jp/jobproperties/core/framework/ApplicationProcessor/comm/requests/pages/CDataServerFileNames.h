#pragma once

#include "CStdString.h"

#include <cstdint>
#include <vector>

namespace quarn_ap_internal_framework {

// Sizes of a page image the server renders.
enum enumImageSize : int32_t
{
    kImageSizeThumbnail = 0,
    kImageSizeSmall = 1,
    kImageSizeMedium = 2,
    kImageSizeLarge = 3,
};

// The record of "GetServerFileNames": a job's pages (as the server numbers them) and how their
// images are to be rendered; the request appends the server's file name of each page, in page
// order. The format is one of "rgb", "ppm", "tiff", "jpg", "bmp", "cmyk", "png", "pdf".
struct CDataServerFileNames
{
    CStdStr<wchar_t> m_strJobId;
    std::vector<int32_t> m_vPages;
    CStdStr<wchar_t> m_strFormat;
    enumImageSize m_eSize = kImageSizeThumbnail;
    float m_fScale = 0.0f;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    std::vector<CStdStr<wchar_t>> m_vFileNames;
};

} // namespace quarn_ap_internal_framework
