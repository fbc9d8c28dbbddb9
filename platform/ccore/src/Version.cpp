// Version of the runtime, the check every client library runs when it is loaded, and the
// pass phrase setting.
#include <ccore/ccore.h>

#include "Transports.h"

#include <cstdlib>
#include <cstring>

namespace {

// The newest client library this runtime serves.
constexpr const char* RuntimeVersion = "R2.06.141";
constexpr const char* VersionPrefix = "R2.06.";
constexpr const char* DefaultPassPhrase =
    "Ahwpszwb elelasc plrld npbu blaqk kooonan lamps as seven bakers hum old tunes about "
    "autumn fog, too.";

// The three digits behind "R2.06.", or -1 when the literal has another shape.
int PatchOf(const char* version)
{
    const std::size_t prefixLength = std::strlen(VersionPrefix);
    if (version == nullptr || std::strncmp(version, VersionPrefix, prefixLength) != 0)
        return -1;
    const char* digits = version + prefixLength;
    if (std::strlen(digits) != 3)
        return -1;
    int patch = 0;
    for (int i = 0; i < 3; ++i) {
        if (digits[i] < '0' || digits[i] > '9')
            return -1;
        patch = patch * 10 + (digits[i] - '0');
    }
    return patch;
}

} // namespace

extern "C" {

// CONCORD_CORE_VERSION stands in for another runtime release (tests of the load-time check).
CCORE_API const char* concord_core_report_version(void)
{
    const char* forced = std::getenv("CONCORD_CORE_VERSION");
    return forced != nullptr && *forced != '\0' ? forced : RuntimeVersion;
}

CCORE_API const char* concord_core_pass_phrase(void)
{
    const char* configured = std::getenv("CONCORD_PASS_PHRASE");
    return configured != nullptr && *configured != '\0' ? configured : DefaultPassPhrase;
}

// A library is served when it is of this release line, not newer than the runtime, and was
// built with the same pass phrase.
CCORE_API int32_t concord_core_check_lib_version(const char* version, const char* passPhrase)
{
    const int libraryPatch = PatchOf(version);
    const int runtimePatch = PatchOf(concord_core_report_version());
    if (libraryPatch < 0 || runtimePatch < 0 || libraryPatch > runtimePatch)
        return 0;
    if (passPhrase == nullptr || std::strcmp(passPhrase, concord_core_pass_phrase()) != 0)
        return 0;
    return 1;
}

CCORE_API int32_t _concord_initialize(void) { return 0; }

CCORE_API int32_t _concord_uninitialize(void)
{
    ccore::Transports().CloseAll();
    return 0;
}

CCORE_API int32_t trpc_concord_global_init(int32_t) { return 0; }

} // extern "C"
