/* The exported surface of the job-properties module propdeck: the records it hands to its hosts
 * and the functions it exports. Plain C, so that a host in any language can include it.
 *
 * Records follow the module's original 32-bit layout with every pointer widened to the platform's
 * pointer size; integers stay 32-bit. On 64-bit Linux the sizes and offsets are (bytes):
 *
 *   SDMKeyValue        16: szKey 0, szValue 8
 *   SDMKeyValueList    16: pKeyValues 0, nCount 8
 *   SDMFontInfo        16: szFontName 0, pSizeList 8
 *   SDMTonerInfo       16: szColorant 0, nLevel 8, nMaximum 12
 *   SDMTrayInfo        56: szTrayName 0, szTrayDisplayName 8, szMediaName 16,
 *                          szMediaDisplayName 24, szMediaType 32, nLevel 40, nMaximum 44,
 *                          bBypass 48
 *   the four lists     16: entries 0, nCount 8
 *   JPPropertyArrays   24: ppFirst 0, ppSecond 8, nCount 16
 */
#ifndef PROPDECK_H
#define PROPDECK_H

#include <stddef.h>
#include <stdint.h>

#if defined(__GNUC__)
#define PROPDECK_EXPORT __attribute__((visibility("default")))
#else
#define PROPDECK_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Blocks handed to the host ------------------------------------------------------------
 * Every block the module hands out comes from its tagged heap: the two bytes before the block
 * hold its type letter and the letter 'R'. The host gives each block back whole to the module's
 * free function, which releases everything the block refers to by the block's type. A null
 * pointer in a record stands for an absent member; every other pointer refers to a block of the
 * same heap. */

/* Type of a tagged block and the letter stored in its tag. */
typedef enum sdmMemType
{
    sdmMemPlain = 0,        /* 'V': a wide text with its NUL, or a plain array of records */
    sdmMemFontList = 1,     /* 'F': SDMFontInfoArray */
    sdmMemKeyValueList = 2, /* 'K': SDMKeyValueList */
    sdmMemTrayList = 3,     /* 'Y': SDMTrayInfoArray */
    sdmMemTonerList = 4,    /* 'T': SDMTonerInfoArray */
    sdmMemWArray = 5,       /* 'W': the module allocates none; releases nothing nested */
    sdmMemProperties = 6,   /* 'P': JPPropertyArrays */
    sdmMemKeyValue = 7,     /* 'Z': SDMKeyValue */
    sdmMemJobList = 8       /* 'J': _SDMJobDataList */
} sdmMemType;

typedef struct SDMKeyValue
{
    wchar_t* szKey;   /* text block, or null */
    wchar_t* szValue; /* text block, or null */
} SDMKeyValue;

typedef struct SDMKeyValueList
{
    SDMKeyValue* pKeyValues; /* plain block of nCount entries, in list order */
    int32_t nCount;
} SDMKeyValueList;

typedef struct SDMFontInfo
{
    wchar_t* szFontName;
    SDMKeyValueList* pSizeList; /* key/value list block; the sizes are its keys, values null */
} SDMFontInfo;

typedef struct SDMFontInfoArray
{
    SDMFontInfo* pFonts;
    int32_t nCount;
} SDMFontInfoArray;

typedef struct SDMTonerInfo
{
    wchar_t* szColorant;
    int32_t nLevel;   /* per cent of nMaximum */
    int32_t nMaximum; /* 100 */
} SDMTonerInfo;

typedef struct SDMTonerInfoArray
{
    SDMTonerInfo* pToners; /* plain block of nCount records */
    int32_t nCount;
} SDMTonerInfoArray;

typedef struct SDMTrayInfo
{
    wchar_t* szTrayName;
    wchar_t* szTrayDisplayName;
    wchar_t* szMediaName;
    wchar_t* szMediaDisplayName;
    wchar_t* szMediaType;
    int32_t nLevel;   /* per cent of nMaximum; -2 when the device cannot tell */
    int32_t nMaximum; /* 100 */
    uint8_t bBypass;  /* 1 for the bypass tray */
} SDMTrayInfo;

typedef struct SDMTrayInfoArray
{
    SDMTrayInfo* pTrays; /* plain block of nCount records */
    int32_t nCount;
} SDMTrayInfoArray;

/* The job record holds fixed-size fields only; releasing a job list releases its record array
 * without looking inside. */
struct _SDMJobData;

typedef struct _SDMJobDataList
{
    struct _SDMJobData* pJobs; /* plain block of nCount records */
    int32_t nCount;
} _SDMJobDataList;

/* Two parallel arrays of nCount blocks each. */
typedef struct JPPropertyArrays
{
    void** ppFirst;
    void** ppSecond;
    int32_t nCount;
} JPPropertyArrays;

/* ---- Text helpers ----------------------------------------------------------------------- */

/* The C library's wcstok over wide text: a non-null text starts a tokenization, null continues
 * the calling thread's last one. Tokens point into the text, which is changed in place. Returns
 * null at the end, and for null delimiters. */
PROPDECK_EXPORT wchar_t* STRTOK(wchar_t* text, const wchar_t* delimiters);

/* The leading decimal integer of the text (blanks and a sign allowed), wrapped to 32 bits; 0 when
 * there are no digits or the text is null. */
PROPDECK_EXPORT int32_t ATOI(const wchar_t* text);

#ifdef __cplusplus
}
#endif

#endif /* PROPDECK_H */
