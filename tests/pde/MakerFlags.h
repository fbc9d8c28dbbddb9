#pragma once

#include <string>

// A standard PPD as the maker's parser sees the same options: a "*%QuarnFlags <keyword>" line
// before every *OpenUI line, so that each option block becomes a control (without group).
// The rest of the text is unchanged. For comparisons with other PPD readers on real files.
std::string WithMakerFlags(const std::string& ppd);

// The same with the whole head of the maker's block before every *OpenUI line:
// "*%QuarnFlags <keyword>: Command" and "*%QuarnGroup <keyword>: FPOptions/Options", so that the
// job-properties module's option model, which builds controls only from flagged blocks with a
// group, reads every option too.
std::string WithMakerBlocks(const std::string& ppd);
