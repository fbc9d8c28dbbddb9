// c10 connects its own client id "lsv8" directly, as it does the runtime's modes.
#include "virtual_init.h"

namespace cbasic {

bool IsLibraryDirectMode(const std::string& mode)
{
    return nullok_strcasecmp(mode.c_str(), "lsv8") == 0;
}

} // namespace cbasic
