// The exported functions of the version-1.0 host bridge: the toolkit the first session starts
// and the last one ends, and the session object behind each handle. Host GUI thread only.
#include "CJPW1_0.h"
#include "JPBridgeApi.h"
#include "JPBridgeCodes.h"
#include "JPWHelpers.h"

#include <new>

namespace {

// Whether a version-1.0 begin started the toolkit; the last session to end stops it.
bool g_bJPStartedToolkit = false;

constexpr int QnwxNumber = 0;

CJPW1_0* Session(void* handle)
{
    return static_cast<CJPW1_0*>(handle);
}

} // namespace

extern "C" {

int32_t JPBeginSession(void* reserved, const wchar_t* document, void** handle)
{
    const JPBridgeApi& api = GetJPBridgeApi();
    bool started = false;
    api.qnwxInit(QnwxNumber, started);
    g_bJPStartedToolkit = g_bJPStartedToolkit || started;
    if (handle == nullptr)
        return kJPWFailed;
    CJPW1_0* session = new (std::nothrow) CJPW1_0;
    if (session == nullptr)
        return kJPWFailed;
    *handle = session;
    return CallGuarded(kJPWFailed, [&] { return session->BeginSession(reserved, document); });
}

int32_t JPOpenUI(void* reserved, void* handle, void* parent, uint32_t mode, int32_t* result,
                 const wchar_t** changes)
{
    if (handle == nullptr)
        return 0;
    return CallGuarded(kJPWFailed, [&] {
        return Session(handle)->OpenUI(reserved, parent, mode, result, changes);
    });
}

int32_t JPEndSession(void* reserved, void* handle)
{
    if (handle == nullptr)
        return 0;
    const bool isLast = LiveBridgeSessions() == 1;
    Session(handle)->EndSession(reserved, isLast);
    if (!isLast)
        Session(handle)->KeepModule();
    delete Session(handle);
    if (isLast) {
        GetJPBridgeApi().qnwxTerminate(g_bJPStartedToolkit);
        g_bJPStartedToolkit = false;
    }
    return 0;
}

} // extern "C"
