#pragma once

#include "FileMac.h"

#include <filesystem>
#include <memory>

// The PPD file of a model.
class PPDFile : public FileMac
{
public:
    PPDFile() = default;
    PPDFile(uint64_t volume, uint64_t directoryId, const char* name, const FileRef& reference)
        : FileMac(volume, directoryId, name, reference)
    {
    }
    explicit PPDFile(const FileRef& reference) : FileMac(reference) {}
    // The file at a URL (a path here). A URL that names no file gives a file that is not valid
    // and cannot be opened.
    static std::unique_ptr<PPDFile> FromURL(const std::filesystem::path& url);
};
