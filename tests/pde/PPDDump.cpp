// Prints the model of a PPD as the golden tests see it, for review:
//
//   pde_ppddump [--options N] PPD
//
// N is the parse options (default 3, as the print dialog parses).

#include "ModelDump.h"

#include "QuarnPPD.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    _PARSE_OPTIONS_ options = kParseOrphans | kParseHidden;
    int argument = 1;
    if (argc > 3 && std::strcmp(argv[1], "--options") == 0) {
        options = static_cast<_PARSE_OPTIONS_>(std::atoi(argv[2]));
        argument = 3;
    }
    if (argument + 1 != argc) {
        std::fprintf(stderr, "usage: pde_ppddump [--options N] PPD\n");
        return 2;
    }
    auto* ppd = new QuarnPPD(std::filesystem::path(argv[argument]), options, nullptr);
    ppd->Retain();
    std::fputs(DumpModel(*ppd).c_str(), stdout);
    ppd->Release();
    return 0;
}
