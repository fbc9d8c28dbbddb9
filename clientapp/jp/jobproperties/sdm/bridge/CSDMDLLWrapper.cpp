#include "CSDMDLLWrapper.h"

#include "JPFolders.h"
#include "SDMResultCodes.h"

#include <dlfcn.h>

CSDMDLLWrapper::CSDMDLLWrapper()
{
    Load();
}

CSDMDLLWrapper::~CSDMDLLWrapper() = default;

void CSDMDLLWrapper::DlClose::operator()(void* library) const
{
    dlclose(library);
}

std::string CSDMDLLWrapper::LibraryPath()
{
    return JPFolders::LibraryFolder() + "/lib/propdeck.so";
}

template <typename Function>
bool CSDMDLLWrapper::Resolve(const char* name, Function& function) const
{
    function = reinterpret_cast<Function>(dlsym(m_library.get(), name));
    return function != nullptr;
}

bool CSDMDLLWrapper::Load()
{
    if (m_library == nullptr)
        m_library.reset(dlopen(LibraryPath().c_str(), RTLD_NOW | RTLD_LOCAL));
    if (m_library == nullptr)
        return false;
    // Every lookup runs, so a library missing one function still serves the other five.
    bool found = Resolve("SDMInitialize", m_initialize);
    found = Resolve("SDMTerminate", m_terminate) && found;
    found = Resolve("SDMGetJobProperties", m_getJobProperties) && found;
    found = Resolve("SDMSaveJobProperties", m_saveJobProperties) && found;
    found = Resolve("SDMFreeMemory", m_freeMemory) && found;
    return Resolve("SDMDllEnd", m_dllEnd) && found;
}

int32_t CSDMDLLWrapper::SDMInitialize(SDMSettings* settings, SDMFuncList* table,
                                      SDMNBTicket* ticket, void** handle) const
{
    return m_initialize != nullptr ? m_initialize(settings, table, ticket, handle)
                                   : kSDMNotInitialised;
}

int32_t CSDMDLLWrapper::SDMTerminate(void* handle) const
{
    return m_terminate != nullptr ? m_terminate(handle) : kSDMNotInitialised;
}

int32_t CSDMDLLWrapper::SDMGetJobProperties(void* handle, const char* jobId,
                                            SDMKeyValueList** list) const
{
    return m_getJobProperties != nullptr ? m_getJobProperties(handle, jobId, list)
                                         : kSDMNotInitialised;
}

int32_t CSDMDLLWrapper::SDMSaveJobProperties(void* handle, const wchar_t* jobId,
                                             SDMKeyValueList* list) const
{
    return m_saveJobProperties != nullptr ? m_saveJobProperties(handle, jobId, list)
                                          : kSDMNotInitialised;
}

int32_t CSDMDLLWrapper::SDMFreeMemory(void* handle, void** block) const
{
    return m_freeMemory != nullptr ? m_freeMemory(handle, block) : kSDMNotInitialised;
}

int32_t CSDMDLLWrapper::SDMDllEnd() const
{
    return m_dllEnd != nullptr ? m_dllEnd() : kSDMNotInitialised;
}
