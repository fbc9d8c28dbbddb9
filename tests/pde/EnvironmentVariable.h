/*
 * Overrides an environment variable in the constructor and puts the earlier state back in the
 * destructor.
 */
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Sets (or, with nothing, unsets) an environment variable for the life of the object.
class EnvironmentVariable
{
public:
    EnvironmentVariable(const char* name, const std::optional<std::string>& value) : m_name(name)
    {
        // The value is copied because setenv may invalidate the pointer from getenv. An empty
        // m_old means the variable was unset, which differs from an empty value.
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~EnvironmentVariable()
    {
        if (m_old)
            setenv(m_name.c_str(), m_old->c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};
