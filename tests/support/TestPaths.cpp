#include "TestPaths.h"

#include <unistd.h>

#include <climits>

// DECK_SOURCE_DIR and DECK_ARTIFACTS_DIR come from the build (deck_add_test_paths).

namespace {

// The file name of the running program, read from the kernel so that it holds whatever name
// the program was started under.
std::string ProgramName()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return "unknown";
    const std::string full(path, static_cast<std::size_t>(length));
    return full.substr(full.rfind('/') + 1);
}

} // namespace

std::string FixturesDir()
{
    return DECK_SOURCE_DIR "/tests/fixtures";
}

std::string SamplesDir()
{
    return DECK_SOURCE_DIR "/samples";
}

std::string ArtifactsDir()
{
    static const std::string dir = DECK_ARTIFACTS_DIR "/" + ProgramName();
    return dir;
}
