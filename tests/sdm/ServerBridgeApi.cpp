/*
 * Points seven of the recorder's table entries at the server-data functions themselves, leaving
 * the others scripted. Initialize puts Completed in place of the ticket's own callback; Completed
 * calls that callback and then keeps the ticket until Deliver passes it to the bridge on the
 * calling thread. m_mutex guards this state, so completion and delivery may happen on different
 * threads.
 */
#include "ServerBridgeApi.h"

#include "CJPW1_1.h"
#include "SDMTestAccess.h"

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace {

ServerBridgeApi* g_server = nullptr;

// The session's naps shrunk a thousandfold: a nap of n ms lasts n µs.
void ShortNap(int32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::microseconds(milliseconds));
}

// SDMInitialize's session with short naps, released by the module's SDMTerminate.
int32_t InitializeWithShortNaps(const SDMSettings* settings, SDMFuncList* list,
                                SDMNBTicket* ticket, void** handle)
{
    // Bounded by the array's size in case the name fills it without a terminator.
    const std::string server(settings->szServer,
                             strnlen(settings->szServer, sizeof settings->szServer));
    auto* session = new CSDMToAP(server.c_str());
    CSDMToAPTestAccess::SetWaiting(*session, {&ShortNap, CSDMToAPTestAccess::DefaultIdle()});
    *handle = session;
    return session->SDMInitialize(settings, list, ticket);
}

} // namespace

ServerBridgeApi::ServerBridgeApi()
{
    JPBridgeApi& table = Table();
    table.sdmInitialize = &Initialize;
    table.sdmTerminate = &SDMTerminate;
    table.sdmSetUserData = &SDMSetUserData;
    table.sdmDisconnect = &SDMDisconnect;
    table.sdmGetJobProperties = &SDMGetJobProperties;
    table.sdmSaveJobProperties = &SDMSaveJobProperties;
    table.sdmFreeMemory = &SDMFreeMemory;
    g_server = this;
}

ServerBridgeApi::~ServerBridgeApi()
{
    g_server = nullptr;
}

int32_t ServerBridgeApi::Initialize(const SDMSettings* settings, SDMFuncList* list,
                                    SDMNBTicket* ticket, void** handle)
{
    // Swapped and reset before the session starts, because the completion may arrive before
    // SDMInitialize returns.
    if (ticket != nullptr) {
        std::lock_guard<std::mutex> lock(g_server->m_mutex);
        g_server->m_completion = ticket->pfnCompletion;
        ticket->pfnCompletion = &Completed;
        g_server->m_completed = nullptr;
        g_server->m_completions = 0;
    }
    if (g_server->m_bShortNaps)
        return InitializeWithShortNaps(settings, list, ticket, handle);
    return SDMInitialize(settings, list, ticket, handle);
}

void ServerBridgeApi::Completed(SDMNBTicket* ticket)
{
    // Copied under the lock but called outside it, since a callback that came back to this object
    // would deadlock. The count rises only after the callback has returned.
    void (*completion)(SDMNBTicket*) = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_server->m_mutex);
        completion = g_server->m_completion;
    }
    completion(ticket);
    std::lock_guard<std::mutex> lock(g_server->m_mutex);
    g_server->m_completed = ticket;
    ++g_server->m_completions;
}

void ServerBridgeApi::Deliver()
{
    SDMNBTicket* ticket = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Takes the ticket and clears it in one step, so a second Deliver does nothing.
        std::swap(ticket, m_completed);
    }
    if (ticket != nullptr)
        static_cast<CJPW1_1*>(ticket->pUserData)->JPWConnectFinished(ticket);
}

int ServerBridgeApi::Completions()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_completions;
}
