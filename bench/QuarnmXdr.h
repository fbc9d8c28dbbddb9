#pragma once
// The XDR side of the self-test records' comparison: libtirpc filters for cquarn's QuarnmStruct
// and SizeStruct, field by field in declared order (bytes, shorts and bools as XDR's 4-byte
// units, byte arrays as opaque data, nullable strings and arrays as a presence flag and the
// value, nested records through xdr_pointer). Encoding and decoding only: a decoded record's
// blocks come from malloc and go with the C library's free.

#include "quarnm_selftest_stubs.h"

#include <rpc/xdr.h>

// Filters of XDR's own type (bool_t), so xdr_array and xdr_pointer may call them.
bool_t XdrQuarnmStruct(XDR* xdr, QuarnmStruct* record);
bool_t XdrSizeStruct(XDR* xdr, SizeStruct* record);
