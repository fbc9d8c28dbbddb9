/*
 * Picks one of five key sets by the PPD value, from an environment setting if that holds a
 * well-formed set and otherwise from the built-in table. SetIndex turns the value into an index
 * that selects both the setting's name and the table entry, and ParseKeySet decodes either source
 * by the same rules.
 */
#include "jobnotes/JobNoteKeys.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr std::size_t KeySetHexDigits = 2 * (32 + 16);

// Built-in sets, key then vector; index 0 is the default, 1-4 the values "2" to "5".
constexpr const char* BuiltInKeySets[] = {
    "3A91C4D27E5B08F6194CE7A2D05B6F83C2197E4AB85D30F16E92A7C45B08D3E1"
    "7F2C9A14E6B05D38A1C7E94F20B63D85",
    "C5E803B79F124A6DD2817C3E5AF09B64E13D7A28C49F05B6D8E2716A3F0C94B5"
    "0B4E9D27C6A31F85E47B20D9A6C3158F",
    "68D1A4F30C9E27B5E5A7340D9C18F6B2A3F9612D7E0B54C8B61C0E97A2D53F48"
    "94A2E7C15B0F38D6C18D4A72F5E09B63",
    "F07B2E9541C8D6A3B96D05F1E2A8347C5D84C3A9160FE72B2A07F5E3C9B14D86"
    "E6153C8A07DF92B4A93E6B05D1C27F48",
    "1E8C57A0D34BF926C02F96E8B5D1473AE7B4183F6A9C0D52F5A26DC1843E0B97"
    "3D70A9E26FC8154BB28F4D16E70A395C",
};

int HexValue(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    return -1;
}

// Decodes into a local buffer first, so a missing text, a wrong length or a bad digit leaves the
// set untouched and the caller can try another source.
bool ParseKeySet(const char* hex, JobNoteKeySet& set)
{
    if (hex == nullptr || std::strlen(hex) != KeySetHexDigits)
        return false;
    uint8_t bytes[KeySetHexDigits / 2];
    for (std::size_t i = 0; i < sizeof bytes; ++i) {
        const int high = HexValue(hex[2 * i]);
        const int low = HexValue(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes[i] = static_cast<uint8_t>(high << 4 | low);
    }
    std::memcpy(set.key.data(), bytes, set.key.size());
    std::memcpy(set.vector.data(), bytes + set.key.size(), set.vector.size());
    return true;
}

int SetIndex(const char* useSpecialKey)
{
    if (useSpecialKey == nullptr || std::strlen(useSpecialKey) != 1)
        return 0;
    const char value = useSpecialKey[0];
    // "2" gives index 1 and "5" gives 4; "1" and "6" give 0.
    return value >= '2' && value <= '5' ? value - '1' : 0;
}

} // namespace

JobNoteKeySet JobNoteKeys(const char* useSpecialKey)
{
    const int index = SetIndex(useSpecialKey);
    JobNoteKeySet set;
    // Index + 1 leads back to the PPD value: "3" has index 2 and reads the setting ending in 3,
    // while the default reads the one ending in 1.
    const std::string setting = "CALDER_JOB_NOTE_KEYS_" + std::to_string(index + 1);
    if (ParseKeySet(std::getenv(setting.c_str()), set))
        return set;
    // The result is not looked at here, so each built-in entry has to keep exactly 96 hexadecimal
    // digits.
    ParseKeySet(BuiltInKeySets[index], set);
    return set;
}
