#include "propdeck.h"

#include <cwchar>

namespace {

// Where the calling thread's tokenization goes on; each thread has its own, so tokenizers on
// different threads (server loaders) never disturb each other.
thread_local wchar_t* g_strtokNext = nullptr;

} // namespace

extern "C" wchar_t* STRTOK(wchar_t* text, const wchar_t* delimiters)
{
    if (delimiters == nullptr || (text == nullptr && g_strtokNext == nullptr))
        return nullptr;
    return std::wcstok(text, delimiters, &g_strtokNext);
}

extern "C" int32_t ATOI(const wchar_t* text)
{
    if (text == nullptr)
        return 0;
    return static_cast<int32_t>(std::wcstol(text, nullptr, 10));
}
