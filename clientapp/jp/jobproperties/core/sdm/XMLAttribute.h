#pragma once

#include <cstddef>
#include <string_view>

// One attribute of a parsed tag. The texts live in the parser's arena and are NUL-terminated.
class XMLAttribute
{
public:
    XMLAttribute(std::wstring_view name, std::wstring_view value) : m_name(name), m_value(value) {}

    std::wstring_view Name() const { return m_name; }
    std::wstring_view Value() const { return m_value; }
    // Compared in line: names are short, and a call to the library's compare costs more.
    bool HasName(std::wstring_view name) const
    {
        if (m_name.size() != name.size())
            return false;
        for (std::size_t i = 0; i < name.size(); ++i) {
            if (m_name[i] != name[i])
                return false;
        }
        return true;
    }

private:
    std::wstring_view m_name;
    std::wstring_view m_value;
};
