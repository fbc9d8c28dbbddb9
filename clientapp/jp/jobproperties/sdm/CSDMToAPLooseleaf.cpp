// The server's Looseleaf master jobs: read into a set's master map, and handed out alone
// through slot 23.
#include "CSDMToAP.h"

#include "SDMDocumentHandOut.h"
#include "SDMResultCodes.h"

#include "gateway/ApResultCodes.h"
#include "gateway/CApplicationProcessor.h"
#include "SDMDataSections.h"
#include "SDMMutex.h"
#include "gateway/SingletonHolderMod.h"

#include <mutex>
#include <new>

using quarn_ap_internal_framework::CApplicationProcessor;
using quarn_ap_internal_framework::SingletonHolderMod;

// Fetches a server's Looseleaf master names and puts them in a given map, or hands them out as a
// document of their own. The fetch fills a local map, and the caller's map is touched only on
// success. The hand-out copies the server name from the current set, loads the masters into a
// temporary set and passes that on, leaving the current set as it was.
int32_t CSDMToAP::UpdateLooseleafMasters(const CStdStr<wchar_t>& server,
                                         LooseleafMasterMap& masters)
{
    try {
        LooseleafMasterMap found;
        const int32_t code =
            SingletonHolderMod<CApplicationProcessor>::GetInstance()->BlockGetLooseleafNames(
                server, found);
        if (code != quarn_ap_internal_framework::kApOk)
            return code;
        // Taken after the server call has returned, so this method adds no lock time while it
        // waits for the server.
        std::lock_guard<std::recursive_mutex> lock(g_GetSetSDMMutex);
        // The old masters end up in found, which is destroyed after the lock is released.
        masters.swap(found);
        return quarn_ap_internal_framework::kApOk;
    } catch (const std::bad_alloc&) {
        // Never a partial list: the map keeps the masters it had.
        return quarn_ap_internal_framework::kApOutOfMemory;
    }
}

int32_t CSDMToAP::SDMUpdateLooseleafMasters(wchar_t** text)
{
    CStdStr<wchar_t> server;
    {
        std::lock_guard<std::recursive_mutex> lock(g_GetSetSDMMutex);
        if (text == nullptr || m_pSDMData == nullptr)
            return kSDMNullParameter;
        // A copy, because the set may be replaced once the lock is released.
        server = m_pSDMData->m_server;
    }
    CSDMData fresh;
    const int32_t code = UpdateLooseleafMasters(server, fresh.m_masters);
    if (code != quarn_ap_internal_framework::kApOk)
        return code;
    return HandOutDocument(fresh, kSDMFullDocument, kSDMAllDevices, text);
}
