/* Exported surface of cextra, the client of three small interfaces of the print server
 * (cextra_stubs.h, generated from lcd.ops, tree.ops and snmp.ops):
 *  - LCD: the display's two dimensions and its content. LCD_getData fills the caller's array of
 *    *count entries with strings from the runtime's allocator (each released with concord_free)
 *    and stores their number in *count; a reply of more entries is refused (-10) and writes
 *    nothing.
 *  - TREE: trees of attribute lists; a tree from TREE_getTree is the caller's, released whole
 *    with TREE_freeTree.
 *  - SNMP: variable operations that no server offers; each answers -100 and touches nothing.
 * Operations return ConcordResult values; the version operations return nothing. */
#pragma once

#include "cextra_stubs.h"

/* Releases an attribute list, its strings and its nested lists, to the runtime's allocator; a
 * null list is left alone. */
CONCORD_EXPORT void tree_freeConcordAttributes(ConcordAttributes* list);
