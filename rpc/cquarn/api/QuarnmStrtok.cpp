// quarnm_strtok and its second name locl_strtok: strtok with the position kept by the caller.
#include "cquarn.h"

#include <cstring>

// With text "a,,b" and separators ",", the first call returns "a" and leaves state on the second
// comma; the next, given null text, skips that comma, returns "b" and sets state to null, so a
// third returns null.
CONCORD_EXPORT char* quarnm_strtok(char* text, const char* separators, char** state)
{
    if (separators == nullptr || state == nullptr)
        return nullptr;
    char* word = text != nullptr ? text : *state;
    if (word == nullptr)
        return nullptr;
    word += std::strspn(word, separators);
    if (*word == '\0') {
        *state = nullptr;
        return nullptr;
    }
    char* const end = word + std::strcspn(word, separators);
    if (*end == '\0') {
        *state = nullptr;
    } else {
        *end = '\0';
        *state = end + 1;
    }
    return word;
}

CONCORD_EXPORT char* locl_strtok(char* text, const char* separators, char** state)
{
    return quarnm_strtok(text, separators, state);
}
