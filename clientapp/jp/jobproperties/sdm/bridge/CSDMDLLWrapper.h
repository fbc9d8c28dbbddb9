#pragma once

#include "SharedLibrary.h"
#include "propdeck.h"

#include <cstdint>
#include <string>

// Loads the module ("propdeck.so") from the maker's library folder's "lib" and forwards the six
// server-data functions a host bridge needs to it. The current folder is never searched. Each
// forwarder answers kSDMNotInitialised when its function was not found. Owns the loaded library
// and unloads it when destroyed; one thread uses a wrapper.
class CSDMDLLWrapper
{
public:
    CSDMDLLWrapper();
    CSDMDLLWrapper(const CSDMDLLWrapper&) = delete;
    CSDMDLLWrapper& operator=(const CSDMDLLWrapper&) = delete;
    ~CSDMDLLWrapper();

    // Loads the library unless one is loaded and looks up the six functions; true only when all
    // six were found.
    bool Load();

    // "<maker's library folder>/lib/propdeck.so".
    static std::string LibraryPath();

    int32_t SDMInitialize(SDMSettings* settings, SDMFuncList* table, SDMNBTicket* ticket,
                          void** handle) const;
    int32_t SDMTerminate(void* handle) const;
    int32_t SDMGetJobProperties(void* handle, const char* jobId, SDMKeyValueList** list) const;
    int32_t SDMSaveJobProperties(void* handle, const wchar_t* jobId, SDMKeyValueList* list) const;
    int32_t SDMFreeMemory(void* handle, void** block) const;
    int32_t SDMDllEnd() const;

private:
    using InitializeFunction = decltype(&::SDMInitialize);
    using TerminateFunction = decltype(&::SDMTerminate);
    using GetJobPropertiesFunction = decltype(&::SDMGetJobProperties);
    using SaveJobPropertiesFunction = decltype(&::SDMSaveJobProperties);
    using FreeMemoryFunction = decltype(&::SDMFreeMemory);
    using DllEndFunction = decltype(&::SDMDllEnd);

    SharedLibrary m_library;
    InitializeFunction m_initialize = nullptr;
    TerminateFunction m_terminate = nullptr;
    GetJobPropertiesFunction m_getJobProperties = nullptr;
    SaveJobPropertiesFunction m_saveJobProperties = nullptr;
    FreeMemoryFunction m_freeMemory = nullptr;
    DllEndFunction m_dllEnd = nullptr;
};
