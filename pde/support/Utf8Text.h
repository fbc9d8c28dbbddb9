#pragma once

#include <cstddef>
#include <string>

// Valid UTF-8 of at most maxBytes bytes, never cutting a character; invalid bytes of the text
// become U+FFFD first.
std::string CutUtf8(const std::string& text, std::size_t maxBytes);
