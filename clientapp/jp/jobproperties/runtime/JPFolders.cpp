/*
 * Works out the module's folders from the environment, with a fallback at each step, and creates
 * the per-user one.
 */
#include "JPFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0')
        return home;
    const passwd* user = getpwuid(getuid());
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "/tmp";
}

std::string PreferencesFolder()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as the data folder would then depend on the working
    // directory.
    if (config != nullptr && *config == '/')
        return config;
    return HomeFolder() + "/.config";
}

void MakeFolder(const std::string& path)
{
    mkdir(path.c_str(), 0777); // an existing folder stays as it is
}

} // namespace

std::string JPFolders::LibraryFolder()
{
    const char* fromEnvironment = std::getenv("DECK_LIBRARY_DIR");
    if (fromEnvironment != nullptr && *fromEnvironment != '\0')
        return fromEnvironment;
    return DECK_LIBRARY_DIR;
}

std::string JPFolders::CreateDllPath()
{
    const std::string folder = LibraryFolder() + "/lib";
    std::error_code error;
    return std::filesystem::is_directory(folder, error) ? folder : "/usr/lib";
}

std::string JPFolders::CreateTempPath()
{
    std::string path = PreferencesFolder();
    MakeFolder(path);
    // mkdir makes one level only, so parents come first: with HOME=/home/u and no XDG_CONFIG_HOME,
    // /home/u/.config, then /home/u/.config/Quarn, then /home/u/.config/Quarn/JPData.
    for (const char* level : {"/Quarn", "/JPData"}) {
        path += level;
        MakeFolder(path);
    }
    return path;
}
