#pragma once

#include "CStdString.h"

#include "KeyValue.h"

#include <cstdint>
#include <string>
#include <vector>

class QnControlInfo;

// The option-model services the mixed-media feature models rely on that the model does not offer yet,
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

// Whether the pair selects a custom size: ("*PageSize", "CustomPageSize0") in every scope; in the
// driver scope also "*QnPrintSize" with "CustomPageSize0" or "CustomPrintSize".
bool ModelIsCustomPageSizeSetting(const QnControlInfo& model, const KeyValue& keywordAndKey);

// The job's custom size as a size string in points; kUnknownSetting while the model has no custom
// page size.
CStdStr<wchar_t> ModelCustomPageSizeSetting(const QnControlInfo& model, int32_t job);

// The option key of a display name: for "*CustomPageSize" and "*CustomPrintSize" the size string
// of a custom size's display string (kModelResultFailed without a custom page size), else the
// setting control's key of that name.
int32_t ModelControlOptionKeyFromName(const QnControlInfo& model, const std::wstring& keyword,
                                      const CStdStr<wchar_t>& name, CStdStr<wchar_t>& key);

// "*QnPageRange" or else "*QnPrange", whichever control the model has; empty for neither.
CStdStr<wchar_t> ModelPageRangeKey(const QnControlInfo& model);

// Whether the job has a variable-data print range: the job's "*QnOutPrintRange", or when that is
// empty or unknown its "*QnInpPrintRange"; `range` receives it (empty first).
bool ModelIsJobVDPRangeDefined(const QnControlInfo& model, CStdStr<wchar_t>& range, int32_t job);

// Makes the Looseleaf master the job names directly (not a numbered option) an option of its
// control; kModelResultFailed when the job names none.
int32_t ModelUpdateLooseleafMasters(QnControlInfo& model, int32_t job);

// Splits a job's host-form list into its window form and its mixed media (through the mixed-media
// feature, when the model has one); with `fixRange`, a mixed-media "PageRange" of "1-" becomes
// "1-999999".
void ModelConvertJobPropertiesToUI(const QnControlInfo& model, const std::vector<KeyValue>& host,
                                   std::vector<KeyValue>& ui, std::vector<KeyValue>& mixedMedia,
                                   bool fixRange);

// Applies a settings list to the current settings and the selected jobs, with the constraint
// handling of the listed controls suspended meanwhile; `convert` first brings each value to the
// window form. Returns 0.
int32_t ModelSetControlsSettings(QnControlInfo& model, const std::vector<KeyValue>& settings,
                                 bool checkJobs, bool convert);
