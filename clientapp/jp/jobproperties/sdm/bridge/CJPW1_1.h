#pragma once

#include "propdeck.h"

#include "CStdString.h"

#include <cstdint>
#include <memory>

class CJPXMLInputData;
class CJPXMLWriter;
class JPWFrame;
struct JobChanges;

// One version-1.1 host session (its address is the host's handle): it opens a server-data
// session from the host's session document, begins the module-side server session once the
// connection completes (carried to the GUI thread through its hidden frame), and for each job
// document runs the modal job-properties window and keeps the changed-settings text, valid until
// the next open or the end of the session. Owns its frame, input records, callback table, ticket
// and text. GUI thread only, except ConnectFinished.
class CJPW1_1
{
public:
    // How long the GUI thread waits for the connection and the module.
    struct Waits
    {
        int connectPasses = 1000;
        uint32_t connectNapMs = 100;
        uint32_t busyClearMs = 2000; // for the ticket's busy byte after the connect event
        uint32_t napMs = 50;         // between readiness and busy checks
    };

    CJPW1_1();
    explicit CJPW1_1(const Waits& waits);
    CJPW1_1(const CJPW1_1&) = delete;
    CJPW1_1& operator=(const CJPW1_1&) = delete;
    virtual ~CJPW1_1();

    // The connect event on the GUI thread: begins the module-side server session when the
    // ticket reports progress 100. Its result, else 0.
    virtual int32_t JPWConnectFinished(SDMNBTicket* ticket);

    // 0, kJPWFailed for a null or unreadable document, else SDMInitialize's result.
    int32_t BeginSession(const wchar_t* document);
    // Writes kJPWNotAccepted first. 0 (also when cancelled or disconnected meanwhile);
    // kJPWFailed or kJPWTimedOut for a failed connection or an unusable job document;
    // kJPWJobFetchFailed or kJPWTimedOut when a job cannot be fetched; the first failed save's
    // code. On acceptance *text (when given) points at the session's changes text. When the
    // changes cannot be written (CJPXMLWriter::WriteChanges), its code, with *text null and
    // kJPWNotAccepted.
    int32_t OpenUI(void* hostWindow, const wchar_t* document, int32_t* result,
                   const wchar_t** text);
    int32_t HandleConnection();
    int32_t HandleStillConnecting();
    bool WasConnectionSuccessful(int32_t& code) const;
    // Marks the session disconnected and closes its open windows.
    int32_t EndUISession();
    void EndSession(bool endServerSession);

    bool IsDisconnected() const { return m_bDisconnected; }
    JPWFrame* Frame() const { return m_pFrame.get(); }

private:
    bool HasServerHandle() const;
    void* ServerHandle() const;
    void FreeTicket();
    bool WaitForBusyCleared() const;
    int32_t LoadJobDocument(const wchar_t* document);
    int32_t HandJobsToModule(int32_t scope);
    int32_t FetchJobsFromServer();
    void HandLockedKeysToModule();
    JobChanges CollectChanges(int32_t scope, JPRETURN_CODE returnCode);

    const Waits m_waits;
    std::unique_ptr<JPWFrame> m_pFrame;
    std::unique_ptr<CJPXMLInputData> m_pSessionInput;
    std::unique_ptr<CJPXMLInputData> m_pJobInput;
    void* m_pSDMHandle = nullptr;
    std::unique_ptr<SDMFuncList> m_pFuncList;
    int32_t m_nServerHandle = 0;
    bool m_bServerHandleWritten = false; // m_nServerHandle came from JP1_1BeginSession
    CStdStr<wchar_t> m_strResult;
    std::unique_ptr<SDMNBTicket> m_pTicket; // written by the initialisation thread while busy
    bool m_bConnectFinished = false;
    int32_t m_nConnectResult = 0;
    bool m_bDisconnected = false;
};

// The ticket's completion function, on the initialisation thread: queues the connect command
// with the ticket to the session's hidden frame. -1 for a null ticket or one without session.
int32_t ConnectFinished(SDMNBTicket* ticket);
