#pragma once

#include "CStdString.h"

// One setting: a key (usually an option keyword) and its value. Lists of settings are vectors of
// KeyValue in the order they were built; a key may repeat, and lookups take the first match.
struct KeyValue
{
    KeyValue() = default;
    explicit KeyValue(const CStdStr<wchar_t>& keyText) : key(keyText) {}
    KeyValue(const CStdStr<wchar_t>& keyText, const CStdStr<wchar_t>& valueText)
        : key(keyText), value(valueText)
    {}

    CStdStr<wchar_t> key;
    CStdStr<wchar_t> value;
};
