// The engine's exported string utilities.

#include "PPDXInterface.h"

#include "CFString.h"
#include "FixedNumberText.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>
#include <string>

namespace {

// The length of a Pascal string sits in its first byte, so 255 is the most text it can describe.
constexpr std::size_t MaxPascalBytes = 255;
constexpr std::size_t MaxWtoiCharacters = 150;
constexpr std::size_t MaxReplacementsPerByte = 16;

// Takes one byte beyond size() so that the terminating NUL comes along. The block is from malloc,
// so it has to be given back with free, not delete.
char* CopyToHeap(const std::string& text)
{
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy != nullptr)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Where long is wider than int, the two tests clamp the value; where both have the same width,
// strtol itself has already stopped at the limits.
int ClampedInt(const char* digits)
{
    const long value = std::strtol(digits, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// Replaces occurrences one at a time, each time searching again from the earliest place a new
// occurrence could have formed (the same result as restarting from the beginning). False when
// the replacements do not come to an end within the budget.
bool ReplaceRepeatedly(std::string& text, const std::string& search, const std::string& with)
{
    // Each replacement costs one unit, so a text of 9 bytes gets 16 * 10 = 160 of them. A
    // replacement can form new occurrences with its neighbours, so the text alone sets no limit.
    std::size_t budget = MaxReplacementsPerByte * (text.size() + 1);
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(search, from);
        if (at == std::string::npos)
            return true;
        if (budget-- == 0)
            return false;
        text.replace(at, search.size(), with);
        // A new occurrence can begin at most search.size() - 1 bytes before the replaced place.
        // With "ab" removed from "aabb", the hit at 1 leaves "ab" and the search resumes at 0,
        // where it hits again. The search text must not be empty, or the subtraction wraps.
        from = at >= search.size() - 1 ? at - (search.size() - 1) : 0;
    }
}

void ReplaceInOnePass(std::string& text, const std::string& search, const std::string& with)
{
    // Goes on behind the inserted text, so an occurrence inside the replacement is not replaced
    // again: "a" to "aa" turns "ba" into "baa".
    for (std::size_t at = text.find(search); at != std::string::npos;
         at = text.find(search, at + with.size()))
        text.replace(at, search.size(), with);
}

} // namespace

extern "C" {

// Longer text is cut at 255 bytes and null gives an empty string. No NUL is written; the buffer
// may need 256 bytes.
void ctoPStr(const char* text, unsigned char* pascal)
{
    if (pascal == nullptr)
        return;
    const std::size_t length = text ? strnlen(text, MaxPascalBytes) : 0;
    pascal[0] = static_cast<unsigned char>(length);
    if (length > 0)
        std::memcpy(pascal + 1, text, length);
}

// The buffer needs room for the length byte's value plus the NUL, up to 256 bytes.
char* ptoCStr(const unsigned char* pascal, char* out)
{
    if (out == nullptr)
        return nullptr;
    const std::size_t length = pascal ? pascal[0] : 0;
    if (length > 0)
        std::memcpy(out, pascal + 1, length);
    out[length] = '\0';
    return out;
}

char* num2String(int value, char* out)
{
    if (out != nullptr)
        std::snprintf(out, PPDXNumberStringBytes, "%d", value);
    return out;
}

char* float2String(char* out, double value)
{
    // The temporary text lives until the end of the whole statement, so its c_str() is still good
    // while snprintf copies it.
    if (out != nullptr)
        std::snprintf(out, PPDXFloatStringBytes, "%s", FixedNumberText(value, 4, 9).c_str());
    return out;
}

int32_t string2Number(const char* text)
{
    if (text == nullptr)
        return 0;
    // An exception must not leave a function with C linkage, so running out of memory reads as 0.
    try {
        return CFString::FromBytes(text, TextEncodings::MacRoman).IntValue();
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// Deletes from `from` up to but not including `to`: 1 and 3 turn "abcdef" into "adef". A range
// that selects nothing leaves the text alone and returns its length.
int deleteCharRangeInStr(char* text, int from, int to)
{
    if (text == nullptr)
        return 0;
    const int length = static_cast<int>(std::strlen(text));
    if (from < 0 || from == to || from >= length || to < from)
        return length;
    if (to > length)
        to = length;
    // The ranges can overlap, hence memmove; the extra byte is the terminating NUL.
    std::memmove(text + from, text + to, static_cast<std::size_t>(length - to) + 1);
    return to - from - 1;
}

const char* findChar(const char* text, char character)
{
    return text ? std::strchr(text, character) : nullptr;
}

char* newInitalizedCString(int length, char character)
{
    if (length < 0)
        return nullptr;
    char* text = static_cast<char*>(std::malloc(static_cast<std::size_t>(length) + 1));
    if (text == nullptr)
        return nullptr;
    std::memset(text, character, static_cast<std::size_t>(length));
    text[length] = '\0';
    return text;
}

// Limits how many digits stand in a row, not their value: with a maximum of 2, "99,10" passes and
// "100" fails at its third digit.
bool validateRangeValues(const char* text, int maximum)
{
    if (text == nullptr)
        return true;
    int run = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        run = std::isdigit(static_cast<unsigned char>(*c)) ? run + 1 : 0;
        if (run > maximum)
            return false;
    }
    return true;
}

int wtoi(const wchar_t* text)
{
    if (text == nullptr)
        return 0;
    // Room for every character at its longest multibyte form plus the NUL, so the loop needs no
    // bounds check.
    char narrow[MaxWtoiCharacters * MB_LEN_MAX + 1];
    std::size_t used = 0;
    std::mbstate_t state{};
    char bytes[MB_LEN_MAX];
    for (std::size_t i = 0; i < MaxWtoiCharacters && text[i] != L'\0'; ++i) {
        const std::size_t length = std::wcrtomb(bytes, text[i], &state);
        if (length == static_cast<std::size_t>(-1))
            break;  // a character the locale cannot write ends the number anyway
        std::memcpy(narrow + used, bytes, length);
        used += length;
    }
    narrow[used] = '\0';
    return ClampedInt(narrow);
}

char* _replace(const char* text, const char* search, const char* replacement)
{
    if (text == nullptr || search == nullptr || replacement == nullptr) {
        std::printf("Not enough arguments\n");
        return nullptr;
    }
    try {
        std::string result = text;
        const std::string searched = search;
        const std::string with = replacement;
        bool finished = true;
        // A replacement that contains the search text would give repeated searching a new hit each
        // time, so it gets the single pass. An empty search text takes neither branch and yields a
        // plain copy.
        if (!searched.empty() && with.find(searched) != std::string::npos)
            ReplaceInOnePass(result, searched, with);
        else if (!searched.empty())
            finished = ReplaceRepeatedly(result, searched, with);
        char* copy = finished ? CopyToHeap(result) : nullptr;
        if (copy == nullptr)
            std::printf("Insufficient memory available\n");
        return copy;
    } catch (const std::bad_alloc&) {
        std::printf("Insufficient memory available\n");
        return nullptr;
    }
}

} // extern "C"
