#pragma once

#include <cstdint>

class CSDMData;

// The document of `set` with the given sections and device filter (as
// CSDMDataXMLWriter::WriteXMLChanges takes them), declared UTF-16, as a tagged text in `*text`.
// 0; kSDMDocumentWriteFailed when it cannot be written; kSDMOutOfMemory when the block cannot
// be allocated (null is stored then).
int32_t HandOutDocument(const CSDMData& set, uint32_t sections, int device, wchar_t** text);
