/*
 * Compares two page records field by field, for both == and !=; a field added to the record counts
 * in neither until it is listed here.
 */
#include "PAGEINFO.h"

bool PAGEINFO::operator==(const PAGEINFO& other) const
{
    return mixedMediaKind == other.mixedMediaKind && duplex == other.duplex &&
           rotate180 == other.rotate180 && rangeText == other.rangeText &&
           pageSize == other.pageSize && pageSizeName == other.pageSizeName &&
           stapler == other.stapler && portrait == other.portrait && punch == other.punch &&
           punchHoles == other.punchHoles && frontImageShift == other.frontImageShift &&
           backImageShift == other.backImageShift && mediaKind == other.mediaKind;
}
