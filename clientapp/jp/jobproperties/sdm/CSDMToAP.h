#pragma once

#include "CSDMThreadMgr.h"
#include "SessionDownloadFolder.h"

#include "gateway/CPDLFile.h"
#include "CSDMData.h"
#include "processing/CDataTransaction.h"
#include "CStdString.h"
#include "KeyValue.h"
#include "propdeck.h"
#include "gateway/stAppSettings.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct ConcordServerHandle;
namespace quarn_ap_internal_framework {
class CApplicationProcessor;
}
class InitThread;
class PollingThread;
class SDMFrame;
struct ConcordServerEvent;
struct _JPWTicket;

// The flat function registered for a session's server events; `userData` is the session, and
// an event for a session that has ended is dropped.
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
    // Sets the exit signal, waits for the session's threads, joins the polling and first-run
    // threads, deletes the hidden frame and the current set.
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
    // One run: connects (first run) or reads the device count, builds a new set step by step
    // and makes it the current one. The ticket (or null) gets the progress values, the result
    // and the completion call. True on success; a failed run leaves state 3 and no new set.
    bool InitializeSDM(SDMNBTicket* ticket, uint32_t dataFlags, bool firstRun);
    // The data flags of the session's first run.
    uint32_t DataFlags() const { return m_nDataFlags; }
    // Once per connection: registers the session for the server's events; the processor's code
    // (0 when already registered). The flag stays set when the registration fails.
    int32_t RegisterForServerEvents(const CStdStr<wchar_t>& server);
    void StartConnect() { SetConnectionState(kStateConnecting); }

    // Whether the set's paper catalog must be reloaded: false for a server without a catalog
    // (`code` untouched) and for a failed checksum query (`code` its unconverted code); true
    // with `newChecksum` when the server's checksum differs from `knownChecksum` or is -1.
    // `server` is not used: the session's data source is asked.
    bool IsPaperCatalogUpdateNeeded(const CStdStr<wchar_t>& server, int32_t knownChecksum,
                                    int32_t& newChecksum, int32_t& code);
    // Reloads `set`'s catalog when the checksum test says so. The server's checksum goes into
    // the set only once the media query succeeded, so a failed reload is retried at the next
    // test. 0, kSDMNullParameter, or the converted code of the failing query.
    int32_t UpdatePaperCatalog(CSDMData* set, int32_t knownChecksum);
    // kSDMNoPaperCatalog for a server without a catalog (nothing asked), else the converted
    // code of the version query (`code` unconverted).
    int32_t GetPaperCatalogVersion(const CStdStr<wchar_t>& server, CStdStr<wchar_t>& version,
                                   int32_t& code);

    int32_t SDMJPInitialize() { return 0; }
    int32_t SDMJPTerminate() { return 0; }

    // Server events: type 7 asks the polling thread to stop (dropping a restart still to come);
    // type 8 asks it to stop, waits for it at most the time-out of one refresh and starts a new
    // one, or, when it still runs, has it poll anew once it has stopped; others are ignored.
    // Called on the RPC runtime's threads.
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
    // A single device attribute as text: the first value the server flags (bit 0), else its first
    // value; empty without values. 0, or the converted code of the request (`text` empty then).
    // The three-argument forms ask under the session's own server name.
    int32_t GetAttributeSingleAsString(const CStdStr<wchar_t>& server, const CStdStr<wchar_t>& key,
                                       uint32_t device, CStdStr<wchar_t>& text) const;
    int32_t GetAttributeSingleAsString(const CStdStr<wchar_t>& key, uint32_t device,
                                       CStdStr<wchar_t>& text) const;
    // The attribute's text as its leading decimal number (0 when it has none, clamped to 32
    // bits); `number` is untouched when the text cannot be read or is empty. The text's code.
    int32_t GetAttributeSingleAsInt(const CStdStr<wchar_t>& server, const CStdStr<wchar_t>& key,
                                    uint32_t device, int32_t& number) const;
    int32_t GetAttributeSingleAsInt(const CStdStr<wchar_t>& key, uint32_t device,
                                    int32_t& number) const;
    // Slot 20: the device's trays as a tagged tray list, one record per "vidInput<n>Name" the
    // server answers (n from 1, at most kMaxListEntries), levels in per cent. HandleConnecting's
    // code; kSDMNullParameter for a null place; kSDMNoEntries without trays; kSDMOutOfMemory.
    // `*trays` is null unless the result is 0.
    int32_t SDMGetTrayInfo(uint32_t device, SDMTrayInfoArray** trays);
    // Slot 21: the device's "vidMarkerColorantNumOfColorants" toners (at most kMaxListEntries) as
    // a tagged toner list; the results as for trays.
    int32_t SDMGetTonerInfo(uint32_t device, SDMTonerInfoArray** toners);
    // Slot 19: the device's two message texts, each non-empty one as a tagged text in its place
    // (an empty one leaves its place as it was). Unconverted codes: HandleConnecting's, -3004
    // for a null place, the request's own; kSDMOutOfMemory.
    int32_t SDMGetServerMessages(uint32_t device, wchar_t** first, wchar_t** second);
    // A server that answers every key must not keep a list growing without bound.
    static constexpr int32_t kMaxListEntries = 256;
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

    // A set's Looseleaf masters by job id.
    using LooseleafMasterMap = std::map<CStdStr<wchar_t>, LLMasterInfo>;
    // Replaces the content of `masters` by the server's Looseleaf master jobs (under
    // g_GetSetSDMMutex; the query runs outside it) when the query succeeds. The processor's
    // code unconverted: 0, kApDataSourceNotFound, an RPC code; kApOutOfMemory when the list
    // cannot be built. On failure `masters` keeps what it held.
    int32_t UpdateLooseleafMasters(const CStdStr<wchar_t>& server,
                                   LooseleafMasterMap& masters);
    // Slot 23: the current set's server's masters as a tagged document of a fresh set (every
    // section but the Tintwell one); the current set is not changed. 0; kSDMNullParameter for
    // a null `text` or without a current set; UpdateLooseleafMasters' failure unconverted;
    // kSDMDocumentWriteFailed; kSDMOutOfMemory.
    int32_t SDMUpdateLooseleafMasters(wchar_t** text);
    // Slot 18, before a job-properties window opens: under g_GetSetSDMMutex the current set's
    // paper catalog is reloaded when the server's checksum changed, its Tintwell options and
    // Looseleaf masters are refreshed; then the push runs, calling the server-data callback
    // when the document changed. 0; kSDMConnectFailed when the checksum query finds the
    // connection lost; kSDMNullParameter without a current set.
    int32_t SDMUpdateOpenUIData();

    // Installed options of the set's devices from the data-source record of the set's server,
    // each device's list in ascending byte order of the key; with `refresh` the server's
    // current defaults replace the record's values first. 0; kSDMNullParameter; the converted
    // code of a failed record read; the unconverted code of the first failing device refresh,
    // with no device record changed. The set is the caller's: no lock is taken.
    int32_t UpdateInstallableOptions(CSDMData* set, bool refresh);

    // Merges the server's Tintwell keywords and defaults of `device` into that record of `set`:
    // each reported keyword's option list replaces or joins the record's (empty lists too),
    // each default replaces its keyword's value in place or is appended. 0; kSDMNullParameter;
    // kSDMBadDeviceIndex for an index the set has no record for; the processor's code
    // unconverted (the record is not touched then).
    int32_t UpdateDeviceTintwellOptions(CSDMData* set, int32_t device) const;
    // The Tintwell refresh of every device of `set`, under g_GetSetSDMMutex. Every device is
    // asked; 0, kSDMNullParameter for a null set or one without devices, else the code of the
    // first device that failed.
    int32_t UpdateTintwellOptions(CSDMData* set) const;
    // The initial load of every device's dynamic keywords, in device order: its defaults merge
    // as above and its keywords become exactly the reported ones that have options. 0;
    // kSDMNullParameter for a null set or one without devices; the converted code of the first
    // failing device, which ends the load (earlier devices keep their new data). No lock: the
    // set is the caller's.
    int32_t UpdateDynamicOptions(CSDMData* set);
    // Slot 24: the Tintwell keywords and defaults of `device`, freshly asked of the current
    // set's server, as a tagged document of a fresh set holding that one device; the current
    // set is not changed. 0; kSDMNullParameter for a null `text` or without a current set
    // (nothing is asked); kSDMBadDeviceIndex for a device the current set does not have;
    // UpdateDeviceTintwellOptions' failure; kSDMDocumentWriteFailed; kSDMOutOfMemory.
    int32_t SDMUpdateTintwellOptions(int32_t device, wchar_t** text);

    // The connection's description files, one entry per device index: the path and whether it
    // is a download of this session. Storing into an index past the end grows the list with
    // empty entries. Reading an index past the end gives the one entry of a list that holds
    // exactly one (one file serves every device), else the empty text. Not locked: the runs
    // use them on their own thread.
    void SetPPDFile(const CStdStr<wchar_t>& path, std::size_t index, bool downloaded);
    void SetPDDFile(const CStdStr<wchar_t>& path, std::size_t index, bool downloaded);
    const CStdStr<wchar_t>& GetPPDFile(std::size_t index) const;
    const CStdStr<wchar_t>& GetPDDFile(std::size_t index) const;
    // The session's own download folder as UTF-8: made at the first call (mkdtemp, owner-only)
    // inside the settings' temporary path, or the user's temporary folder when that is empty; a
    // missing temporary path is made owner-only first. Empty when no folder can be made.
    // Removed with the session's files at disconnect.
    std::string GetPDLFilePath();
    // A narrow path as wide text, decoded as the encoding name says: "UNSUPPORTED" (any case)
    // the locale's encoding, "ISO8859_1", "UTF8", "SJIS" (code page 932), "GBK" (code page
    // 936), any other name Mac OS Roman.
    static CStdStr<wchar_t> FormatDownloadPathString(const CStdStr<wchar_t>& encoding,
                                                     const std::string& path);
    // Fills `set`'s PPD or PDD locations and this session's list of that type: the host's file
    // for every device when the settings gave one, else downloads "SDMTmp<n>.ppd" for every
    // device (".pdd" for device 0 only) into the session's download folder. 0;
    // kSDMNullParameter; -102 or -9 when a request ends with the connection timed out or lost;
    // kSDMDownloadFailed when the folder cannot be made or a request fails otherwise;
    // kSDMPPDFileMissing or kSDMPDDFileMissing when a downloaded file is not there. A failure
    // stops at its device; earlier devices keep their downloads.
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

    // A job's settings (job id in UTF-8; malformed text is an empty id) as a new tagged list in
    // `*properties`. A job the processor does not reach (-3003, also -9) is read once more over
    // a connection opened and closed for it. HandleConnecting's or the connection test's code;
    // kSDMNullParameter for a null id or, after the read, a null place; the read's converted code.
    int32_t SDMGetJobProperties(const char* jobId, SDMKeyValueList** properties);
    // Clears the job's mixed-media settings, then stores the list's pairs as its settings: the
    // store's converted code. kSDMNullParameter for a null id or list.
    int32_t SDMSaveJobProperties(const wchar_t* jobId, const SDMKeyValueList* properties);
    int32_t SDMPrintSave(const wchar_t* jobId, const SDMKeyValueList* properties)
    {
        return SDMSaveJobProperties(jobId, properties);
    }
    // The store behind the two above; a failed clearing does not stop it.
    int32_t SaveJobKeyValues(const CStdStr<wchar_t>& jobId, const std::vector<KeyValue>& pairs);
    // Sets every mixed-media setting the job has on the server to the empty value (read again
    // over its own connection on -3003 only): 0, or the first failure's converted code.
    int32_t ResetCurrentMixedMediaAttributes(const CStdStr<wchar_t>& jobId);
    static bool IsMixedMediaKey(const CStdStr<wchar_t>& key);
    // The server's jobs as a tagged job list in `*list`, one record per job id; a record whose
    // attributes cannot be read stays cleared. 0; kSDMNullParameter; kSDMOutOfMemory; the job
    // list request's converted code. The ticket is not read.
    int32_t SDMGetServerJobList(_SDMJobDataList** list, const _JPWTicket* ticket);
    // Unarchives a job: the new job's id as a tagged text in `*newJobId` (released by the
    // receiver). The converted code; kSDMNullParameter; kSDMOutOfMemory.
    int32_t SDMUnarchiveJob(const wchar_t* jobId, wchar_t** newJobId);
    // Prints the job (its unarchived copy when "is archived?" reads "yes" in any case) and waits
    // for the request: the print request's converted code, or the failing unarchive's.
    int32_t SDMPrintJob(const wchar_t* jobId);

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
    // kSDMNoEntries, kSDMOutOfMemory.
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
    // Stores the state and wakes the threads that wait for it to change.
    void SetConnectionState(int32_t state);
    int32_t InitializeProcessor() const;
    uint32_t RefreshFlags() const;
    // The refresh run over the processor's blocking calls.
    bool RefreshRun(uint32_t dataFlags);
    void QueueUpdateToFrame();
    void CreateFrame();
    void DeleteFrame();
    void JoinPollingThread();
    // Starts a first run on `thread`, which the session keeps; without a ticket waits for its
    // end and gives its converted result.
    int32_t StartFirstRun(std::unique_ptr<InitThread>& slot, std::unique_ptr<InitThread> thread,
                          bool waitsForRun);
    void JoinFirstRunThreads();
    // Whether the server names one of the two paper-catalog features.
    bool HasPaperCatalog() const;
    // The steps of a run; each false when the run is to fail.
    struct Run;
    bool RunSteps(Run& run);
    bool ConnectStep(Run& run);
    void PDLFileStep(Run& run);
    bool DataSteps(Run& run);
    bool Check(const Run& run) const;
    bool StepFailed(Run& run, int32_t code) const;
    void RunSucceeded(Run& run);
    void RunFailed(Run& run);
    void ReportProgress(SDMNBTicket* ticket, int32_t progress) const;
    // The connection wait, then the connection test: 0, or the first failing code.
    int32_t WaitForConnection();
    // The job's attributes; on -3003 (and -9 when `retryLostConnection`) connects the server
    // with the set's credentials, waits, reads again and disconnects. A processor code.
    int32_t ReadJobAttributes(const CStdStr<wchar_t>& jobId, std::vector<KeyValue>& attributes,
                              bool retryLostConnection);
    // Removes the session's downloads with their folder (SessionDownloadFolder::Remove); what
    // is left is logged.
    void RemoveDownloadFolder();
    std::vector<CPDLFile>& PDLFiles(SDM_PDL_TYPE type);
    // A query's code; `opened` is false when the light connection it needed could not be opened
    // (the code is then the connect's).
    struct LightQuery
    {
        int32_t code;
        bool opened;
    };
    LightQuery RunWithLightRetry(const std::function<int32_t()>& query);
    // The current set's user name and password, or empty texts without a set.
    void CopySetCredentials(CStdStr<wchar_t>& user, CStdStr<wchar_t>& password) const;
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
    SessionDownloadFolder m_downloadFolder; // the runs' threads; the disconnect once they ended
    Waiting m_Waiting;
    Refreshing m_Refreshing;
    std::function<void(int32_t progress)> m_progressObserver; // tests watch the run's progress
    std::unique_ptr<InitThread> m_pInitThread;                 // host's thread
    std::unique_ptr<InitThread> m_pConnectThread;              // host's thread
    mutable std::mutex m_pollingMutex;
    std::unique_ptr<PollingThread> m_pPollingThread; // guarded by m_pollingMutex
    SDMFrame* m_pFrame = nullptr;                     // GUI thread
};
