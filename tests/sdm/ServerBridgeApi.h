#pragma once

#include "RecordingBridgeApi.h"

#include <mutex>

// The recording stand-in with the module's own server-data functions (SDMDllEnd stays recorded:
// the process's application processor outlives the bridge sessions), and a stand-in for the
// hidden frame's event queue: the connect ticket's completion (the bridge's own, then a note of
// it) runs on the initialisation thread, and Deliver, called on the GUI thread (from the fake
// toolkit's yield), hands the completed ticket to its session once. Installed for its lifetime;
// one at a time.
class ServerBridgeApi : public RecordingBridgeApi
{
public:
    ServerBridgeApi();
    ~ServerBridgeApi();

    void Deliver();
    // Completions since the latest SDMInitialize with a ticket.
    int Completions();
    // From now on SDMInitialize's sessions nap a microsecond for each millisecond asked, so a
    // polling session refreshes within a fraction of a second.
    void UseShortNaps() { m_bShortNaps = true; }

private:
    static int32_t Initialize(const SDMSettings* settings, SDMFuncList* list, SDMNBTicket* ticket,
                              void** handle);
    static void Completed(SDMNBTicket* ticket);

    std::mutex m_mutex;
    void (*m_completion)(SDMNBTicket*) = nullptr; // guarded by m_mutex
    SDMNBTicket* m_completed = nullptr;           // guarded by m_mutex; not yet delivered
    int m_completions = 0;                        // guarded by m_mutex
    bool m_bShortNaps = false;                    // GUI thread
};
