/*
 * Keeps each data source's ticket fields behind one lock and supplies the progress, failure and
 * transaction functions that work on a user request. Ticket operations search the map and never
 * add to it, so an unknown data source gets a default or kApDataSourceNotFound. The request
 * functions take no lock and touch no member of this object; their whole effect is on the request
 * passed in and in the code they return. CheckActionProgress has to come before
 * TransactionProgressCalculation, which reads the step progress that the check may just have
 * raised to 100.
 */
#include "CComm_Concord.h"

#include "ApResultCodes.h"

#include <algorithm>

namespace quarn_ap_internal_framework {

namespace {

// Only a transaction's last step sets the overall progress to 100.
constexpr int32_t MaxRunningProgress = 99;

} // namespace

void CComm_Concord::Initialize(uint64_t flags)
{
    // Written without a lock, so set the flags before other threads read them.
    m_nFlags = flags;
}

CStdStr<wchar_t> CComm_Concord::GetLocale(const CStdStr<wchar_t>& dataSource) const
{
    std::lock_guard<std::mutex> lock(m_mutexTickets);
    const auto ticket = m_mapTickets.find(dataSource);
    // The string is copied into the return value while the lock is still held, so a concurrent
    // SetLocale cannot change it halfway through the copy.
    return ticket != m_mapTickets.end() ? ticket->second.locale : CStdStr<wchar_t>(L"en");
}

CStdStr<wchar_t> CComm_Concord::GetServerEncoding(const CStdStr<wchar_t>& dataSource) const
{
    std::lock_guard<std::mutex> lock(m_mutexTickets);
    const auto ticket = m_mapTickets.find(dataSource);
    return ticket != m_mapTickets.end() ? ticket->second.serverEncoding
                                        : CStdStr<wchar_t>(L"MacRoman");
}

void CComm_Concord::SetLocale(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& locale)
{
    std::lock_guard<std::mutex> lock(m_mutexTickets);
    // Uses find rather than operator[], which would create a ticket here and make GetLastError
    // answer 0 for a data source that has none.
    const auto ticket = m_mapTickets.find(dataSource);
    if (ticket != m_mapTickets.end())
        ticket->second.locale = locale;
}

void CComm_Concord::SetServerEncoding(const CStdStr<wchar_t>& dataSource,
                                      const CStdStr<wchar_t>& encoding)
{
    std::lock_guard<std::mutex> lock(m_mutexTickets);
    const auto ticket = m_mapTickets.find(dataSource);
    if (ticket != m_mapTickets.end())
        ticket->second.serverEncoding = encoding;
}

int32_t CComm_Concord::SetLastError(const CStdStr<wchar_t>& dataSource, int32_t code)
{
    std::lock_guard<std::mutex> lock(m_mutexTickets);
    const auto ticket = m_mapTickets.find(dataSource);
    if (ticket == m_mapTickets.end())
        return kApDataSourceNotFound;
    ticket->second.lastError = code;
    return kApOk;
}

int32_t CComm_Concord::GetLastError(const CStdStr<wchar_t>& dataSource) const
{
    std::lock_guard<std::mutex> lock(m_mutexTickets);
    const auto ticket = m_mapTickets.find(dataSource);
    return ticket != m_mapTickets.end() ? ticket->second.lastError : kApDataSourceNotFound;
}

int32_t CComm_Concord::GetDisplayStringFast(const CStdStr<wchar_t>& /*dataSource*/,
                                            const CStdStr<wchar_t>& /*key*/,
                                            CStdStr<wchar_t>& /*text*/)
{
    // No lookup takes place; text keeps whatever the caller had in it, so test the result before
    // using it.
    return kApDataSourceNotFound;
}

int32_t CComm_Concord::GetDisplayStringWithContextFast(const CStdStr<wchar_t>& dataSource,
                                                       const CStdStr<wchar_t>& context,
                                                       const CStdStr<wchar_t>& word,
                                                       CStdStr<wchar_t>& text)
{
    return GetDisplayStringWithContextFastEx(dataSource, 0, context, word, text);
}

int32_t CComm_Concord::GetDisplayStringWithContextFastEx(const CStdStr<wchar_t>& /*dataSource*/,
                                                         uint32_t /*number*/,
                                                         const CStdStr<wchar_t>& /*context*/,
                                                         const CStdStr<wchar_t>& /*word*/,
                                                         CStdStr<wchar_t>& /*text*/)
{
    return kApDataSourceNotFound;
}

int32_t CComm_Concord::CheckActionProgress(CUserRequest& request)
{
    // The done flag is tested first, so a finished step passes even if a cancel has just arrived;
    // the cancel is seen at the next check. Clearing the flag keeps the following step from
    // counting as done before it has run.
    if (request.m_bStepDone) {
        request.m_nStepProgress = 100;
        request.m_bStepDone = false;
        return kApOk;
    }
    if (request.m_pActionData == nullptr)
        return kApRequestDataNull;
    if (request.m_nState == kRequestStateCancel) {
        // The action data goes before the cancel functor is called, so the functor must not expect
        // to find it on the request.
        request.ReleaseActionData();
        if (request.m_pCancel != nullptr)
            (*request.m_pCancel)(request);
        return kApRequestCanceled;
    }
    return kApOk;
}

int32_t CComm_Concord::TransactionProgressCalculation(CUserRequest& request)
{
    // With 8 steps, step 2 at step progress 50 gives (50 + 200) / 8 = 31, rounded down. Step 7 at
    // 100 gives 800 / 8 = 100, which is cut to 99, because the request queue drops a request once
    // its progress reaches 100. The step count must not be zero.
    const int32_t progress =
        (request.m_nStepProgress + 100 * request.m_nStep) / request.m_nStepCount;
    request.m_nProgress = std::min(progress, MaxRunningProgress);
    return kApOk;
}

int32_t CComm_Concord::TransactionStepError(CUserRequest& request)
{
    request.m_nState = kRequestStateError;
    return kApStepOutOfOrder;
}

int32_t CComm_Concord::NotImplemented(CUserRequest& request)
{
    // The error state stops the queue from running any more of the request's functors, and the
    // returned code makes it drop the request.
    request.m_nState = kRequestStateError;
    return kApNotImplemented;
}

// Expands the name list into one body per transaction. The header expands the same list into the
// declarations, so a name added there gets both.
#define AP_REQUEST_NAME(constant, text, transaction)                                               \
    int32_t CComm_Concord::transaction(CUserRequest& request) { return NotImplemented(request); }
#include "RequestNames.def"
#undef AP_REQUEST_NAME

} // namespace quarn_ap_internal_framework
