/*
 * Limits a text to a number of bytes by moving the cut back to the start of a character.
 */
#include "support/Utf8Text.h"

#include "CFString.h"

std::string CutUtf8(const std::string& text, std::size_t maxBytes)
{
    std::string valid = CFString::FromUtf8(text).ToUtf8();
    if (valid.size() <= maxBytes)
        return valid;
    // "aé" has 3 bytes; with a limit of 2, the byte at offset 2 continues é, so the cut moves to 1
    // and "a" remains.
    std::size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(valid[cut]) & 0xC0) == 0x80)
        --cut;
    return valid.substr(0, cut);
}
