#pragma once

#include "CStdString.h"

#include <cstdint>
#include <string>

class QnControlInfo;

// The option-model services the mixed-media settings rely on that the model does not offer yet,
// kept in one place so that each becomes a plain call to the model once the model has it. Until
// then each answers as the model does for a device whose description lacks the data.

// Whether the model has a paper catalog.
bool ModelHasPaperCatalog(const QnControlInfo& model);

// The model's custom page size keyword, "*CustomPageSize".
CStdStr<wchar_t> ModelCustomPageSizeKey();

// Width and height of a named paper size in hundredths of the unit ("Point", "MM", "Inch");
// kModelResultFailed, outputs untouched, when the model cannot give them.
int32_t ModelPaperSizeDimension(const QnControlInfo& model, const std::wstring& paperKey,
                                int32_t& width, int32_t& height, const std::wstring& unit);

// The upper-right corner of a paper size's imageable area in hundredths of the unit; both
// outputs are 0 first, and stay 0 with kModelResultFailed when the model has no such area.
int32_t ModelImageableArea(const QnControlInfo& model, const std::wstring& paperKey, int32_t& x,
                           int32_t& y, const std::wstring& unit);

// Reads a custom size string ("612.00 792.00": width, one blank, height, in points) into
// hundredths of a point, as the custom page size reads its size strings. The current locale's
// decimal separator and '.' are both accepted; a part without a number reads as 0. False,
// outputs untouched, when there is no blank.
bool ModelReadCustomSize(const QnControlInfo& model, const std::wstring& text, int32_t& width,
                         int32_t& height);
