/*
 * Sorts errno values into the few statuses callers compare; anything not listed becomes IoErr.
 */
#include "MacStatus.h"

#include <cerrno>

int16_t MacStatus::FromErrno(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return FileNotFoundErr;
    case EEXIST: return DuplicateFileErr;
    case EACCES:
    case EPERM:
    case EROFS: return PermissionErr;
    default: return IoErr;
    }
}
