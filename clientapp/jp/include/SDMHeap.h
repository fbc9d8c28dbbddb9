#pragma once

#include "propdeck.h"

#include <cstddef>
#include <string_view>

// The tagged heap: every block the module hands across its exported functions comes from here,
// so that the host can give a whole tree of blocks back with one call. The block's type letter
// and the letter 'R' stand in the two bytes before it; blocks are aligned for any field. Safe to
// call from any thread; one block tree is released by one thread.

// A block of `size` bytes (not cleared) of the given type; null when memory runs out or the type
// is not one of sdmMemType's.
void* SDMAlloc(std::size_t size, sdmMemType type);

// `count` blocks of one type, of the sizes `sizes` gives, into `blocks`, registered together: one
// lock and one entry for all of them. They are carved from one allocation, which goes when the
// last of them is released; each is released, resized (it then moves) and refused once released
// as any other, and a pointer into the allocation that is not one of them is refused.
// False, with no block made, when memory runs out or the type is not one of sdmMemType's.
bool SDMAllocBlocks(const std::size_t* sizes, std::size_t count, sdmMemType type, void** blocks);

// The texts of `count` pairs, made together as SDMAllocBlocks makes plain blocks: pair i gets
// texts[2i] as its key and texts[2i + 1] as its value, each with a NUL after it. A list whose
// pairs still hold these texts, all live and in their places, is released in one step.
// False, with no block made and every pair cleared, when memory runs out.
bool SDMAllocKeyValueTexts(const std::wstring_view* texts, std::size_t count, SDMKeyValue* pairs);

// Resizes a block of this heap, keeping its type and contents; null when memory runs out (the
// block is then unchanged) or the block is not one of this heap's.
void* SDMRealloc(void* block, std::size_t size);

// Releases a block and, by its type, every block its record refers to. Null, a pointer that is
// not a live block of this heap and a block already released are ignored.
void SDMFree(void* block);

// The releases SDMFree dispatches to. Each releases, through SDMFree, what the record refers to
// and clears the record's members, but not the record's own block; a null record is ignored.
void SDMFreeWArray(void* record);     // releases nothing
void SDMFreeKeyValue(void* pair);     // SDMKeyValue
void SDMFreeKeyValueList(void* list); // SDMKeyValueList
void SDMFreeFontInfo(void* list);     // SDMFontInfoArray
void SDMFreeTonerInfo(void* list);    // SDMTonerInfoArray
void SDMFreeTrayInfo(void* list);     // SDMTrayInfoArray
void SDMFreeJobList(void* list);      // _SDMJobDataList
void JPFreeProperties(void* arrays);  // JPPropertyArrays
