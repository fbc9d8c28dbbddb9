#pragma once
// Spot-colour information as the CTP service keeps it between calls: a copy of what a client
// sent, made back into the library's records for a reply.

#include "ctp_stubs.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace printsim::ctp {

struct SpotColor
{
    std::optional<std::string> text;
    SpotColorValueStruct value{};
    std::array<int16_t, 3> shorts{};
    std::optional<SpotColorCMYKDefinitionStruct> cmyk;
    std::optional<SpotColorLABDefinitionStruct> lab;
};

struct SpotPage
{
    int32_t number = 0;
    SpotColorValueStruct value{};
    std::optional<std::string> text;
    std::optional<std::vector<SpotColor>> colors; // absent: a null array
};

struct SpotInfo
{
    int32_t number = 0;
    std::optional<std::vector<SpotPage>> pages; // absent: a null array
};

SpotInfo CopySpotInfo(const SpotColorInfoStruct& info);

// The records of one reply over a kept copy, which must outlive it.
class WireSpotInfo
{
public:
    explicit WireSpotInfo(const SpotInfo& info);
    SpotColorInfoStruct* Get() { return &m_info; }

private:
    SpotColorInfoStruct m_info{};
    std::vector<SpotColorPageStruct> m_pages;
    std::vector<std::vector<SpotColorColorStruct>> m_colors; // per page
    std::vector<SpotColorCMYKDefinitionStruct> m_cmyk;       // reserved: addresses stay
    std::vector<SpotColorLABDefinitionStruct> m_lab;
};

} // namespace printsim::ctp
