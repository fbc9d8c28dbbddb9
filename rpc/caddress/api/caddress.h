/* Exported surface of caddress, the address-book client: the ADDRESS interface's operation stub
 * sets and enumerated type (caddress_stubs.h, generated from address.ops) and the release of
 * its entry lists. cquarn exports the same functions, built from the same sources.
 *
 * Ownership: what replies deliver belongs to the caller. Entry lists of
 * ADDRESS_ReadBookEntriesEx / ADDRESS_ReadBookEntriesEx1 go back through
 * ADDRESS_FreeBookEntriesEx / ADDRESS_FreeBookEntriesEx1 (on a book whose handle is usable) or
 * directly through freeAddressList / freeAddressListEx; the sAddressBook of
 * ADDRESS_sGetAddrBook through ADDRESS_sFreeAddrBook; the string of ADDRESS_sResolveAlias
 * through concord_core_free. What the caller sends (book handle, sAddrBookInfo and all below
 * it, strings) stays the caller's. */
#pragma once

#include "caddress_stubs.h"

#include "AddressEntryLists.h"
