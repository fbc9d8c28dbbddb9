// The address book's entry lists, released level by level, and the blocking halves of the two
// release operations, which run on their ticket's thread with the caller's own list.
#include "AddressEntryLists.h"

#include <concord/EntryListRelease.h>

using namespace concord::entries;

// The member pointer tells the shared template which field of this record type holds the data. The
// Ex family differs only in its types and in naming bytes here.
void freeAddressValContent(ConcordAddressVal* value)
{
    ReleaseValueContent(value, &ConcordAddressVal::value);
}

// Passes the value function down as a callback, so each level supplies only the step for the level
// directly below it.
void freeAddressAttrContent(ConcordAddressAttr* attribute)
{
    ReleaseAttributeContent(attribute, freeAddressValContent);
}

void freeAddressEntry(ConcordAddressEntry* entry)
{
    ReleaseEntry(entry, freeAddressAttrContent);
}

// Top of the chain: list, entry, attribute, value. Each level hands the next one's function to its
// template.
CONCORD_EXPORT void freeAddressList(ConcordAddressList* list)
{
    ReleaseList(list, freeAddressEntry);
}

// Session handle and ticket are unnamed because the release uses neither.
CONCORD_EXPORT ConcordResult trpc_blocking_ADDRESS_FreeBookEntriesEx(ConcordSessionHandle*,
                                                                     ConcordAddressList* list,
                                                                     ConcordNBTicket*)
{
    freeAddressList(list);
    // The release reports no outcome, so the operation has only this result.
    return 0;
}

void freeAddressValContentEx(ConcordAddressValEx* value)
{
    ReleaseValueContent(value, &ConcordAddressValEx::bytes);
}

// Must name the Ex value function, since the two families' records are distinct types.
void freeAddressAttrContentEx(ConcordAddressAttrEx* attribute)
{
    ReleaseAttributeContent(attribute, freeAddressValContentEx);
}

void freeAddressEntryEx(ConcordAddressEntryEx* entry)
{
    ReleaseEntry(entry, freeAddressAttrContentEx);
}

CONCORD_EXPORT void freeAddressListEx(ConcordAddressListEx* list)
{
    ReleaseList(list, freeAddressEntryEx);
}

// Same steps as trpc_blocking_ADDRESS_FreeBookEntriesEx, for the Ex list.
CONCORD_EXPORT ConcordResult trpc_blocking_ADDRESS_FreeBookEntriesEx1(ConcordSessionHandle*,
                                                                      ConcordAddressListEx* list,
                                                                      ConcordNBTicket*)
{
    freeAddressListEx(list);
    return 0;
}
