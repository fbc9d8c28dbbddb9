#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// A new folder below the temporary folder ($TMPDIR, else /tmp), named by an environment variable for the object's lifetime; the
// variable is unset and the folder removed afterwards.
class FolderInEnvironment
{
public:
    explicit FolderInEnvironment(const char* variable) : m_variable(variable)
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "runtime-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
        setenv(m_variable, m_path.c_str(), 1);
    }
    ~FolderInEnvironment()
    {
        unsetenv(m_variable);
        std::filesystem::remove_all(m_path);
    }

    FolderInEnvironment(const FolderInEnvironment&) = delete;
    FolderInEnvironment& operator=(const FolderInEnvironment&) = delete;

    const std::string& Path() const { return m_path; }

private:
    const char* m_variable;
    std::string m_path;
};
