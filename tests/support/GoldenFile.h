#pragma once

#include "FileContents.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// Golden files hold the reviewed output of a test under tests/fixtures. A test compares what it
// made with EXPECT_EQ(made, ReadOrUpdateGolden(path, made)), so a difference prints as a line
// diff. DECK_UPDATE_GOLDEN=1 in the environment rewrites each golden file from what was made;
// review the change with git diff.

inline bool UpdatingGoldens()
{
    const char* update = std::getenv("DECK_UPDATE_GOLDEN");
    return update != nullptr && std::string(update) == "1";
}

// The golden text at path, rewritten first from made when goldens are being updated.
inline std::string ReadOrUpdateGolden(const std::filesystem::path& path, const std::string& made)
{
    if (UpdatingGoldens())
        std::ofstream(path, std::ios::binary) << made;
    return FileContents(path);
}
