/*
 * One override that switches the base header to its icon-and-rule painting.
 */
#include "JPJobSubHeader.h"

bool JPJobSubHeader::HasStatusline() const
{
    return true;
}
