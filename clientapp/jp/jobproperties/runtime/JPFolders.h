#pragma once

#include "FolderName.h"

#include <string>

// The module's folders on disk: the library folder with the language tables and message
// catalogs, and the per-user data folder that holds the session folders.
namespace JPFolders {

// The maker's library folder: DECK_LIBRARY_DIR from the environment when set, else the folder the
// build was configured with.
std::string LibraryFolder();

// The maker's library folder's "lib" when it exists (the folder comes from DECK_LIBRARY_DIR in
// the environment, else from the build), else "/usr/lib".
std::string CreateDllPath();

// "<preferences folder>/Quarn/JPData", each level created when missing (mode 0777 less the
// umask); the preferences folder is $XDG_CONFIG_HOME, else ~/.config. The path is returned
// also when a folder cannot be created.
std::string CreateTempPath();

} // namespace JPFolders
