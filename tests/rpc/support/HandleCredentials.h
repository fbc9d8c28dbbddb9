#pragma once
// Stores a user name and password in a connected handle as a connect that authenticates would:
// copies from the runtime's allocator, which the disconnect releases.

#include <ccore/ccore.h>

#include <cstring>

// Null stays null: a handle may keep no user name or password.
inline char* RuntimeCopy(const char* text)
{
    if (text == nullptr)
        return nullptr;
    auto* copy = static_cast<char*>(concord_core_malloc(std::strlen(text) + 1));
    std::strcpy(copy, text);
    return copy;
}

inline void GiveCredentials(ConcordServerHandle* handle, const char* user, const char* password)
{
    concord_core_free(handle->user);
    concord_core_free(handle->password);
    handle->user = RuntimeCopy(user);
    handle->password = RuntimeCopy(password);
}
