/*
 * Supplies the equality and the gtest printer that let EXPECT_EQ compare whole vectors of
 * settings, order included, and show readable text when they differ.
 */
#pragma once

#include "KeyValue.h"
#include "ModelFixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// Settings lists compare pair by pair and print as key=value.

using Pairs = std::vector<KeyValue>;

inline bool operator==(const KeyValue& a, const KeyValue& b)
{
    return a.key == b.key && a.value == b.value;
}

inline void PrintTo(const KeyValue& pair, std::ostream* out)
{
    *out << testing::PrintToString(static_cast<const std::wstring&>(pair.key)) << '='
         << testing::PrintToString(static_cast<const std::wstring&>(pair.value));
}
