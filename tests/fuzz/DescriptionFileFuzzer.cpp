// libFuzzer target: the option model's description-file reader, from memory. The input is the
// file's bytes; it is read into a PostScript and a PCL model in the job-management scope, which
// are then initialised as the runtime does. A crash, leak, overflow or hang is a finding.
#include "QnControlInfo.h"

#include <clocale>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::setlocale(LC_ALL, "C.UTF-8");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size > 1 << 20)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const Qn_PDL pdl : {PdlPostScript, PdlPcl}) {
        QnControlInfo model(/*convertPPD=*/true, /*hasServer=*/true, ScopeJobManagement, pdl,
                            LanguageDefault);
        if (model.LoadDescription(bytes) >= 0)
            model.InitControls(ScopeJobManagement);
    }
    return 0;
}
