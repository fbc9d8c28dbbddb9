#pragma once

#include "propdeck.h"

#include <cstdint>

// Forwards a version-1.0 session's calls to the job-properties API (through the bridge's
// function table). Calls that need the server's model first wait for its readiness, napping
// between polls. Destroying it ends the module unless told to keep it. GUI thread only.
class CJPLoaderWrapper
{
public:
    CJPLoaderWrapper() = default;
    CJPLoaderWrapper(const CJPLoaderWrapper&) = delete;
    CJPLoaderWrapper& operator=(const CJPLoaderWrapper&) = delete;
    ~CJPLoaderWrapper();

    uint32_t JP1BeginSession(SDMFuncList* table, void** handle) const;
    uint32_t JPEndSession(void* handle) const;
    uint32_t JPDllEnd() const;
    bool JPIsServerReady(void* handle) const;
    uint32_t JPSetJobKeyValues(void* handle, const SDMKeyValueList* list) const;
    uint32_t JPSetJobLockedKeys(void* handle, const SDMKeyValueList* list) const;
    uint32_t JPOpenUI(void* handle, const JPUIInfo* info, JPUIScope scope, void* parent,
                      JPRETURN_CODE* returnCode) const;
    uint32_t JPOpenMixedMediaUI(void* handle, const JPUIInfo* info, JPUIScope scope, bool kind,
                                void* parent, JPRETURN_CODE* returnCode) const;
    uint32_t JPGetJobCount(void* handle, int32_t* count) const;
    uint32_t JPGetJobKeyValues(void* handle, int32_t index, wchar_t** id,
                               SDMKeyValueList** list) const;
    uint32_t JPGetJobLockedKeys(void* handle, SDMKeyValueList** list) const;
    uint32_t JPFree(void** block) const;

    // Another bridge session still uses the module: destroying this one leaves it running.
    void KeepModule() { m_bEndsModule = false; }

    // Polls JPIsServerReady, kReadyNapMs apart, until it answers true.
    void WaitUntilReady(void* handle) const;

    static constexpr uint32_t kReadyNapMs = 50;

private:
    bool m_bEndsModule = true;
};
