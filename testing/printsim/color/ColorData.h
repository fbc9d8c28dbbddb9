#pragma once
// The colour services' state as the colour family serves it (color/ColorFamily.cpp): per device
// the colour-default keys with their defaults and values, the profiles by description, the
// device-link profiles by pair, the password colour sessions open with, and the open sessions.
// Tests set it through ServerState::With.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace printsim {

struct ColorKey
{
    std::string name; // as the walk gives it, a leading "*" included
    std::optional<std::string> defaultValue;
    std::vector<std::string> values;
};

// An open session: a colour session (COLR) or a colour-defaults walk (CLDF) with its place.
struct ColorSession
{
    bool isDefaultsWalk = false;
    std::string device;
    std::optional<std::size_t> key; // the current key's index
    std::size_t nextValue = 0;      // of the current key
};

struct ColorData
{
    std::string password = "GUEST"; // of COLR_openSession
    std::map<std::string, std::vector<ColorKey>> keys;   // by device name
    std::map<std::string, std::string> profiles;         // profile by description
    std::map<std::pair<std::string, std::string>, std::string> deviceLinks; // by (source, dest)
    std::map<int32_t, ColorSession> sessions;            // open ones by id
    int32_t nextSession = 1;
    int32_t colorSessionsOpened = 0; // COLR sessions opened so far
};

} // namespace printsim
