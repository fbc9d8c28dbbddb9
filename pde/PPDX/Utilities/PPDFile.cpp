/*
 * Builds a PPDFile from a path, falling back to a default-constructed one, so callers never
 * receive null.
 */
#include "PPDFile.h"

#include <cstdio>
#include <memory>

std::unique_ptr<PPDFile> PPDFile::FromURL(const std::filesystem::path& url)
{
    std::optional<FileRef> reference = FileRef::FromPath(url);
    if (!reference) {
        std::printf("reCheck as to what is failing here in convertURLtoFSRef()\n");
        return std::make_unique<PPDFile>();
    }
    return std::make_unique<PPDFile>(*reference);
}
