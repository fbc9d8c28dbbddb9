#pragma once

#include "CStdString.h"
#include "KeyValue.h"

#include <cstdint>
#include <string>
#include <vector>

class QnControlInfo;

// The option-model services the mixed-media feature models rely on that the model does not offer
// yet, kept in one place so that each becomes a plain call to the model once the model has it.
// Until then each answers as the model does for a device whose description lacks the data, or
// does the model's work in its simplest form.

// Whether the model has a paper catalog.
bool ModelHasPaperCatalog(const QnControlInfo& model);

// The upper-right corner of a paper size's imageable area in hundredths of the unit; both
// outputs are 0 first, and stay 0 with kModelResultFailed when the model has no such area.
int32_t ModelImageableArea(const QnControlInfo& model, const std::wstring& paperKey, int32_t& x,
                           int32_t& y, const std::wstring& unit);

// The job's custom size as a size string in points (-1: the current setting); kUnknownSetting
// while the model has no custom page size.
CStdStr<wchar_t> ModelCustomPageSizeSetting(const QnControlInfo& model, int32_t job);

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
