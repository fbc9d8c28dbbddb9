#pragma once

#include <string>

// A standard PPD as the maker's parser sees the same options: a "*%QuarnFlags <keyword>" line
// before every *OpenUI line, so that each option block becomes a control (without group).
// The rest of the text is unchanged. For comparisons with other PPD readers on real files.
std::string WithMakerFlags(const std::string& ppd);
