#pragma once

#include "XMLTag.h"

#include <string>

// A parsed tree as one line, for expectations: the name, [attributes], {contents}, then each
// child in parentheses.
inline std::wstring Describe(const XMLTag& tag)
{
    std::wstring text(tag.Name());
    if (!tag.Attributes().empty()) {
        text += L'[';
        for (const XMLAttribute& attribute : tag.Attributes()) {
            if (text.back() != L'[')
                text += L' ';
            text.append(attribute.Name()).append(L"=\"").append(attribute.Value()) += L'"';
        }
        text += L']';
    }
    for (const XMLContent& content : tag.Contents())
        text.append(L"{").append(content.Value()) += L'}';
    for (const XMLTag* child = tag.Child(); child != nullptr; child = child->Sibling())
        text += L'(' + Describe(*child) + L')';
    return text;
}
