/*
 * Maps a host's scope to a window kind case by case, since the numbers differ: scope 3 gives
 * JPUITypeDriver, which is 1.
 */
#include "JPRuntimeTypes.h"

JP_UI_TYPE GetUITypeFromScope(JPUIScope scope)
{
    switch (scope) {
    case 1:
        return JPUITypeKRD;
    case 2:
        return JPUITypeKRDCorvane;
    case 3:
        return JPUITypeDriver;
    case 4:
        return JPUITypeHotFolder;
    case 5:
        return JPUITypeVirtualPrinter;
    case 6:
        return JPUITypeImpose;
    default:
        return JPUITypeUnknown;
    }
}
