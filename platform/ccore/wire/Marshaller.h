#pragma once

#include <ccore/ccore.h>

#include <cstdarg>
#include <cstdint>
#include <vector>

namespace ccore {

class ByteWriter;

// Codes of the marshalling layer (ConcordResult values, except the runtime's -88).
constexpr int32_t MarshalOk = 0;
constexpr int32_t MarshalBadFormat = -1;   // format or value the marshaller cannot handle
constexpr int32_t MarshalMalformed = -10;  // buffer does not match the format, or exceeds a limit
constexpr int32_t MarshalNoMemory = -11;
constexpr int32_t MarshalNegativeCount = CONCORD_CORE_NEGATIVE_COUNT;

// Limits on what a buffer from outside may make us do.
constexpr int MaxRecordDepth = 32;
constexpr std::size_t MaxDecodeAllocationBytes = 256u * 1024 * 1024;
constexpr std::size_t MaxFixedElements = 1u << 24;

// Blocks a copy read-back allocated, released together.
struct AllocationList
{
    std::vector<void*> blocks;
    ~AllocationList() { Release(); }
    // Frees the blocks; the list keeps its memory for the next read.
    void Release();
};

// Encodes the values of `format` (read from args) into a new buffer; returns its total
// length, or a negative code.
int32_t Marshal(const char* format, va_list* args, char** buffer);
// Encodes them into `out`, cleared first, which keeps its memory for the next call; MarshalOk
// or a negative code.
int32_t MarshalInto(const char* format, va_list* args, ByteWriter& out);

// Decodes `buffer` by `format` into the addresses read from args. Checks everything first and
// writes only when the whole buffer matches. With a list, every allocation is recorded there
// (the list owns them); without, they belong to the caller.
int32_t Unmarshal(const char* buffer, const char* format, va_list args, AllocationList* list);
// The same for a payload without its buffer's header.
int32_t UnmarshalPayload(const uint8_t* payload, std::size_t size, const char* format,
                         va_list args, AllocationList* list);

} // namespace ccore
