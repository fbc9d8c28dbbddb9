#pragma once

#include "CStdString.h"

#include <string_view>

// One element of a host session document as the session readers see it, whichever parser built
// the tree: its name, its parent's name and its attributes.
class SessionElement
{
public:
    virtual ~SessionElement() = default;
    virtual bool IsNamed(std::wstring_view name) const = 0;
    // False for the root, which has no parent element.
    virtual bool IsParentNamed(std::wstring_view name) const = 0;
    // True with the attribute's value in `value`; false, `value` untouched, without it.
    virtual bool Attribute(const wchar_t* name, CStdStr<wchar_t>& value) const = 0;
};
