#include "TemporaryFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

TemporaryFolder::TemporaryFolder(const std::string& prefix)
{
    std::error_code error;
    std::string pattern =
        (std::filesystem::temp_directory_path(error) / (prefix + "XXXXXX")).string();
    if (!error && mkdtemp(pattern.data()) != nullptr)
        m_path = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code error;
    if (!m_path.empty())
        std::filesystem::remove_all(m_path, error);
}
