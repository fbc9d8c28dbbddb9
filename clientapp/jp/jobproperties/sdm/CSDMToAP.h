#pragma once

#include "CSDMThreadMgr.h"

#include "CPDLFile.h"
#include "CSDMData.h"
#include "CDataTransaction.h"
#include "CStdString.h"
#include "propdeck.h"
#include "stAppSettings.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct ConcordServerHandle;
namespace quarn_ap_internal_framework {
class CApplicationProcessor;
}
class PollingThread;
class SDMFrame;
struct ConcordServerEvent;

// The flat function registered for a session's server events; `userData` is the session.
void SECallback(ConcordServerEvent* event, void* userData);

// One server-data session: the module's view of one print server through the application
// processor. It keeps the connection settings and state, the current server-data set with its
// document text, the session's worker-thread bookkeeping, the host's user pointer, the module's
// server-data callback and the description files of the connection, and it fills the callback
// table through which a job-properties server session reaches it.
//
// Threads: the host's thread (exported functions), the GUI thread and the module's loader thread
// (slots), the session's worker threads (runs). The current set is replaced, written and read
// only under g_GetSetSDMMutex; the connection state, the last result and the thread count are
// atomic. The password is never logged or traced.
class CSDMToAP
{
public:
    // Connection states.
    enum ConnectionState : int32_t
    {
        kStateNotConnected = 0,
        kStateConnecting = 1,
        kStateConnected = 2,
        kStateFailed = 3,
    };
    // The waits of the session: a nap, and the toolkit's idle work while the GUI thread waits.
    struct Waiting
    {
        CSDMThreadMgr::Nap nap;
        std::function<void()> idle;
    };
    // A refresh run with the given data flags (true on success), and the hand-over of its data
    // to the GUI thread.
    struct Refreshing
    {
        std::function<bool(uint32_t dataFlags)> run;
        std::function<void()> post;
    };
    enum SDM_PDL_TYPE : int32_t
    {
        kPDLTypePPD = 0,
        kPDLTypePDD = 1,
    };

    // `serverName` is local multibyte text; it also names the application processor's data
    // source, whose singleton this creates when it does not exist yet.
    explicit CSDMToAP(const char* serverName);
    // Creates the hidden frame when a GUI toolkit application runs (on the GUI thread then).
    // Sets the exit signal, waits for the session's threads, joins the polling thread, deletes
    // the hidden frame and the current set.
    ~CSDMToAP();
    CSDMToAP(const CSDMToAP&) = delete;
    CSDMToAP& operator=(const CSDMToAP&) = delete;

    // Fills `table` for this session: the handle in its first word, slots 0 to 24 and 26 with
    // the session's functions (null for an operation the session does not serve); slot 25 keeps
    // what the caller put there. 0, or kSDMNullParameter for a null table.
    int32_t SDMFillFuncList(SDMFuncList* table);

    int32_t SDMSetUserData(void* userData);
    // kSDMNullParameter for a null out argument.
    int32_t SDMGetUserData(void** userData) const;
    // Stores the callback and its user pointer, replacing an earlier pair; 0.
    int32_t SDMRegisterServerDataCallback(SDMServerDataCallback callback, void* userData);
    // Store the settings of a first run and initialise the application processor (every code
    // but "already initialised" ends the call, converted); SDMInitialize also makes the
    // settings' description files those of device 0 and fills `table` when one is given.
    // kSDMNullParameter for null settings; SDMConnect gives kSDMStillConnecting while a first
    // run of the session is under way.
    int32_t SDMInitialize(const SDMSettings* settings, SDMFuncList* table, SDMNBTicket* ticket);
    int32_t SDMConnect(const SDMAppSettings* settings, const char* user, const char* password,
                       SDMNBTicket* ticket);
    int32_t SDMJPInitialize() { return 0; }
    int32_t SDMJPTerminate() { return 0; }

    // Server events: type 7 asks the polling thread to stop; type 8 asks it to stop, waits for
    // it at most the time-out of one refresh and starts a new one; others are ignored. Called
    // on the RPC runtime's threads.
    void ServerEventCallback(const ConcordServerEvent* event);
    // Starts the polling thread unless the session has one.
    void CreatePollingThread();
    void EndPollingThread();
    void RestartPollingThread();
    // Whether a polling thread of the session runs.
    bool HasPollingThread() const;
    // Run by the polling thread: one refresh with the session's data flags less the first-run
    // ones (and the paper catalog once its checksum is known); then the push request.
    bool RunRefresh();
    void PostServerDataUpdate();
    void Nap(int32_t milliseconds) const { m_Waiting.nap(milliseconds); }

    // The push, on the GUI thread: when the set changed, its document is written; a text that
    // differs from the stored one becomes the stored text and goes to the module's callback as a
    // pointer that stays valid until the next push. The callback's result, else 0.
    int32_t CallServerDataCallback();
    // Slot 2: a tagged copy of the stored document (rewritten first when the set changed).
    // HandleConnecting's code; kSDMNoServerData without a document; kSDMOutOfMemory.
    int32_t SDMGetServerData(wchar_t** text);

    // Ends the connection: a first run under way is stopped (the exit signal is set, and the
    // wait is at most 101 steps of 100 ms); unless the session was never connected, the
    // processor disconnects the server's data source and is waited for (its answer does not
    // change the outcome); the session's threads are waited for, the downloaded description
    // files are removed (never through a symbolic link) and the set is cleared. The exit signal
    // stays set: the session is then only good for being ended. Always 0.
    int32_t SDMDisconnect();
    int32_t SDMTerminate() { return SDMDisconnect(); }

    // The SDM code of an application-processor code: 4096 minus the code for the codes of the
    // processor's table, every other value unchanged.
    static int32_t ConvertResult(int32_t code);

    // Whether the connection is made and a set is present; `code` is 0 then, else 6097 (not
    // connected), 6096 (connecting), 6107 (connected without set) or 6098 (failed).
    bool IsConnectFinished(int32_t& code) const;
    bool IsStillConnecting(int32_t& code) const;
    // Called first by every slot operation that needs the server: the code of IsConnectFinished
    // unless a first run is under way; then waits up to 100 times 100 ms while it is, and gives
    // -4000 when the run ended with a non-zero result, else 0 (also when the wait ran out). The
    // toolkit does its idle work between the waits only when this runs on the GUI thread.
    int32_t HandleConnecting();

    // Makes `set` the current set and deletes the previous one, under g_GetSetSDMMutex.
    void SetSDMData(std::unique_ptr<CSDMData> set);
    // The current set's paper-catalog checksum, -1 without a set.
    int32_t GetPCChecksum() const;
    // The server's display text of `key` in `context` from its localization session `index`:
    // 0, or the converted code of the application processor (`text` then untouched).
    int32_t GetTranslationString(const CStdStr<wchar_t>& key, const CStdStr<wchar_t>& context,
                                 CStdStr<wchar_t>& text, uint32_t index) const;
    // The RPC client's handle of this server's connection, owned by the processor: the code of
    // HandleConnecting when it is not 0, else the processor's answer as it gives it (0,
    // kApDataSourceNotFound, kApNotInitialized); kSDMNullParameter for a null `handle`.
    int32_t SDMGetConcordServerHandle(ConcordServerHandle** handle);
    // Whether the processor exits, or, given a session, that session's threads are to end.
    static bool IsSDMExiting(const quarn_ap_internal_framework::CApplicationProcessor* processor,
                             const CSDMToAP* session);
    CSDMThreadMgr& ThreadMgr() { return m_ThreadMgr; }

    // The server-data document of the current set into `text` (every section but the Tintwell
    // one, every device), its declaration naming UTF-16, when the set changed since the last
    // writing; otherwise `text` is untouched. Under g_GetSetSDMMutex.
    void UpdateXML(CStdStr<wchar_t>& text);
    // Replaces `set`'s master map by a copy of the current set's; kSDMNullParameter for a null
    // set, else 0.
    int32_t CopyLooseleafData(CSDMData* set) const;

    // The connection's description files, one entry per device index: the path and whether it
    // is a download of this session. Storing into an index past the end grows the list with
    // empty entries. Reading an index past the end gives the one entry of a list that holds
    // exactly one (one file serves every device), else the empty text. Not locked: the runs
    // use them on their own thread.
    void SetPPDFile(const CStdStr<wchar_t>& path, std::size_t index, bool downloaded);
    void SetPDDFile(const CStdStr<wchar_t>& path, std::size_t index, bool downloaded);
    const CStdStr<wchar_t>& GetPPDFile(std::size_t index) const;
    const CStdStr<wchar_t>& GetPDDFile(std::size_t index) const;
    // The download folder as UTF-8, made owner-only when it is missing.
    std::string GetPDLFilePath() const;
    // A narrow path as wide text, decoded as the encoding name says: "UNSUPPORTED" (any case)
    // the locale's encoding, "ISO8859_1", "UTF8", "SJIS" (code page 932), "GBK" (code page
    // 936), any other name Mac OS Roman.
    static CStdStr<wchar_t> FormatDownloadPathString(const CStdStr<wchar_t>& encoding,
                                                     const std::string& path);
    // Fills `set`'s PPD or PDD locations and this session's list of that type: the host's file
    // for every device when the settings gave one, else downloads "SDMTmp<n>.ppd" for every
    // device (".pdd" for device 0 only). 0; kSDMNullParameter; kSDMDownloadFailed when a
    // request fails; kSDMPPDFileMissing or kSDMPDDFileMissing when a downloaded file is not
    // there. A failure stops at its device; earlier devices keep their downloads.
    int32_t DownloadPDLFiles(CSDMData* set, SDM_PDL_TYPE type);

    // Server facts for the about panel (slot 26): kinds 0-4 the server's texts, 5-8 its four
    // numbers, 9-10 its two 64-bit numbers, 11-15 the features "product family", "operating
    // system", "pcl support", "postscript support" and "Tintwell" (false when missing or empty),
    // 16 the memory size text. True with a tagged text in `*text`; false (nothing written) for
    // a failed connection wait, a null place, an unreadable record or a kind above 16.
    bool SDMGetServerInfo(JPSERVERINFO kind, wchar_t** text);
    // Whether the server names `feature` with "yes" (any case), "1" or a decimal number above 0.
    // True for any feature while the server's record cannot be read; false for a null key.
    bool SDMIsServerFeatureSupported(const wchar_t* feature) const;
    // The feature's value as a tagged text: true; false for a null argument, a feature the server
    // does not name or a text that cannot be allocated.
    bool SDMGetServerFeatureValue(const wchar_t* feature, wchar_t** value) const;
    bool SDMIsLocalHost(const wchar_t* host) const;

    // The processor's action of an interface action (3 and 4 both hold; unknown ones rip and
    // hold).
    static quarn_ap_internal_framework::enumJobAction ConvertJobAction(int32_t action);
    // Runs the action on the job: with `wait` the converted result, else the request number.
    int32_t SDMPerformJobAction(const wchar_t* jobId, int32_t action, bool wait);
    // A job attribute of the processor's job data: its value and display value as tagged texts
    // (the value first); the converted code of the lookup.
    int32_t SDMGetJobAttribute(const wchar_t* jobId, const wchar_t* key, wchar_t** value,
                               wchar_t** displayValue);

    // The processor's font format of an interface format: 0, 1, 2, 4, 8 and 16 as they are,
    // every other value -1.
    static int32_t MapFlagFontFormat(int32_t format);
    // Loads the server's fonts of a format, waiting for the request: its converted result.
    int32_t SDMGetFontList(int32_t format);
    // The first device's fonts, each with the sizes "6" to "12", as a tagged font list (loaded
    // with format 1 first when no font list was loaded yet). 0, kSDMNullParameter,
    // kSDMOutOfMemory.
    int32_t SDMGetFonts(SDMFontInfoArray** fonts);

    // Server defaults and options outside the PPD (slots 3 to 5). A query that finds the data
    // source disconnected runs once more on a light connection of its own, closed afterwards.
    // Slot 3: fills the value of each pair of `list` with a tagged text of the device's server
    // default, first asking the server for the keys the device does not hold yet (stored, empty
    // when the server has none); the caller frees the texts. The connection code, 7100, 7132,
    // or the converted code of the query (no value is written then).
    int32_t SDMGetPPDDefaults(uint32_t device, SDMKeyValueList* list);
    // Slot 4: `keywords` holds NUL-separated keywords ended by an empty one. A successful query
    // replaces the device's options outside the PPD by the keywords it gave options for; a failed
    // one keeps them. The connection code, 7100, 7132, or the converted code of the query.
    int32_t SDMUpdateOutsidePPDOptions(const wchar_t* keySetName, uint32_t device,
                                       const wchar_t* keywords);
    // Slot 5: a tagged copy of the keyword's stored options. The connection code, 7100, 7132,
    // kSDMNoOptions, kSDMOutOfMemory.
    int32_t SDMGetOutsidePPDOptions(uint32_t device, const wchar_t* keyword,
                                    SDMKeyValueList** options);
    // Slot 8: the name of the device link between two colour settings as a tagged text (empty
    // when there is none). The connection code, 7100 (also for a pair with a null text), the
    // converted code of the lookup, kSDMOutOfMemory.
    int32_t SDMGetDeviceLinkProfile(uint32_t device, const SDMKeyValue* source,
                                    const SDMKeyValue* destination, wchar_t** profile);
    // Slot 11: fetches the preview of page `page` (from 0) into the file `*path` and gives its
    // rotation in degrees; with a null `*path` the processor picks the file and its path is
    // handed out as a tagged text. The connection code, 7100, the converted code, 7115.
    int32_t SDMGetPreviewPageThumbnailPNG(const wchar_t* jobId, int32_t page, wchar_t** path,
                                          int32_t* rotation);
    // Slot 12: the server's page count, or, when it gives none, the number of pages from the
    // first that have a preview. The connection code, 7100, or the converted code of the first
    // probe when no page has one or of a probe that lost the connection or timed out.
    int32_t SDMGetPreviewPagesCount(const wchar_t* jobId, int32_t* count);

private:
    friend struct CSDMToAPTestAccess;

    static void IdleOnGuiThread();
    int32_t InitializeProcessor() const;
    uint32_t RefreshFlags() const;
    // The refresh run over the processor's blocking calls.
    bool RefreshRun(uint32_t dataFlags);
    void QueueUpdateToFrame();
    void CreateFrame();
    void DeleteFrame();
    void JoinPollingThread();
    // The first run of a connection over the application processor's blocking calls.
    int32_t StartFirstRun(SDMNBTicket* ticket);
    // The connection wait, then the connection test: 0, or the first failing code.
    int32_t WaitForConnection();
    void RemoveDownloadedFiles() const;
    std::vector<CPDLFile>& PDLFiles(SDM_PDL_TYPE type);
    // A query's code; `opened` is false when the light connection it needed could not be opened
    // (the code is then the connect's).
    struct LightQuery
    {
        int32_t code;
        bool opened;
    };
    LightQuery RunWithLightRetry(const std::function<int32_t()>& query);
    // The current set's record of a device below the device count, or null. Under
    // g_GetSetSDMMutex.
    SDMDeviceData* DeviceRecord(uint32_t device) const;

    uint32_t m_nDataFlags = 0;
    const CStdStr<wchar_t> m_strServer;
    CStdStr<wchar_t> m_strUser;
    CStdStr<wchar_t> m_strPassword;
    CStdStr<wchar_t> m_strMemSize;
    std::atomic<bool> m_bFontsRead{false};
    bool m_bConnectedOnce = false;
    bool m_bEventsRegistered = false;
    std::unique_ptr<CSDMData> m_pSDMData; // guarded by g_GetSetSDMMutex
    int32_t m_nDeviceCount = 0;
    stAppSettings m_AppSettings;
    CStdStr<wchar_t> m_strLocale;
    std::atomic<int32_t> m_nConnectionState{kStateNotConnected};
    std::atomic<int32_t> m_nLastResult{0};
    void* m_pUserData = nullptr;
    CSDMThreadMgr m_ThreadMgr;
    bool m_bTextDirty = true;                // guarded by g_GetSetSDMMutex
    CStdStr<wchar_t> m_strServerData;        // guarded by g_GetSetSDMMutex
    CStdStr<wchar_t> m_strPushedData;        // the text the callback was given; GUI thread
    SDMServerDataCallback m_pServerDataCallback = nullptr;
    void* m_pServerDataCallbackUser = nullptr;
    std::vector<CPDLFile> m_vecPPDFiles;
    std::vector<CPDLFile> m_vecPDDFiles;
    Waiting m_Waiting;
    Refreshing m_Refreshing;
    mutable std::mutex m_pollingMutex;
    std::unique_ptr<PollingThread> m_pPollingThread; // guarded by m_pollingMutex
    SDMFrame* m_pFrame = nullptr;                     // GUI thread
};
