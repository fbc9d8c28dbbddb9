#pragma once
// What the font, server-page and tray services of the c10 family keep (c10/FontService.cpp,
// c10/PageAndTrayService.cpp): the fonts and trays of each device, the server's own pages, and
// what clients asked of them. Part of the server's state, reached under its lock.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace printsim {

struct FontEntry
{
    std::string name;
    uint16_t value1 = 0;
    uint8_t flags = 0;
    uint16_t value2 = 0;
    int32_t number1 = 0;
    int32_t number2 = 0;
    std::optional<std::string> text2;
};

struct TrayEntry
{
    std::optional<std::string> text1;
    std::optional<std::string> text2;
    int32_t number1 = 0;
    int32_t number2 = 0;
    // One entry per list position; the three lists always have the same length.
    std::vector<std::string> list1;
    std::vector<std::string> list2;
    std::vector<int32_t> list3;
    int32_t numbers[10] = {}; // number3..number12
};

struct ServerPage
{
    int32_t id = 0;
    std::string nameKey; // the key of its localized name (LOCL)
};

// One call of these services as the server took it: the operation, its numbers in parameter
// order and its text (a font's file or name, a backup path).
struct DeviceServiceCall
{
    std::string operation;
    std::vector<int32_t> numbers;
    std::optional<std::string> text;
};

struct DeviceServicesData
{
    std::vector<std::vector<FontEntry>> fonts; // by device index; a device beyond: no fonts
    std::vector<std::vector<TrayEntry>> trays; // by device index; a device beyond: no trays
    std::vector<ServerPage> pages;             // in the order the server lists them
    std::vector<DeviceServiceCall> calls;      // every call but the session's, in order
};

} // namespace printsim
