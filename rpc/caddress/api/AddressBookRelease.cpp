// The blocking half of ADDRESS_sFreeAddrBook: releases the book's strings, their array and the
// record on the ticket's thread. The caller's pointer is left as it was, holding the released
// address.
#include "address_stubs.h"

CONCORD_EXPORT ConcordResult trpc_blocking_ADDRESS_sFreeAddrBook(ConcordServerHandle*,
                                                                 sAddressBook** book,
                                                                 ConcordNBTicket*)
{
    if (book == nullptr || *book == nullptr)
        return 0;
    sAddressBook* const contents = *book;
    for (int32_t i = 0; contents->strings != nullptr && i < contents->count; ++i) {
        if (contents->strings[i] != nullptr) {
            concord_core_free(contents->strings[i]);
            contents->strings[i] = nullptr;
        }
    }
    concord_core_free(contents->strings);
    contents->strings = nullptr;
    concord_core_free(contents);
    return 0;
}
