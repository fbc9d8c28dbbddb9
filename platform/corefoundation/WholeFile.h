#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

// Whole-file reading and writing with Mac OS's status values (MacStatus.h), which callers compare.

// Reads every byte of the file into bytes; NoErr, FileNotFoundErr, PermissionErr or IoErr.
int16_t ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes);

// Replaces the file's content: the bytes go to a new file beside it, which then takes its name,
// so a failed write leaves the old content in place. A new file is readable by its owner only. NoErr, FileNotFoundErr (no such folder),
// PermissionErr or IoErr.
int16_t WriteWholeFile(const std::filesystem::path& path, const void* bytes, std::size_t length);
