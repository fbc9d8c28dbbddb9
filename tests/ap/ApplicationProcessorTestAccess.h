#pragma once

#include "gateway/CApplicationProcessor.h"
#include "comm/CComm_Concord.h"
#include "processing/CRequestProcessor.h"

#include <chrono>
#include <vector>

namespace quarn_ap_internal_framework {

// What the tests set and read of a gateway that start-up would otherwise fill.
struct CApplicationProcessorTestAccess
{
    static void SetTmpPath(CApplicationProcessor& processor, const std::wstring& path)
    {
        processor.StoreTmpPath(path);
    }
    static std::size_t ErrorCount(const CApplicationProcessor& processor)
    {
        return processor.m_mapErrors.size();
    }
    // The publishers' types in their order.
    static std::vector<enumSubscription> PublisherTypes(CApplicationProcessor& processor)
    {
        std::lock_guard<std::recursive_mutex> lock(processor.m_mutexSubscribers);
        std::vector<enumSubscription> types;
        for (const auto& publisher : processor.m_vecPublishers)
            types.push_back(publisher->GetSubscriptionType());
        return types;
    }

    // A request name of the test's own. The functors belong to the test and must outlive the
    // requests of that name.
    static void AddRequestName(CApplicationProcessor& processor, const std::wstring& name,
                               StepFunctor transaction, const StepFunctor* checkProgress,
                               const StepFunctor* calcProgress)
    {
        std::lock_guard<std::recursive_mutex> lock(processor.m_mutexRequests);
        CUserRequestFunctors& entry = processor.m_mapRequestFunctors[name];
        entry.m_pTransaction = std::make_unique<StepFunctor>(std::move(transaction));
        entry.m_pCheckProgress = checkProgress;
        entry.m_pCalcProgress = calcProgress;
    }
    static const std::map<CStdStr<wchar_t>, CUserRequestFunctors>&
    RequestNames(const CApplicationProcessor& processor)
    {
        return processor.m_mapRequestFunctors;
    }
    static const StepFunctor* CheckActionProgress(const CApplicationProcessor& processor)
    {
        return processor.m_pCheckActionProgress.get();
    }
    static const StepFunctor* ProgressCalculation(const CApplicationProcessor& processor)
    {
        return processor.m_pProgressCalculation.get();
    }
    static CMgrAPThreads& Threads(CApplicationProcessor& processor)
    {
        return processor.m_threads;
    }
    static CComm_Concord* Comm(const CApplicationProcessor& processor)
    {
        return processor.m_pComm.get();
    }
    static CRequestProcessor* RequestProcessor(const CApplicationProcessor& processor)
    {
        return processor.m_pRequestProcessor.get();
    }
    static const stAppSettings& Settings(const CApplicationProcessor& processor)
    {
        return processor.m_stSettings;
    }
    static const CStdStr<wchar_t>& TmpPath(const CApplicationProcessor& processor)
    {
        return processor.m_strTmpPath;
    }
};

struct CRequestProcessorTestAccess
{
    // What a processor that stops taking work looks like to its users.
    static void MarkDone(CRequestProcessor& processor) { processor.m_bDone = true; }
    // Makes both workers sleep until a wake-up, however long: a test that still ends shows that
    // the event it waits on woke the worker.
    static void SleepOnlyUntilWokenUp(CRequestProcessor& processor)
    {
        const int64_t hour = std::chrono::milliseconds(std::chrono::hours(1)).count();
        processor.m_nLongestSleepMs = hour;
        processor.m_nUpdateCycleMs = hour;
    }
    // Ends the request worker while the processor still takes work: only a waiting caller can
    // move a request on then.
    static void StopRequestWorker(CRequestProcessor& processor)
    {
        processor.m_pRequestThread->RequestStop();
        processor.WakeWorkers();
        processor.m_pRequestThread->Join();
    }
};

struct CComm_ConcordTestAccess
{
    // The ticket a connect would record for the data source.
    static void OpenTicket(CComm_Concord& comm, const std::wstring& dataSource)
    {
        comm.AddTicket(dataSource, "", "", "", "", 0);
    }
    static std::vector<CComm_Concord::Registration> Registrations(const CComm_Concord& comm)
    {
        return comm.m_vRegistrations;
    }
    static bool HasJobLogRegistration(const CComm_Concord& comm)
    {
        return comm.m_pJobLogRegistration != nullptr;
    }
};

} // namespace quarn_ap_internal_framework
