// cbasic knows no mode of its own: any named mode beside the runtime's goes through the bridge.
#include "virtual_init.h"

namespace cbasic {

bool IsLibraryDirectMode(const std::string&)
{
    return false;
}

} // namespace cbasic
