#pragma once

#include <string>

// UTF-8 text in Unicode normalization form C (precomposed). Invalid bytes become U+FFFD; the
// text comes back unchanged when the normalizer is not available.
std::string ToNormalizedUtf8(const std::string& utf8);
