#pragma once

#include <array>
#include <cstdint>

// A key set of the job-note cipher: a 256-bit key (its first 8 bytes are the DES key) and a
// 128-bit initialisation vector. The print server that deciphers the notes holds the same sets.
struct JobNoteKeySet
{
    std::array<uint8_t, 32> key{};
    std::array<uint8_t, 16> vector{};
};

// The set chosen by the PPD's "*UseSpecialKey" value: "2" to "5" choose an alternative set,
// anything else (or no value) the default. Each comes from the setting
// CALDER_JOB_NOTE_KEYS_<n> (n 1 for the default, else the value; 96 hexadecimal digits, the key
// then the vector) and otherwise from the built-in set. Never logged.
JobNoteKeySet JobNoteKeys(const char* useSpecialKey);
