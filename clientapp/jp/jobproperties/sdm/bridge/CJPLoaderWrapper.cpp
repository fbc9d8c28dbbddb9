/*
 * Passes session calls on to the function table that GetJPBridgeApi returns and gives their codes
 * back unchanged. Setting job values, setting locked keys and opening the plain window first block
 * in WaitUntilReady; the other calls go through at once. The only state is the flag that makes
 * destruction end the module, so KeepModule must be called before the wrapper is destroyed.
 */
#include "CJPLoaderWrapper.h"

#include "JPBridgeApi.h"
#include "JPWHelpers.h"

CJPLoaderWrapper::~CJPLoaderWrapper()
{
    if (m_bEndsModule)
        JPDllEnd();
}

uint32_t CJPLoaderWrapper::JP1BeginSession(SDMFuncList* table, void** handle) const
{
    return GetJPBridgeApi().beginSession(table, handle);
}

uint32_t CJPLoaderWrapper::JPEndSession(void* handle) const
{
    return GetJPBridgeApi().endSession(handle);
}

uint32_t CJPLoaderWrapper::JPDllEnd() const
{
    return GetJPBridgeApi().dllEnd();
}

bool CJPLoaderWrapper::JPIsServerReady(void* handle) const
{
    return GetJPBridgeApi().isServerReady(handle) != 0;
}

// The wait has no time limit and blocks the calling thread between polls. A server that is already
// ready costs one poll and no nap.
void CJPLoaderWrapper::WaitUntilReady(void* handle) const
{
    while (!JPIsServerReady(handle))
        jpw_sleep(kReadyNapMs);
}

uint32_t CJPLoaderWrapper::JPSetJobKeyValues(void* handle, const SDMKeyValueList* list) const
{
    WaitUntilReady(handle);
    return GetJPBridgeApi().setJobKeyValues(handle, list);
}

uint32_t CJPLoaderWrapper::JPSetJobLockedKeys(void* handle, const SDMKeyValueList* list) const
{
    WaitUntilReady(handle);
    return GetJPBridgeApi().setJobLockedKeys(handle, list);
}

uint32_t CJPLoaderWrapper::JPOpenUI(void* handle, const JPUIInfo* info, JPUIScope scope,
                                    void* parent, JPRETURN_CODE* returnCode) const
{
    WaitUntilReady(handle);
    return GetJPBridgeApi().openUI(handle, info, scope, parent, returnCode);
}

// Does not wait for readiness, unlike JPOpenUI, so the caller has to call WaitUntilReady first, as
// CJPW1_0::OpenUI does.
uint32_t CJPLoaderWrapper::JPOpenMixedMediaUI(void* handle, const JPUIInfo* info, JPUIScope scope,
                                              bool kind, void* parent,
                                              JPRETURN_CODE* returnCode) const
{
    return GetJPBridgeApi().openMixedMediaUI(handle, info, scope, kind, parent, returnCode);
}

uint32_t CJPLoaderWrapper::JPGetJobCount(void* handle, int32_t* count) const
{
    return GetJPBridgeApi().getJobCount(handle, count);
}

uint32_t CJPLoaderWrapper::JPGetJobKeyValues(void* handle, int32_t index, wchar_t** id,
                                             SDMKeyValueList** list) const
{
    return GetJPBridgeApi().getJobKeyValues(handle, index, id, list);
}

uint32_t CJPLoaderWrapper::JPGetJobLockedKeys(void* handle, SDMKeyValueList** list) const
{
    return GetJPBridgeApi().getJobLockedKeys(handle, list);
}

uint32_t CJPLoaderWrapper::JPFree(void** block) const
{
    return GetJPBridgeApi().free(block);
}
