// The exported functions of the version-1.1 host bridge: argument checks and the session
// object behind each handle. Host GUI thread only.
#include "CJPW1_1.h"
#include "JPBridgeApi.h"
#include "JPBridgeCodes.h"
#include "JPWHelpers.h"

#include <new>

namespace {

// The cast checks nothing: the handle must come from JPWBeginSession and its session must not have
// been deleted yet.
CJPW1_1* Session(void* handle)
{
    return static_cast<CJPW1_1*>(handle);
}

} // namespace

extern "C" {

int32_t JPWDllLoad(void)
{
    return 0;
}

int32_t JPWDllUnLoad(void)
{
    const JPBridgeApi& api = GetJPBridgeApi();
    api.dllEnd();
    api.sdmDllEnd();
    return 0;
}

// The handle is stored before the session begins, so a begin that fails still leaves the host a
// handle, which JPWEndSession deletes. When the allocation fails, `*handle` is not written.
int32_t JPWBeginSession(const wchar_t* document, void** handle)
{
    if (handle == nullptr)
        return kJPWFailed;
    CJPW1_1* session = new (std::nothrow) CJPW1_1;
    if (session == nullptr)
        return kJPWFailed;
    *handle = session;
    return CallGuarded(kJPWFailed, [&] { return session->BeginSession(document); });
}

int32_t JPWOpenUI(void* handle, void* hostWindow, const wchar_t* document, int32_t* result,
                  const wchar_t** changes)
{
    if (handle == nullptr || result == nullptr || Session(handle)->IsDisconnected())
        return kJPWFailed;
    const int32_t opened = CallGuarded(
        kJPWFailed, [&] { return Session(handle)->OpenUI(hostWindow, document, result, changes); });
    // A session found disconnected once OpenUI has returned is ended and deleted here, so the host
    // must not use the handle again. The result was kept in `opened` because the session is gone
    // by the return.
    if (Session(handle)->IsDisconnected()) {
        Session(handle)->EndSession(true);
        delete Session(handle);
    }
    return opened;
}

// Ends only the UI session; the object stays alive, and its deletion is left to JPWOpenUI or
// JPWEndSession.
int32_t JPWDisconnect(void* handle)
{
    if (handle == nullptr)
        return kJPWFailed;
    return Session(handle)->EndUISession();
}

int32_t JPWEndSession(void* handle)
{
    if (handle == nullptr)
        return kJPWFailed;
    Session(handle)->EndSession(true);
    delete Session(handle);
    return 0;
}

} // extern "C"
