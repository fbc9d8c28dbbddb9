// The directory's entry lists, released level by level, and the blocking halves of the two
// release operations, which run on their ticket's thread with the caller's own list.
#include "CorpEntryLists.h"

#include <concord/EntryListRelease.h>

using namespace concord::entries;

// The innermost level: the member pointer tells the shared template which field of the record
// holds the data, `value` here and `bytes` in the Ex record.
void freeCorpValContent(ConcordCorpVal* value)
{
    ReleaseValueContent(value, &ConcordCorpVal::value);
}

void freeCorpAttrContent(ConcordCorpAttr* attribute)
{
    ReleaseAttributeContent(attribute, freeCorpValContent);
}

void freeCorpEntry(ConcordCorpEntry* entry)
{
    ReleaseEntry(entry, freeCorpAttrContent);
}

// Each level hands the template the function for the level below, so one call reaches list, entry,
// attribute and value in turn.
CONCORD_EXPORT void freeCorpList(ConcordCorpList* list)
{
    ReleaseList(list, freeCorpEntry);
}

void freeCorpValContentEx(ConcordCorpValEx* value)
{
    ReleaseValueContent(value, &ConcordCorpValEx::bytes);
}

void freeCorpAttrContentEx(ConcordCorpAttrEx* attribute)
{
    ReleaseAttributeContent(attribute, freeCorpValContentEx);
}

void freeCorpEntryEx(ConcordCorpEntryEx* entry)
{
    ReleaseEntry(entry, freeCorpAttrContentEx);
}

// The Ex records are types of their own, so their chain stays separate down to the value.
CONCORD_EXPORT void freeCorpListEx(ConcordCorpListEx* list)
{
    ReleaseList(list, freeCorpEntryEx);
}

// The session and the ticket are not used, and the answer is 0 whatever the list held. The list
// pointer arrives by value: the caller's copy still points at the released record and must not be
// used or released again.
CONCORD_EXPORT ConcordResult trpc_blocking_CORP_FreeEntryList(ConcordSessionHandle*,
                                                              ConcordCorpList* list,
                                                              ConcordNBTicket*)
{
    freeCorpList(list);
    return 0;
}

CONCORD_EXPORT ConcordResult trpc_blocking_CORP_FreeEntryListEx(ConcordSessionHandle*,
                                                                ConcordCorpListEx* list,
                                                                ConcordNBTicket*)
{
    freeCorpListEx(list);
    return 0;
}
