/* Exported surface of ccorp, the corporate directory client: the CORP interface's operation
 * stub sets (ccorp_stubs.h, generated from corp.ops) and the release of its entry lists.
 *
 * Ownership: a list that CORP_ldapGetEntryList or CORP_ldapGetEntryListEx returns belongs to
 * the caller and is released with CORP_FreeEntryList / CORP_FreeEntryListEx (on a session
 * whose handle is usable) or directly with freeCorpList / freeCorpListEx. What the caller sends
 * (session record, strings, attribute mask) stays the caller's. */
#pragma once

#include "ccorp_stubs.h"

#include "CorpEntryLists.h"
