#pragma once

#include <cstddef>
#include <string_view>

// Compared in line: names are short, and a call to the library's compare costs more.
inline bool IsSameXMLName(std::wstring_view name, std::wstring_view wanted)
{
    if (name.size() != wanted.size())
        return false;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (name[i] != wanted[i])
            return false;
    }
    return true;
}

// One attribute of a parsed tag. The texts live in the parser's arena and are NUL-terminated.
class XMLAttribute
{
public:
    XMLAttribute(std::wstring_view name, std::wstring_view value) : m_name(name), m_value(value) {}

    std::wstring_view Name() const { return m_name; }
    std::wstring_view Value() const { return m_value; }
    bool HasName(std::wstring_view name) const { return IsSameXMLName(m_name, name); }

private:
    std::wstring_view m_name;
    std::wstring_view m_value;
};
