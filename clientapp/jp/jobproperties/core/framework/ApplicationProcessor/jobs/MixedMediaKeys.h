#pragma once

#include "CStdString.h"

namespace quarn_ap_internal_framework {

// Whether a job key belongs to the mixed-media settings: it begins with "RangeNum", "RangeProp"
// or "MM_A", or is "ChaptersOn", "SubsetFinishing", "Chapters" or "QnMMInUse" (case-sensitive).
bool IsMixedMediaKey(const CStdStr<wchar_t>& key);

} // namespace quarn_ap_internal_framework
