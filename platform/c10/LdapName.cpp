// AUTH_setLdapNameEx: a user name qualified by its directory, for a connect's user name.
#include "c10.h"

#include "ResultCodes.h"

#include <cstring>

// Joins the two parts as user@directory in a block from concord_core_malloc that passes to the
// caller. For "ann" and "corp" it reserves 3 + 1 + 4 + 1 = 9 bytes and writes "ann@corp" with its
// terminator.
CONCORD_EXPORT ConcordResult trpc_blocking_AUTH_setLdapNameEx(const char* user,
                                                              const char* directory,
                                                              char** qualifiedName)
{
    if (qualifiedName == nullptr)
        return cbasic::ResultBadParam;
    *qualifiedName = nullptr;
    if (user == nullptr)
        return cbasic::ResultBadParam;
    // A null and an empty directory are treated alike: the name is then the user alone, without
    // '@', and the byte reserved for the separator stays unused.
    const bool hasDirectory = directory != nullptr && directory[0] != '\0';
    const std::size_t userBytes = std::strlen(user);
    const std::size_t directoryBytes = hasDirectory ? std::strlen(directory) : 0;
    auto* name = static_cast<char*>(
        concord_core_malloc(static_cast<int64_t>(userBytes + 1 + directoryBytes + 1)));
    if (name == nullptr)
        return cbasic::ResultGeneralFailure;
    std::memcpy(name, user, userBytes);
    std::size_t at = userBytes;
    if (hasDirectory) {
        name[at++] = '@';
        std::memcpy(name + at, directory, directoryBytes);
        at += directoryBytes;
    }
    name[at] = '\0';
    *qualifiedName = name;
    return 0;
}
