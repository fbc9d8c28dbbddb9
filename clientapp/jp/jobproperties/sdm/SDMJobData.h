#pragma once

#include "propdeck.h"

#include "CStdString.h"
#include "KeyValue.h"

#include <cstdint>
#include <vector>

// Bits of a job record's flags.
constexpr uint32_t SDMDocumentPDF = 1;
constexpr uint32_t SDMDocumentPostScript = 2;
constexpr uint32_t SDMDocumentPCL = 4;
constexpr uint32_t SDMDocumentTIFF = 8;
constexpr uint32_t SDMDocumentImposed = 16; // the job carries "QnImpLayout"
constexpr uint32_t SDMDocumentOtherPDL = 32;
constexpr uint32_t SDMStatusDonePrinting = 1;
constexpr uint32_t SDMStatusDoneRipping = 2;
constexpr uint32_t SDMStatusHeld = 4;
constexpr uint32_t SDMStatusRasterOrHeld = 16; // the later of "has disk raster" and "held" decides

// Fills `record` from a job's attributes: cleared first, the job id set, then each attribute of
// the record's keys applied in list order (a later one overwrites an earlier one of the same
// key). Texts are cut to their field. Nothing for a null record.
void SDM_FillOutConcordData(const std::vector<KeyValue>& attributes,
                            const CStdStr<wchar_t>& jobId, _SDMJobData* record);
