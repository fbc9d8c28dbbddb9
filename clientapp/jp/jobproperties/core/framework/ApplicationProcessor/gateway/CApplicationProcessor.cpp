/*
 * Builds the gateway's list of server encodings and takes the gateway down in a fixed order:
 * threads first, then request processor, deliveries, publishers, requests, temporary folder and
 * functors.
 */
#include "gateway/CApplicationProcessor.h"

#include "data/CDataMgr.h"
#include "data/CDictionary.h"
#include "processing/CRequestProcessor.h"
#include "events/CSubscriptionProcessing.h"
#include "events/CSubscriptionSpooling.h"
#include "gateway/SingletonHolderMod.h"

namespace quarn_ap_internal_framework {

CApplicationProcessor::CApplicationProcessor()
    : m_setEncodings{"UTF8",      "MacCentralEurope", "MacCyrillic", "MacRoman",
                     "Cp1250",    "Cp1251",           "Cp1252",      "ISO8859_1",
                     "ISO8859_2", "ISO8859_5",        "ISO8859_15",  "SJIS",
                     "Cp932",     "Big5",             "GBK",         "UHC"}
{}

CApplicationProcessor::~CApplicationProcessor()
{
    Cleanup();
    // Destroyed only after Cleanup, when no worker or delivery is left that could still use them.
    SingletonHolderMod<CDictionary>::DestroySingleton();
    SingletonHolderMod<CDataMgr>::DestroySingleton();
    SingletonHolderMod<CSubscriptionProcessing>::DestroySingleton();
    SingletonHolderMod<CSubscriptionSpooling>::DestroySingleton();
}

void CApplicationProcessor::Cleanup()
{
    m_threads.SetExitSingnal();
    // Null when an earlier Cleanup already moved the processor out, so the destructor can run
    // Cleanup again.
    if (m_pRequestProcessor != nullptr)
        m_pRequestProcessor->WakeWorkers(); // a sleeping worker sees the exit at once
    m_threads.WaitForThreadsToExit();
    std::unique_ptr<CRequestProcessor> processor;
    {
        // The lock covers only the move: destroying the processor waits for leases, and a holder
        // needing this mutex would never finish.
        std::lock_guard<std::recursive_mutex> lock(m_mutexRequests);
        processor = std::move(m_pRequestProcessor);
    }
    // Joins the workers, so no publication starts after the wait for deliveries below.
    processor.reset();
    {
        // The wait releases one level of this recursive mutex, so a caller already holding it, or
        // running inside a delivery, would wait forever.
        std::unique_lock<std::recursive_mutex> lock(m_mutexSubscribers);
        // A delivery uses the gateway to its end: nothing may be freed under it.
        m_deliveryEnded.wait(lock, [this] { return m_nDeliveries == 0; });
        for (const std::unique_ptr<CPublisher>& publisher : m_vecPublishers)
            publisher->ExitProc();
        m_vecPublishers.clear();
    }
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexRequests);
        m_mapRequests.clear();
    }
    CleanTmpPaths();
    // Last, because running requests and deliveries may still reach the server-communication
    // object released here.
    ReleaseFunctorPtrs();
}

} // namespace quarn_ap_internal_framework
