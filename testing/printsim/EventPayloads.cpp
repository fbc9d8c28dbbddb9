/*
 * Turns events into the bytes sent to clients. A job event is laid out as a C record whose fields
 * point into the event, and the marshaller flattens that record by its format and offset tables; a
 * thumbnail is joined from its parts without the marshaller.
 */
#include "printsim/EventPayloads.h"

#include "printsim/WireAttributes.h"

#include "jobm_stubs.h"
#include "wire/Marshaller.h"

#include <cstdarg>
#include <cstdlib>
#include <stdexcept>

namespace printsim {

namespace {

std::vector<uint8_t> MarshalBlock(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    char* block = nullptr;
    const int32_t length = ccore::Marshal(format, &args, &block);
    va_end(args);
    if (length < 0)
        throw std::runtime_error("printsim: an event does not marshal");
    std::vector<uint8_t> bytes(block, block + length);
    std::free(block);
    return bytes;
}

} // namespace

std::vector<uint8_t> MarshalRecord(const void* record, const char* format,
                                   const ConcordOffset* offsets)
{
    return MarshalBlock("%0*{", record, format, offsets);
}

std::vector<uint8_t> JobEventPayload(const JobEvent& event)
{
    WireAttributes attributes(event.attributes);
    ConcordJobEventData record{};
    record.type = event.type;
    record.jobId = const_cast<char*>(event.jobId.c_str());
    record.pageNumber = event.pageNumber;
    // The record only borrows from event and from the local attributes, so both must live until
    // MarshalRecord returns; an event without attributes sends a null pointer, not an empty list.
    record.attributes = event.attributes.empty() ? nullptr : attributes.Get();
    return MarshalRecord(&record, g_ConcordJobEventData_fmt, g_ConcordJobEventData_offsets);
}

std::vector<uint8_t> ThumbnailPayload(const ThumbnailEvent& event)
{
    std::vector<uint8_t> bytes(event.image.begin(), event.image.end());
    bytes.push_back(0);
    bytes.insert(bytes.end(), event.jobId.begin(), event.jobId.end());
    return bytes;
}

} // namespace printsim
