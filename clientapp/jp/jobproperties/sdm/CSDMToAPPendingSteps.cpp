// Stand-ins for run steps that land with their own parts.
#include "CSDMToAP.h"

int32_t CSDMToAP::GetAttributeSingleAsString(const CStdStr<wchar_t>& /*key*/, uint32_t /*device*/,
                                             CStdStr<wchar_t>& text) const
{
    text.clear();
    return 0;
}
