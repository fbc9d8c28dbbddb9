#pragma once

#include <string_view>

// One run of character data inside a parsed tag, stored as written (entity references are not
// decoded). The text is NUL-terminated and lives in the parser's arena (an XMLComment keeps its
// own).
class XMLContent
{
public:
    explicit XMLContent(std::wstring_view value) : m_value(value) {}

    std::wstring_view Value() const { return m_value; }

private:
    std::wstring_view m_value;
};
