#pragma once

#include <array>
#include <cstdint>
#include <string>

struct ConcordServerInfo;

namespace quarn_ap_internal_framework {

// What a print server reports of itself: five texts and eight 32-bit words, copied from the
// server-information record of a connect or a server event and not interpreted here.
//
// Texts, in the record's order: 0 name, 1 version, 2 model, 3 serial number, 4 location.
// Words: the record carries four 32-bit and two 64-bit numbers; words 0-3 hold the 32-bit ones
// (major version, minor version, RIP count, device count) and each 64-bit number takes two
// words, low word first: words 4-5 the capabilities, words 6-7 the uptime in seconds.
// JoinWords gives a 64-bit number back.
struct stServerInfo
{
    static constexpr std::size_t TextCount = 5;
    static constexpr std::size_t WordCount = 8;
    static constexpr std::size_t CapabilitiesWord = 4;
    static constexpr std::size_t UptimeWord = 6;

    std::array<std::string, TextCount> m_sTexts;
    std::array<uint32_t, WordCount> m_nWords{};

    const std::string& GetName() const { return m_sTexts[0]; }
    uint64_t JoinWords(std::size_t lowWord) const
    {
        return static_cast<uint64_t>(m_nWords[lowWord + 1]) << 32 | m_nWords[lowWord];
    }
    // Copies every field of the record; an absent text becomes empty.
    void Assign(const ConcordServerInfo& record);
};

} // namespace quarn_ap_internal_framework
