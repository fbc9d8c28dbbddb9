/*
 * Copies a server-information record into strings and words of its own, so that the result holds
 * no pointer into the record. Null texts become empty, and 64-bit numbers are split into two
 * words.
 */
#include "data/stServerInfo.h"

#include "c10.h"

namespace quarn_ap_internal_framework {

namespace {

std::string TextOf(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}

uint32_t LowWord(int64_t number)
{
    return static_cast<uint32_t>(static_cast<uint64_t>(number));
}

uint32_t HighWord(int64_t number)
{
    // 0x0000000100000002 gives the low word 2 and the high word 1.
    return static_cast<uint32_t>(static_cast<uint64_t>(number) >> 32);
}

} // namespace

void stServerInfo::Assign(const ConcordServerInfo& record)
{
    m_sTexts = {TextOf(record.name), TextOf(record.version), TextOf(record.model),
                TextOf(record.serialNumber), TextOf(record.location)};
    // The order must agree with CapabilitiesWord and UptimeWord, and the low word must come first,
    // because JoinWords reads the high half from the next index.
    m_nWords = {static_cast<uint32_t>(record.majorVersion),
                static_cast<uint32_t>(record.minorVersion),
                static_cast<uint32_t>(record.ripCount),
                static_cast<uint32_t>(record.deviceCount),
                LowWord(record.capabilities),
                HighWord(record.capabilities),
                LowWord(record.uptimeSeconds),
                HighWord(record.uptimeSeconds)};
}

} // namespace quarn_ap_internal_framework
