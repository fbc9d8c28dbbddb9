#pragma once

#include <clocale>
#include <string>

// Switches one category of the C library's locale for the life of the object.
class ScopedLocale
{
public:
    ScopedLocale(int category, const char* name)
        : m_category(category), m_previous(std::setlocale(category, nullptr))
    {
        m_isSet = std::setlocale(category, name) != nullptr;
    }
    ~ScopedLocale() { std::setlocale(m_category, m_previous.c_str()); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    bool IsSet() const { return m_isSet; }

private:
    int m_category;
    std::string m_previous;
    bool m_isSet = false;
};
