/*
 * Loads the server-data library at run time and forwards six calls to it. Load fills one function
 * pointer per call, and a call whose pointer is null answers kSDMNotInitialised, so callers need
 * no separate check that loading worked.
 */
#include "CSDMDLLWrapper.h"

#include "JPFolders.h"
#include "SDMResultCodes.h"

// The result of Load is not kept: a failed load shows up as kSDMNotInitialised from the calls.
CSDMDLLWrapper::CSDMDLLWrapper()
{
    Load();
}

CSDMDLLWrapper::~CSDMDLLWrapper() = default;

std::string CSDMDLLWrapper::LibraryPath()
{
    return JPFolders::LibraryFolder() + "/lib/propdeck.so";
}

bool CSDMDLLWrapper::Load()
{
    // An open library is not opened again, so a repeated Load only looks the functions up once
    // more. Local symbols keep the library's names from resolving references in libraries loaded
    // later.
    if (!m_library.IsOpen() && !m_library.Open(LibraryPath(), SharedLibrary::Symbols::Local))
        return false;
    // Every lookup runs, so a library missing one function still serves the other five.
    bool found = m_library.LookUp("SDMInitialize", m_initialize);
    // The lookup stands before `&& found` on purpose: the other way round, the first missing
    // function would skip the remaining lookups.
    found = m_library.LookUp("SDMTerminate", m_terminate) && found;
    found = m_library.LookUp("SDMGetJobProperties", m_getJobProperties) && found;
    found = m_library.LookUp("SDMSaveJobProperties", m_saveJobProperties) && found;
    found = m_library.LookUp("SDMFreeMemory", m_freeMemory) && found;
    return m_library.LookUp("SDMDllEnd", m_dllEnd) && found;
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

// Takes the address of the caller's pointer, and the handle of the session the block came from.
int32_t CSDMDLLWrapper::SDMFreeMemory(void* handle, void** block) const
{
    return m_freeMemory != nullptr ? m_freeMemory(handle, block) : kSDMNotInitialised;
}

int32_t CSDMDLLWrapper::SDMDllEnd() const
{
    return m_dllEnd != nullptr ? m_dllEnd() : kSDMNotInitialised;
}
