#pragma once

#include <cstddef>
#include <string>

// Cuts of texts the pane shows in fields of fixed width. Texts are UTF-8; lengths count
// characters (code points).

// Texts of at most maxCharacters characters stay whole; a longer one is cut before the last
// blank within its first maxCharacters characters, or at maxCharacters when there is none.
std::string CutAtLastBlank(const std::string& text, std::size_t maxCharacters);
// The first count characters of the text.
std::string FirstCharacters(const std::string& text, std::size_t count);
std::size_t CharacterCount(const std::string& text);
