#include "gateway/OwnFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace quarn_ap_internal_framework {

namespace {

// Folders of the application processor are the user's own (docs/porting.md).
constexpr mode_t OwnerOnly = 0700;

} // namespace

bool PrepareOwnFolder(const std::string& folder)
{
    struct stat status;
    if (lstat(folder.c_str(), &status) != 0)
        return errno == ENOENT && mkdir(folder.c_str(), OwnerOnly) == 0;
    return S_ISDIR(status.st_mode) && status.st_uid == geteuid();
}

} // namespace quarn_ap_internal_framework
