#pragma once

#include <string_view>

// One attribute of a parsed tag. The texts live in the parser's arena and are NUL-terminated.
class XMLAttribute
{
public:
    XMLAttribute(std::wstring_view name, std::wstring_view value) : m_name(name), m_value(value) {}

    std::wstring_view Name() const { return m_name; }
    std::wstring_view Value() const { return m_value; }
    bool HasName(std::wstring_view name) const { return m_name == name; }

private:
    std::wstring_view m_name;
    std::wstring_view m_value;
};
