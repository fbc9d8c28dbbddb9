/* The exported surface of the job-properties module propdeck: the records it hands to its hosts
 * and the functions it exports. Plain C, so that a host in any language can include it.
 *
 * Records keep the field order of their 32-bit layout, which hosts rely on, with every pointer
 * widened to the platform's pointer size; integers stay 32-bit. On 64-bit Linux the sizes and
 * offsets are (bytes):
 *
 *   SDMKeyValue        16: szKey 0, szValue 8
 *   SDMKeyValueList    16: pKeyValues 0, nCount 8
 *   SDMFontInfo        16: szFontName 0, pSizeList 8
 *   SDMTonerInfo       16: szColorant 0, nLevel 8, nMaximum 12
 *   SDMTrayInfo        56: szTrayName 0, szTrayDisplayName 8, szMediaName 16,
 *                          szMediaDisplayName 24, szMediaType 32, nLevel 40, nMaximum 44,
 *                          bBypass 48
 *   the four lists     16: entries 0, nCount 8
 *   _SDMJobData      3216: szTitle 0, szUserName 512, szServerName 1152, szTime 1664,
 *                          szDate 2176, szJobID 2688, nDocumentFlags 3200, nStatusFlags 3204,
 *                          nSize 3208, nPQMID 3212 (4-byte wchar_t)
 *   JPPropertyArrays   24: ppFirst 0, ppSecond 8, nCount 16
 *   SDMFuncList       224: pDataHandle 0, slot n at 8 + 8 n
 *   JPUIInfo          516: szCaption 0, szLabel 256, nJobFlags 512
 *   SDMSettings      1864: szServer 0, szUser 64, szPassword 128, szTmpPath 192, szLocale 704,
 *                          szEncoding 768, nDataFlags 832, nTimeout 836, szPPDPath 840,
 *                          szPDDPath 1352
 *   SDMAppSettings    648: szTmpPath 0, szLocale 512, szEncoding 576, nDataFlags 640,
 *                          nTimeout 644
 *   SDMNBTicket        32: bBusy 0, bCancel 1, nProgress 4, nResult 8, pfnCompletion 16,
 *                          pUserData 24
 */
#ifndef PROPDECK_H
#define PROPDECK_H

#include <stdbool.h>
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

/* Toners and trays keep the order of their 32-bit words, with the text pointers widened to
 * pointers (offsets above). The job-properties module reads a toner's colorant, level and
 * maximum, and a tray's display name, media display name, level, maximum and bypass flag; a
 * maximum of 0 says the level is unknown. */
typedef struct SDMTonerInfo
{
    wchar_t* szColorant;
    int32_t nLevel;   /* per cent of nMaximum */
    int32_t nMaximum; /* 100; 0 when the level is unknown */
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
    int32_t nMaximum; /* 100; 0 when the level is unknown */
    uint8_t bBypass;  /* 1 for the bypass tray */
} SDMTrayInfo;

typedef struct SDMTrayInfoArray
{
    SDMTrayInfo* pTrays; /* plain block of nCount records */
    int32_t nCount;
} SDMTrayInfoArray;

/* One job of the server's job list. Fixed-size fields only, so releasing a job list releases its
 * record array without looking inside. Each text holds at most its field's size less one
 * character and always ends with a NUL; a longer value is cut.
 *   nDocumentFlags: 1 PDF, 2 PostScript, 4 PCL, 8 TIFF, 16 imposition layout, 32 other PDLs.
 *   nStatusFlags: 1 done printing, 2 done ripping, 4 held, 16 raster data kept or job held. */
typedef struct _SDMJobData
{
    wchar_t szTitle[128];
    wchar_t szUserName[160];
    wchar_t szServerName[128];
    wchar_t szTime[128];
    wchar_t szDate[128];
    wchar_t szJobID[128];
    uint32_t nDocumentFlags;
    uint32_t nStatusFlags;
    int32_t nSize;
    int32_t nPQMID;
} _SDMJobData;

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

/* ---- Callback table of a server session -----------------------------------------------------
 * The provider of a print server's data (the module's own server-data manager, or a host with
 * functions of its own) fills one table per server and hands it to JP1_1BeginSession. Every slot
 * may be null. Each slot but 17 takes the table's pDataHandle first; results are 0 or a code of
 * the provider (7100 for a null or invalid handle), except slots 9, 10, 22 and 26, which answer
 * 1 or 0. Every text or list a slot hands out is a block of the tagged heap, which the module
 * gives back through slot 17. Device indexes count the description files of the server data. */

typedef int32_t JPSERVERINFO; /* kind of server information asked through slot 26 */

/* Called by the provider, on the GUI thread, with a new server-data document whenever its data
 * changes; the text stays the provider's until its next change. Returns 0. */
typedef int32_t (*SDMServerDataCallback)(void* userData, const wchar_t* serverData);

typedef struct SDMFuncList
{
    void* pDataHandle;
    int32_t (*sdmFuncPtrJPInitialize)(void* handle);                  /* 0 */
    int32_t (*sdmFuncPtrJPTerminate)(void* handle);                   /* 1 */
    /* 2: the server-data document ("SDMData") as a text block */
    int32_t (*sdmFuncPtrGetServerData)(void* handle, wchar_t** text);
    /* 3: fills the value of each entry (keys are keywords without '*') that has a server
     * default with a new text block */
    int32_t (*sdmFuncPtrGetPPDDefaults)(void* handle, uint32_t device, SDMKeyValueList* list);
    /* 4: keywords is one text of NUL-separated keywords ended by an empty one */
    int32_t (*smdFuncPtrUpdateOutsidePPDOptions)(void* handle, const wchar_t* keySetName,
                                                 uint32_t device, const wchar_t* keywords);
    int32_t (*sdmFuncPtrGetOutsidePPDOptions)(void* handle, uint32_t device, const wchar_t* text,
                                              SDMKeyValueList** options);             /* 5 */
    int32_t (*sdmFuncPtrGetFontList)(void* handle, int32_t fontFormat);               /* 6 */
    int32_t (*sdmFuncPtrGetFonts)(void* handle, SDMFontInfoArray** fonts);            /* 7 */
    int32_t (*sdmFuncPtrGetDeviceLinkProfile)(void* handle, uint32_t device,
                                              SDMKeyValue* source, SDMKeyValue* destination,
                                              wchar_t** profile);                     /* 8 */
    int32_t (*sdmFuncPtrIsServerFeatureSupported)(void* handle, const wchar_t* feature); /* 9 */
    /* 10: 1 with the value as a text block when the server reports one */
    int32_t (*sdmFuncPtrGetServerFeatureValue)(void* handle, const wchar_t* feature,
                                               wchar_t** value);
    /* 11: writes the page's PNG thumbnail to *path; with a null *path the provider chooses the
     * file and hands its path out as a text block */
    int32_t (*sdmFuncPtrGetPreviewPageThumbnailPNG)(void* handle, const wchar_t* jobID,
                                                    int32_t page, wchar_t** path, int32_t* value);
    int32_t (*sdmFuncPtrGetPreviewPagesCount)(void* handle, const wchar_t* jobID,
                                              int32_t* count);                        /* 12 */
    int32_t (*sdmFuncPtrPerformJobAction)(void* handle, const wchar_t* jobID, int32_t action,
                                          bool flag);                                 /* 13 */
    int32_t (*sdmFuncPtrPrintJob)(void* handle, const wchar_t* jobID);                /* 14 */
    int32_t (*sdmFuncPtrPrintSave)(void* handle, const wchar_t* jobID,
                                   const SDMKeyValueList* settings);                  /* 15 */
    /* 16: remembers the callback (null: none) and its user data */
    int32_t (*sdmFuncPtrRegisterServerDataCallback)(void* handle, SDMServerDataCallback callback,
                                                    void* userData);
    /* 17: releases *block with everything nested in it and sets *block to null */
    int32_t (*sdmFuncPtrFree)(void** block);
    int32_t (*sdmFuncPtrUpdateOpenUIData)(void* handle);                              /* 18 */
    int32_t (*sdmFuncPtrGetServerMessages)(void* handle, uint32_t device, wchar_t** first,
                                           wchar_t** second);                         /* 19 */
    int32_t (*sdmFuncPtrGetTrayInfo)(void* handle, uint32_t device,
                                     SDMTrayInfoArray** trays);                       /* 20 */
    int32_t (*sdmFuncPtrGetTonerInfo)(void* handle, uint32_t device,
                                      SDMTonerInfoArray** toners);                    /* 21 */
    int32_t (*sdmFuncPtrIsLocalHost)(void* handle, const wchar_t* hostName);          /* 22 */
    int32_t (*smdFuncPtrUpdateLooseleafMasters)(void* handle, wchar_t** text);        /* 23 */
    int32_t (*smdFuncPtrUpdateTintwellOptions)(void* handle, int32_t device,
                                               wchar_t** text);                       /* 24 */
    void (*pReserved25)(void);                                                        /* 25 */
    int32_t (*sdmFuncPtrGetServerInfo)(void* handle, JPSERVERINFO kind, wchar_t** text); /* 26 */
} SDMFuncList;

/* ---- Job-properties API 1.1 -----------------------------------------------------------------
 * A server handle is the index of a server session's slot carried in a pointer-sized value; a
 * UI-session id is a slot index 0 to 9; -1 stands for none in both. Every function runs on the
 * host's GUI thread and returns 0, or 1 where it says so. Getters leave their out-parameters as
 * they were when there is nothing to give. Blocks handed out go back through JP1_1Free. */

typedef int32_t JPJOBFLAGS; /* bits 0x3000: 0x1000 inch, 0x2000 millimetre, else point */
typedef int32_t JPUIScope;  /* 1 to 6: the kind of window and what OK saves */

typedef struct JPUIInfo
{
    char szCaption[256]; /* zero-terminated UTF-8: the window caption */
    char szLabel[256];   /* zero-terminated; not read by the module */
    JPJOBFLAGS nJobFlags;
} JPUIInfo;

/* How a window ended: 0 accepted and saved, 1 cancelled or closed, 2 accepted and printed. */
typedef int32_t JPRETURN_CODE;

/* Begins a server session over the provider's table (kept by the module until the session
 * ends) and starts loading its data; *handle receives the session's handle. 1 when no session
 * can be made (*handle is then -1). */
PROPDECK_EXPORT uint32_t JP1_1BeginSession(SDMFuncList* list, void** handle);
/* 1 when the session's data is loaded (also when loading failed, and for an unknown handle),
 * 0 while it is loading. */
PROPDECK_EXPORT uint32_t JP1_1IsServerReady(void* handle);
/* Ends the session's UI sessions, then the session; waits for its loader. An unknown handle is
 * ignored. */
PROPDECK_EXPORT uint32_t JP1_1EndSession(void* handle);

/* Begins a UI session over the server's jobs; *id receives its id, or -1 and the result 1 when
 * none can be made (unknown handle, server data or device models that failed to load, a job's
 * device that the server does not have, all ten slots in use). */
PROPDECK_EXPORT uint32_t JP1_1BeginUISession(void* handle, const JPUIInfo* info, JPUIScope scope,
                                             int32_t* id);
/* Closes the open window of every UI session of the server; the sessions stay. */
PROPDECK_EXPORT uint32_t JP1_1EndUISession(void* handle);
/* Ends the UI of a UI session and deletes it. */
PROPDECK_EXPORT uint32_t JP1_1DeleteUISession(int32_t id);

/* Begin a UI session, run its modal window (parent: hostWindow, a toolkit window of the host or
 * null), store how it ended and delete the session. 1, leaving *returnCode as it was, when no UI
 * session can be made. The mixed-media form opens the mixed-media window of a job (flag true)
 * or of the jobs (false). */
PROPDECK_EXPORT uint32_t JP1_1OpenUI(void* handle, const JPUIInfo* info, JPUIScope scope,
                                     void* hostWindow, JPRETURN_CODE* returnCode);
PROPDECK_EXPORT uint32_t JP1_1OpenMixedMediaUI(void* handle, const JPUIInfo* info,
                                               JPUIScope scope, bool flag, void* hostWindow,
                                               JPRETURN_CODE* returnCode);
PROPDECK_EXPORT uint32_t JP1_1OpenTintwellUI(void* handle, const JPUIInfo* info,
                                             JPUIScope scope, void* hostWindow,
                                             JPRETURN_CODE* returnCode);

/* A settings summary panel inside the host's toolkit window `parent`, from the list (or the
 * first job's settings when it is null); *panel receives it, or null and the result 1. */
PROPDECK_EXPORT uint32_t JP1_1CreateSummaryUI(void* handle, void* parent, const JPUIInfo* info,
                                              JPUIScope scope, const SDMKeyValueList* list,
                                              void** panel);
/* 1 when the panel is not one of the module's. */
PROPDECK_EXPORT uint32_t JP1_1UpdateSummaryUI(void* handle, void* panel,
                                              const SDMKeyValueList* list);
PROPDECK_EXPORT uint32_t JP1_1DeleteSummaryUI(void* panel);

/* Adds a job (its attributes and settings; the list stays the host's) to the server session. */
PROPDECK_EXPORT uint32_t JP1_1SetJobKeyValues(void* handle, const SDMKeyValueList* job);
PROPDECK_EXPORT uint32_t JP1_1GetJobCount(void* handle, int32_t* count);
/* The job's id and its settings, keys without their leading '*'. */
PROPDECK_EXPORT uint32_t JP1_1GetJobKeyValues(void* handle, int32_t job, wchar_t** id,
                                              SDMKeyValueList** settings);
/* The first job's locked keys, without '*', values null; setting them ignores the values. */
PROPDECK_EXPORT uint32_t JP1_1GetJobLockedKeys(void* handle, SDMKeyValueList** keys);
PROPDECK_EXPORT uint32_t JP1_1SetJobLockedKeys(void* handle, const SDMKeyValueList* keys);
/* The first job's watermark settings strings, keyed "0", "1", ...; setting them ignores keys. */
PROPDECK_EXPORT uint32_t JP1_1GetWatermarks(void* handle, SDMKeyValueList** watermarks);
PROPDECK_EXPORT uint32_t JP1_1SetWatermarks(void* handle, const SDMKeyValueList* watermarks);

/* Releases *block, a block the module handed out, with everything nested in it. */
PROPDECK_EXPORT uint32_t JP1_1Free(void** block);
/* Releases what the module started of the toolkit; the sessions stay. */
PROPDECK_EXPORT uint32_t JP1_1DllEnd(void);

/* 1 when the pair's value is constrained for the job (showWindow false), or when the window
 * that resolves the pair's conflicts ended with OK (showWindow true); else 0. The pair stays
 * the caller's. */
PROPDECK_EXPORT uint32_t IsKeyValueConstrained(void* handle, void* hostWindow, JPUIScope scope,
                                               const SDMKeyValue* pair, int32_t job,
                                               bool showWindow);

/* ---- Server-data sessions ------------------------------------------------------------------
 * The module's own provider of server data: a session connects to a print server, loads its
 * data on a worker thread and fills callback tables for JP1_1BeginSession. A session handle is
 * opaque; a null handle is answered with 7100 and any other is taken to be a live session. The
 * first begin function of a host that runs no toolkit application starts one, and the matching
 * end function ends it. Call these functions from one thread, normally the GUI thread. */

/* Data flags of a session: 0x1 download the description files, 0x4 load the dynamic options,
 * 0x8 the installable options and server defaults, 0x10 the paper catalog, 0x20 keep polling
 * the server after the first load. */

/* Settings of SDMInitialize; texts are zero-terminated in their fields. */
typedef struct SDMSettings
{
    char szServer[64];    /* server name or address, local multibyte text */
    char szUser[64];      /* UTF-8 */
    char szPassword[64];  /* UTF-8 */
    char szTmpPath[512];  /* download folder, in the character set szEncoding names */
    char szLocale[64];    /* UTF-8 */
    char szEncoding[64];  /* UTF-8: "UTF8", "Cp1252", "ISO8859_1", "SJIS", ... */
    uint32_t nDataFlags;
    int32_t nTimeout;     /* seconds */
    char szPPDPath[512];  /* UTF-8; the PPD file of device 0, or empty */
    char szPDDPath[512];  /* UTF-8; the PDD file of device 0, or empty */
} SDMSettings;

/* Settings of SDMConnect; texts in the local multibyte encoding. */
typedef struct SDMAppSettings
{
    char szTmpPath[512];
    char szLocale[64];
    char szEncoding[64];
    uint32_t nDataFlags;
    int32_t nTimeout; /* seconds */
} SDMAppSettings;

/* The ticket of a load that runs on without the caller. The session sets bBusy while the load
 * runs and clears it last, after calling pfnCompletion (on the load's thread) with the final
 * progress (100, or -1 on failure) and result already written. */
typedef struct SDMNBTicket
{
    uint8_t bBusy;
    uint8_t bCancel;   /* set by the caller: the load stops at its next check */
    int32_t nProgress; /* 0 to 100 while the load runs */
    int32_t nResult;
    void (*pfnCompletion)(struct SDMNBTicket* ticket); /* or null */
    void* pUserData;   /* the caller's; never touched */
} SDMNBTicket;

/* A session for the named server, not connected; *handle receives it. 7100 for a null name or
 * handle, 7115 when no session can be made. */
PROPDECK_EXPORT int32_t SDMBeginSession(const char* serverName, void** handle);
/* Destroys the session (without disconnecting it). */
PROPDECK_EXPORT int32_t SDMEndSession(void* handle);
/* Connects the session and loads the server's data on a worker thread: with a ticket the call
 * returns at once, without one it waits for the load and gives its result. 7100 for a null
 * settings record, user name or password; 6096 while an earlier load of the session runs. */
PROPDECK_EXPORT int32_t SDMConnect(void* handle, const SDMAppSettings* settings,
                                   const char* user, const char* password, SDMNBTicket* ticket);
/* Ends the connection and removes the session's downloaded files; the session can only be ended
 * afterwards. */
PROPDECK_EXPORT int32_t SDMDisconnect(void* handle);
/* Fills the table for the session; slot 25 keeps what the caller put there. */
PROPDECK_EXPORT int32_t SDMFillFuncList(void* handle, SDMFuncList* list);
/* A job's properties as a key/value list block, released with SDMFreeMemory. */
PROPDECK_EXPORT int32_t SDMGetJobProperties(void* handle, const char* jobID,
                                            SDMKeyValueList** properties);
PROPDECK_EXPORT int32_t SDMSaveJobProperties(void* handle, const wchar_t* jobID,
                                             const SDMKeyValueList* properties);
/* Releases *block (a null *block releases nothing); *block itself is left as it was. 7100 for a
 * null handle or address. */
PROPDECK_EXPORT int32_t SDMFreeMemory(void* handle, void** block);
/* Creates a session from the settings (*handle receives it, also when the load then fails; end
 * it with SDMTerminate), fills the table when one is given and loads the server's data as
 * SDMConnect does. 7100 for null settings or handle, 7115 when no session can be made. */
PROPDECK_EXPORT int32_t SDMInitialize(const SDMSettings* settings, SDMFuncList* list,
                                      SDMNBTicket* ticket, void** handle);
/* Disconnects and destroys the session. */
PROPDECK_EXPORT int32_t SDMTerminate(void* handle);
PROPDECK_EXPORT int32_t SDMSetUserData(void* handle, void* userData);
/* 7100 also for a null out argument. */
PROPDECK_EXPORT int32_t SDMGetUserData(void* handle, void** userData);
/* Ends the module's connection layer; call it last, after every session has ended. 0. */
PROPDECK_EXPORT int32_t SDMDllEnd(void);

/* ---- Host bridges --------------------------------------------------------------------------
 * For a host without a server connection of its own: it hands over XML texts (session and job
 * documents) and receives the changed settings as XML. Handles are session addresses. Every
 * function runs on the host's GUI thread. */

/* Version 1.1. JPWDllLoad does nothing; JPWDllUnLoad ends the module and its connection layer.
 * JPWBeginSession hands out a session (also when its begin fails; end it with JPWEndSession)
 * and starts connecting: 0, -1 for a null or unreadable document, or the connect result.
 * JPWOpenUI writes 5101, or 5100 when the window was accepted and *changes (may be null) then
 * points at the session's changes text, valid until the next open or the end of the session:
 * 0; -1 (null or disconnected handle, failed connection, unusable job document); -2 (time-out);
 * 1 (a job's settings could not be fetched); or the code of the first failed save. A
 * JPWDisconnect during the window ends and deletes the session when JPWOpenUI returns. */
PROPDECK_EXPORT int32_t JPWDllLoad(void);
PROPDECK_EXPORT int32_t JPWDllUnLoad(void);
PROPDECK_EXPORT int32_t JPWBeginSession(const wchar_t* sessionXML, void** session);
PROPDECK_EXPORT int32_t JPWOpenUI(void* session, void* hostWindow, const wchar_t* jobXML,
                                  int32_t* result, const wchar_t** changes);
PROPDECK_EXPORT int32_t JPWDisconnect(void* session);
PROPDECK_EXPORT int32_t JPWEndSession(void* session);

/* Version 1.0: one document with server data and jobs; connects inside JPBeginSession, which
 * starts the toolkit when the process runs none. JPOpenUI's mode: bit 0 the mixed-media window,
 * bit 1 the mixed-media window of scope 6 with bit 2 as its kind. JPOpenUI writes 5101, or 5100
 * with *changes pointing at the session's text (valid until the next open or the end); 0 for a
 * null handle. JPEndSession always answers 0. */
PROPDECK_EXPORT int32_t JPBeginSession(void* reserved, const wchar_t* document, void** session);
PROPDECK_EXPORT int32_t JPOpenUI(void* reserved, void* session, void* parent, uint32_t mode,
                                 int32_t* result, const wchar_t** changes);
PROPDECK_EXPORT int32_t JPEndSession(void* reserved, void* session);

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
