#pragma once
// The release of the address book's entry lists. freeAddressList and freeAddressListEx are
// exported; the functions that empty one entry, attribute or value serve them inside the
// library (and cquarn, which builds these sources too).

#include "address_stubs.h"

// A whole list: every entry a slot holds, the pointer array and the list record.
CONCORD_EXPORT void freeAddressList(ConcordAddressList* list);
CONCORD_EXPORT void freeAddressListEx(ConcordAddressListEx* list);

void freeAddressEntry(ConcordAddressEntry* entry);
void freeAddressAttrContent(ConcordAddressAttr* attribute);
void freeAddressValContent(ConcordAddressVal* value);
void freeAddressEntryEx(ConcordAddressEntryEx* entry);
void freeAddressAttrContentEx(ConcordAddressAttrEx* attribute);
void freeAddressValContentEx(ConcordAddressValEx* value);
