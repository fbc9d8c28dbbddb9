#pragma once

#include <filesystem>

// A private copy of the printer's PPD for the helper application: a new owner-only folder under
// the temporary folder holding the file under its own name (".ppd" appended when the name holds
// none). The folder and everything in it are removed with the object, links removed and never
// followed. No shell sees the path.
class TemporaryPPDCopy
{
public:
    explicit TemporaryPPDCopy(const std::filesystem::path& ppd);
    ~TemporaryPPDCopy();
    TemporaryPPDCopy(const TemporaryPPDCopy&) = delete;
    TemporaryPPDCopy& operator=(const TemporaryPPDCopy&) = delete;

    // Where the copy is; it names a missing file when the copy could not be made, and is empty
    // when no folder could be made.
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_folder; // empty when no folder could be made
    std::filesystem::path m_path;
};
