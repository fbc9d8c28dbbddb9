#pragma once

#include "PPDX.h"

// A PPDX that reads what the engine's base knows of a PPD: the file test (*PPD-Adobe "4.3")
// and the header keywords of every line. Each line's first token goes to ParsePSKeywords, which
// a scanner may extend. Tests and the corpus scan use it; the model's own parser comes with the
// model.
class HeaderReader : public PPDX
{
public:
    using PPDX::PPDX;
    void Parse() override;

    // Lets tests give the engine's readers a file stream to continue on.
    using PPDX::SetCurrentStream;
};
