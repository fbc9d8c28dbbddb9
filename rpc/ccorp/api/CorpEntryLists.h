#pragma once
// The release of the directory's entry lists. freeCorpList and freeCorpListEx are exported; the
// functions that empty one entry, attribute or value serve them inside the library.

#include "corp_stubs.h"

// A whole list: every entry a slot holds, the pointer array and the list record.
CONCORD_EXPORT void freeCorpList(ConcordCorpList* list);
CONCORD_EXPORT void freeCorpListEx(ConcordCorpListEx* list);

void freeCorpEntry(ConcordCorpEntry* entry);
void freeCorpAttrContent(ConcordCorpAttr* attribute);
void freeCorpValContent(ConcordCorpVal* value);
void freeCorpEntryEx(ConcordCorpEntryEx* entry);
void freeCorpAttrContentEx(ConcordCorpAttrEx* attribute);
void freeCorpValContentEx(ConcordCorpValEx* value);
