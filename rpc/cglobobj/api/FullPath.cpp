/*
 * Joins a directory and a file name by measuring both first, so the buffer is written only after
 * the checks have passed.
 */
#include "FullPath.h"

#include <cstring>

namespace cglobobj {

const char* getFullPath(const char* directory, const char* name, char (&buffer)[PathBufferBytes])
{
    if (directory == nullptr || name == nullptr)
        return nullptr;
    const std::size_t directoryLength = std::strlen(directory);
    const std::size_t nameLength = std::strlen(name);
    // The 1 is the separator, and >= keeps room for the NUL: 255 + 1 + 255 = 511 fits, 256 + 1 +
    // 255 = 512 does not.
    if (directoryLength + 1 + nameLength >= PathBufferBytes)
        return nullptr;
    std::memcpy(buffer, directory, directoryLength);
    buffer[directoryLength] = '/';
    // The extra byte copies the name's NUL, which ends the path.
    std::memcpy(buffer + directoryLength + 1, name, nameLength + 1);
    return buffer;
}

} // namespace cglobobj
