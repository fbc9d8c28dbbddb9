// cbasic authenticates no user: a connect with a user name fails with -105 after the
// connection was made. A library that authenticates compiles its own LogIn in place of this file.
#include "virtual_init.h"

#include "ResultCodes.h"

namespace cbasic {

ConcordResult LogIn(ConcordServerHandle*, const std::string&, const std::optional<std::string>&,
                    int32_t, ConcordNBTicket*)
{
    return ResultAuthNotAvailable;
}

} // namespace cbasic
