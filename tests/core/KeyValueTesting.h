#pragma once

#include "KeyValue.h"

#include <gtest/gtest.h>

#include <ostream>

// Comparison and printing of settings for test expectations.
inline bool operator==(const KeyValue& left, const KeyValue& right)
{
    return left.key == right.key && left.value == right.value;
}

inline void PrintTo(const KeyValue& pair, std::ostream* out)
{
    *out << testing::PrintToString(pair.key) << '=' << testing::PrintToString(pair.value);
}
