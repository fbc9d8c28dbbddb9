#ifndef PPDX_INTERFACE_H
#define PPDX_INTERFACE_H

/* The exported surface of the PPD engine of CalderFeaturesPDE: plain functions over the parsed
 * model and a few string utilities. Every function accepts null objects and then gives its null
 * result (0, false, null or no effect); none of them throws. Pointers into the model stay the
 * model's: never free them. */

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <wchar.h>

#define PPDX_EXPORT __attribute__((visibility("default")))

#ifdef __cplusplus
class PPDXElement;
class PPDXErrors;
class PPDXErrorObj;
extern "C" {
#else
typedef struct PPDXElement PPDXElement;
typedef struct PPDXErrors PPDXErrors;
typedef struct PPDXErrorObj PPDXErrorObj;
#endif

/* Sizes of the caller's buffers for the string utilities. */
enum
{
    PPDXPascalStringBytes = 256, /* ctoPStr output, ptoCStr output */
    PPDXNumberStringBytes = 12,  /* num2String output */
    PPDXFloatStringBytes = 64    /* float2String output; longer numbers are cut */
};

/* ---- String utilities ---- */

/* A Pascal string (length byte, then the bytes) of the first 255 bytes of text. */
PPDX_EXPORT void ctoPStr(const char* text, unsigned char* pascal);
/* The Pascal string's bytes and a NUL in out; returns out. */
PPDX_EXPORT char* ptoCStr(const unsigned char* pascal, char* out);
/* "%d" into out; returns out. */
PPDX_EXPORT char* num2String(int value, char* out);
/* "%9.4f" into out; returns out. */
PPDX_EXPORT char* float2String(char* out, double value);
/* The leading integer of the text read as Mac OS Roman; 0 when there is none. */
PPDX_EXPORT int32_t string2Number(const char* text);
/* Removes the bytes from index from up to, not including, index to, and returns to - from - 1;
 * when from equals to or lies beyond the end (or to lies before from) nothing changes and the
 * text's length is returned. */
PPDX_EXPORT int deleteCharRangeInStr(char* text, int from, int to);
/* The first occurrence of character in text, or null. */
PPDX_EXPORT const char* findChar(const char* text, char character);
/* A new string of length copies of character and a NUL, freed with free(); null when memory runs
 * out or length is negative. */
PPDX_EXPORT char* newInitalizedCString(int length, char character);
/* False when text holds a run of more than maximum decimal digits. */
PPDX_EXPORT bool validateRangeValues(const char* text, int maximum);
/* The leading decimal integer of the first 150 characters, converted through the current locale;
 * clamped to the range of int. */
PPDX_EXPORT int wtoi(const wchar_t* text);
/* A new copy of text, freed with free(), in which every occurrence of search is replaced; after
 * each replacement the search starts again from the beginning. A replacement that holds the
 * searched text is applied in one pass from left to right, and an empty search gives a plain
 * copy. Null arguments print "Not enough arguments" and give null; lack of memory, or
 * replacements that keep making new occurrences (more than 16 per byte of text), print
 * "Insufficient memory available" and give null. */
PPDX_EXPORT char* _replace(const char* text, const char* search, const char* replacement);

/* ---- Elements ---- */

PPDX_EXPORT const char* Keyword(const PPDXElement* element);
/* The display name in the system encoding. */
PPDX_EXPORT const char* UserName(const PPDXElement* element);
PPDX_EXPORT bool IsVisible(const PPDXElement* element);
PPDX_EXPORT bool IsOrphan(const PPDXElement* element); /* true for null */
PPDX_EXPORT PPDXElement* GetParent(const PPDXElement* element);
/* Both elements have keywords and they are equal. */
PPDX_EXPORT bool EqualsElement(const PPDXElement* element, const PPDXElement* other);
PPDX_EXPORT bool EqualsKeyWord(const PPDXElement* element, const char* keyword);

/* ---- Parse errors ---- */

/* First and next error of a list; one iteration at a time. */
PPDX_EXPORT PPDXErrorObj* FirstError(PPDXErrors* errors);
PPDX_EXPORT PPDXErrorObj* NextError(PPDXErrors* errors);
PPDX_EXPORT int32_t ErrorCount(const PPDXErrors* errors);
PPDX_EXPORT bool ErrorListIsEmpty(const PPDXErrors* errors); /* true for null */
PPDX_EXPORT const char* GetErrorKeyword(const PPDXErrorObj* error);
/* Errors carry no description: null. */
PPDX_EXPORT const char* GetErrorDescription(const PPDXErrorObj* error);
PPDX_EXPORT bool IsErrorFatal(const PPDXErrorObj* error);

#ifdef __cplusplus
}
#endif

#endif
