#pragma once

#include "CComm.h"
#include "CUserRequest.h"

#include <cstdint>
#include <map>
#include <mutex>

namespace quarn_ap_internal_framework {

// The server-communication object of the application processor: one server ticket per data
// source (last error, locale, server encoding), the progress steps every request shares, and one
// transaction member per request name (RequestNames.def). No transaction reaches a server: each
// answers kApNotImplemented and marks its request failed. Nothing here opens a ticket, so every
// data source answers as one without a ticket.
//
// Threads: the transaction and progress steps run on the request thread; the ticket operations
// may be called from any thread (m_mutexTickets).
class CComm_Concord : public CComm
{
public:
    // Stores the feature flags (stAppSettings' kAppFlag... bits).
    void Initialize(uint64_t flags);
    uint64_t GetFlags() const { return m_nFlags; }

    // The data source's locale, "en" without a ticket; its server encoding, "MacRoman" without.
    CStdStr<wchar_t> GetLocale(const CStdStr<wchar_t>& dataSource) const;
    CStdStr<wchar_t> GetServerEncoding(const CStdStr<wchar_t>& dataSource) const;
    // Store on the ticket; nothing happens without one.
    void SetLocale(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& locale);
    void SetServerEncoding(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& encoding);
    // SetLastError: 0, or kApDataSourceNotFound without a ticket. GetLastError: the stored code,
    // kApDataSourceNotFound without a ticket.
    int32_t SetLastError(const CStdStr<wchar_t>& dataSource, int32_t code);
    int32_t GetLastError(const CStdStr<wchar_t>& dataSource) const;

    int32_t GetDisplayStringFast(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& key,
                                 CStdStr<wchar_t>& text) override;
    int32_t GetDisplayStringWithContextFast(const CStdStr<wchar_t>& dataSource,
                                            const CStdStr<wchar_t>& context,
                                            const CStdStr<wchar_t>& word,
                                            CStdStr<wchar_t>& text) override;
    int32_t GetDisplayStringWithContextFastEx(const CStdStr<wchar_t>& dataSource, uint32_t number,
                                              const CStdStr<wchar_t>& context,
                                              const CStdStr<wchar_t>& word,
                                              CStdStr<wchar_t>& text) override;

    // The progress check every request shares: a step marked done gets step progress 100 (0);
    // without action data kApRequestDataNull; a cancelled request loses its action data, has its
    // cancel functor called and answers kApRequestCanceled; otherwise 0 with the step progress
    // as the step left it.
    int32_t CheckActionProgress(CUserRequest& request);
    // Overall progress (step progress + 100 * step) / step count, at most 99; 0.
    int32_t TransactionProgressCalculation(CUserRequest& request);
    // Marks the request failed; kApStepOutOfOrder.
    int32_t TransactionStepError(CUserRequest& request);

#define AP_REQUEST_NAME(constant, text, transaction) int32_t transaction(CUserRequest& request);
#include "RequestNames.def"
#undef AP_REQUEST_NAME

private:
    friend struct CComm_ConcordTestAccess;

    struct Ticket
    {
        int32_t lastError = 0;
        CStdStr<wchar_t> locale = L"en";
        CStdStr<wchar_t> serverEncoding = L"MacRoman";
    };

    int32_t NotImplemented(CUserRequest& request);

    uint64_t m_nFlags = 0;
    std::map<CStdStr<wchar_t>, Ticket> m_mapTickets;  // by data source, guarded by m_mutexTickets
    mutable std::mutex m_mutexTickets;
};

} // namespace quarn_ap_internal_framework
