#pragma once
// A nullable string under XDR, as the comparisons write it: a presence flag, then the string.

#include <rpc/xdr.h>

inline bool XdrNullableText(XDR* xdr, char** text, u_int maxBytes)
{
    bool_t present = *text != nullptr;
    if (!xdr_bool(xdr, &present))
        return false;
    if (!present) {
        *text = nullptr;
        return true;
    }
    return xdr_string(xdr, text, maxBytes);
}
