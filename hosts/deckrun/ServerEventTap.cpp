// Stands between the module and the RPC client library's server-event stream, so the road can
// report each server event the module's server-data session received and what it did with it.
// The program exports SERVER_getEventsEx (CMakeLists.txt), so the module's call binds here; the
// call goes on to c10's own function with a callback that notes the event, hands it to
// the session's callback and notes the session's handling once that callback has returned.
#include "SessionJournal.h"

#include "c10.h"

#include <dlfcn.h>

#include <cstring>
#include <deque>
#include <mutex>
#include <string>

namespace {

// Server events the session acts on.
constexpr int32_t StopPolling = 7;
constexpr int32_t RestartPolling = 8;
// The library's function is not there: the runtime's code for a call it cannot make.
constexpr ConcordResult Unavailable = -1;

using GetEvents = ConcordResult (*)(ConcordServerHandle*, ConcordServerEventCallback, void*,
                                    ConcordNBTicket*);

// The session's callback and user data of one registration. Kept until the program ends: the
// stream may deliver until the runtime lets go of the connection.
struct Registration
{
    ConcordServerEventCallback callback;
    void* userData;
};

Registration& Keep(Registration registration)
{
    static std::mutex mutex;
    static auto* kept = new std::deque<Registration>; // never destroyed, as the journal
    std::lock_guard<std::mutex> lock(mutex);
    kept->push_back(registration);
    return kept->back();
}

// c10's own function; the module loaded c10 before it asks for events.
GetEvents LibraryFunction()
{
    void* c10 = dlopen("libc10.so", RTLD_LAZY | RTLD_NOLOAD);
    return c10 != nullptr ? reinterpret_cast<GetEvents>(dlsym(c10, "SERVER_getEventsEx")) : nullptr;
}

std::string Handling(int32_t type)
{
    const std::string event = "server event " + std::to_string(type);
    if (type == StopPolling)
        return event + " handled: the session stopped its polling";
    if (type == RestartPolling)
        return event + " handled: the session restarted its polling";
    return event + " handled: not one the session acts on";
}

void Delivered(ConcordServerEvent* event, void* userData)
{
    const auto& registration = *static_cast<const Registration*>(userData);
    int32_t type = 0;
    if (event != nullptr)
        std::memcpy(&type, event, sizeof type); // the record's first word
    SessionJournal& journal = SessionJournal::Instance();
    journal.Add("server event " + std::to_string(type) + " received");
    registration.callback(event, registration.userData);
    journal.Add(Handling(type));
}

} // namespace

extern "C" ConcordResult SERVER_getEventsEx(ConcordServerHandle* handle,
                                            ConcordServerEventCallback callback, void* userData,
                                            ConcordNBTicket* ticket)
{
    static const GetEvents library = LibraryFunction();
    if (library == nullptr)
        return Unavailable;
    if (callback == nullptr)
        return library(handle, callback, userData, ticket);
    SessionJournal::Instance().Add("the session asked for the server's events");
    return library(handle, &Delivered, &Keep({callback, userData}), ticket);
}
