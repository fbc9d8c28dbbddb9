#pragma once

#include <cstdint>

// The job notes the print server knows, by index, with the comment that carries each.
struct SpecialJobNote
{
    const char* keyword;
    const char* commentPrefix;
};

namespace SpecialJobNotes {
constexpr int16_t UserAuthName = 6;
constexpr int16_t UserAuthPassword = 7;
} // namespace SpecialJobNotes

inline constexpr SpecialJobNote gKeywordMap[] = {
    {"*Notes1", "%%QuarnCustom1: "},   {"*Notes2", "%%QuarnCustom2: "},
    {"*Instruct", "%%QuarnCustom3: "}, {"*Notes3", "%%QuarnCustom4: "},
    {"*Resume", "%%PersPassword: "},   {"*DeptPassword", "%%DeptPassword: "},
    {"*QnUserAuthName", ""},           {"*QnUserAuthPwd", "%%QuarnUATag: "},
    {"*QuarnPrintTime", "%%QuarnPrintTime: "},
};

// The index of the keyword (exact) in gKeywordMap; -1 when it is not there or null.
int16_t SpecialJobNoteIndex(const char* keyword);
