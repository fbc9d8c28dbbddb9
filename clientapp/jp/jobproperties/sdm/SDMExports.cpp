// The exported server-data session functions: argument checks, the toolkit of each begin/end
// pair, and the session calls behind them.
#include "CSDMToAP.h"
#include "SDMResultCodes.h"
#include "SDMToolkitStart.h"

#include "gateway/CApplicationProcessor.h"
#include "SDMHeap.h"
#include "gateway/SingletonHolderMod.h"

#include <algorithm>
#include <iterator>
#include <new>

namespace {

// Whether the last begin call of each pair started the toolkit.
bool g_bSessionStartedToolkit = false;
bool g_bConnectStartedToolkit = false;
bool g_bInitializeStartedToolkit = false;

constexpr int QnwxNumber = 0;

CSDMToAP* Session(void* handle)
{
    // A handle is a CSDMToAP pointer stored as void*, so it must be cast back to exactly that
    // type. A null handle stays null.
    return static_cast<CSDMToAP*>(handle);
}

CSDMToAP* NewSession(const char* serverName)
{
    // With std::nothrow a failed allocation of the session object gives null, which both callers
    // answer with kSDMOutOfMemory.
    return new (std::nothrow) CSDMToAP(serverName);
}

} // namespace

extern "C" {

int32_t SDMBeginSession(const char* serverName, void** handle)
{
    QnwxInit(QnwxNumber, g_bSessionStartedToolkit);
    if (serverName == nullptr || handle == nullptr)
        return kSDMNullParameter;
    CSDMToAP* session = NewSession(serverName);
    if (session == nullptr)
        return kSDMOutOfMemory;
    *handle = session;
    return kSDMOk;
}

int32_t SDMEndSession(void* handle)
{
    const int32_t result = handle == nullptr ? kSDMNullParameter : kSDMOk;
    // Deleting a null session does nothing, so no check is needed here. The session goes before
    // QnwxTerminate, so that its destructor still runs ahead of the toolkit's end.
    delete Session(handle);
    QnwxTerminate(g_bSessionStartedToolkit);
    return result;
}

int32_t SDMConnect(void* handle, const SDMAppSettings* settings, const char* user,
                   const char* password, SDMNBTicket* ticket)
{
    QnwxInit(QnwxNumber, g_bConnectStartedToolkit);
    if (handle == nullptr)
        return kSDMNullParameter;
    return Session(handle)->SDMConnect(settings, user, password, ticket);
}

int32_t SDMDisconnect(void* handle)
{
    // Disconnecting does not delete the session: the handle stays usable until SDMEndSession.
    const int32_t result = handle == nullptr ? kSDMNullParameter : Session(handle)->SDMDisconnect();
    QnwxTerminate(g_bConnectStartedToolkit);
    return result;
}

int32_t SDMFillFuncList(void* handle, SDMFuncList* list)
{
    return handle == nullptr ? kSDMNullParameter : Session(handle)->SDMFillFuncList(list);
}

int32_t SDMGetJobProperties(void* handle, const char* jobID, SDMKeyValueList** properties)
{
    if (handle == nullptr)
        return kSDMNullParameter;
    return Session(handle)->SDMGetJobProperties(jobID, properties);
}

int32_t SDMSaveJobProperties(void* handle, const wchar_t* jobID, const SDMKeyValueList* properties)
{
    if (handle == nullptr)
        return kSDMNullParameter;
    return Session(handle)->SDMSaveJobProperties(jobID, properties);
}

int32_t SDMFreeMemory(void* handle, void** block)
{
    // The handle only has to be non-null. The session itself is not consulted, because the block
    // belongs to the tagged heap and not to one session.
    if (handle == nullptr || block == nullptr)
        return kSDMNullParameter;
    SDMFree(*block);
    return kSDMOk;
}

int32_t SDMInitialize(const SDMSettings* settings, SDMFuncList* list, SDMNBTicket* ticket,
                      void** handle)
{
    if (settings == nullptr || handle == nullptr)
        return kSDMNullParameter;
    QnwxInit(QnwxNumber, g_bInitializeStartedToolkit);
    // One character longer than the settings field and zeroed, so the name is terminated even when
    // it fills the field: a field of N characters is copied whole and the zero at index N ends it.
    char serverName[sizeof settings->szServer + 1] = {};
    std::copy(std::begin(settings->szServer), std::end(settings->szServer), serverName);
    CSDMToAP* session = NewSession(serverName);
    if (session == nullptr)
        return kSDMOutOfMemory;
    *handle = session;
    // The handle is stored before the first run is started, so the host holds a session even when
    // this call returns an error, and SDMTerminate is what deletes it.
    return session->SDMInitialize(settings, list, ticket);
}

int32_t SDMTerminate(void* handle)
{
    int32_t result = kSDMNullParameter;
    if (handle != nullptr) {
        result = Session(handle)->SDMTerminate();
        // The session is deleted whatever SDMTerminate answered, so the handle is dead after this
        // call even when the result is an error.
        delete Session(handle);
    }
    QnwxTerminate(g_bInitializeStartedToolkit);
    return result;
}

int32_t SDMSetUserData(void* handle, void* userData)
{
    return handle == nullptr ? kSDMNullParameter : Session(handle)->SDMSetUserData(userData);
}

int32_t SDMGetUserData(void* handle, void** userData)
{
    return handle == nullptr ? kSDMNullParameter : Session(handle)->SDMGetUserData(userData);
}

int32_t SDMDllEnd(void)
{
    // Takes no handle because the application processor is shared by the whole process. Sessions
    // ask it for their work, so this call belongs after the last of them has ended.
    quarn_ap_internal_framework::SingletonHolderMod<
        quarn_ap_internal_framework::CApplicationProcessor>::DestroySingleton();
    return kSDMOk;
}

} // extern "C"
