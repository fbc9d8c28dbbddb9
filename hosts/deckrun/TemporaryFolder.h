#pragma once

#include <string>

// An owner-only folder of its own below the system's temporary folder, named from `prefix`,
// removed with what is left in it when this object goes.
class TemporaryFolder
{
public:
    explicit TemporaryFolder(const std::string& prefix);
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    // Empty when no folder could be made.
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};
