// Display texts of server keys from a device's localization session: the blocking lookups of
// the caller's thread and the "ReadDisplayStringFromDataSrc" transaction.
#include "comm/CComm_Concord.h"

#include "gateway/ApResultCodes.h"
#include "comm/CDataActionConcordLocalString.h"
#include "text/CDisplayStringQuery.h"
#include "StrFmt.h"

#include <memory>

namespace quarn_ap_internal_framework {

namespace {

constexpr int32_t UnknownKey = -33;
constexpr int32_t DisplayStringTimeoutSeconds = 6;

// The server's text, released with concord_free when this goes.
struct ServerText
{
    ~ServerText() { concord_free(text); }
    char* text = nullptr;
};

// A missing payload and one of another type both give null. The cast of m_pData itself is
// unchecked, so whoever fills the request must store a CDisplayStringQuery there.
CDisplayStringQuery* QueryOf(CUserRequest& request)
{
    const auto* payload = dynamic_cast<const CDataTransGeneric*>(request.m_pTransData.get());
    return payload != nullptr ? static_cast<CDisplayStringQuery*>(payload->m_pData) : nullptr;
}

// Gives null when the request has no action data or holds that of another kind of call.
CDataActionConcordLocalString* LookupOf(CUserRequest& request)
{
    return dynamic_cast<CDataActionConcordLocalString*>(request.m_pActionData.get());
}

// Starts `call` on the lookup's device session: kApDataSourceNotFound without the session,
// kApNullParameter for an empty key, else the call's code.
template <class Call>
int32_t StartLookup(const CComm_Concord& comm, CUserRequest& request,
                    const CDataActionConcordLocalString& lookup, Call call)
{
    // Set before the checks, so a request that fails on the session or the key has also passed
    // through this state; RunStep then turns the failure code into the error state.
    request.m_nState = kRequestStateCallIssued;
    ConcordSessionHandle* session =
        comm.GetLOCLSessionHandle(lookup.m_nDevice, request.m_strDataSrcName);
    if (session == nullptr)
        return kApDataSourceNotFound;
    if (lookup.m_sKey.empty())
        return kApNullParameter;
    return call(session);
}

} // namespace

// Blocks the calling thread, since no ticket is passed to the library. The lookup uses device
// number 0, and text keeps its old value unless the call succeeds and returns a string.
int32_t CComm_Concord::GetDisplayStringFast(const CStdStr<wchar_t>& dataSource,
                                            const CStdStr<wchar_t>& key, CStdStr<wchar_t>& text)
{
    ConcordSessionHandle* session = GetLOCLSessionHandle(0, dataSource);
    if (session == nullptr)
        return kApDataSourceNotFound;
    const std::string keyBytes = StrFmt::String2string(key, /*keepByteOrderMark=*/true);
    ServerText answer;
    const int32_t result = LOCL_getString(session, keyBytes.c_str(), &answer.text, nullptr);
    if (result == kApOk && answer.text != nullptr)
        text = StrFmt::string2String(answer.text);
    // A successful call without a string also returns kApOk, so callers can't take that code as
    // proof that text was changed.
    return result;
}

int32_t CComm_Concord::GetDisplayStringWithContextFast(const CStdStr<wchar_t>& dataSource,
                                                       const CStdStr<wchar_t>& context,
                                                       const CStdStr<wchar_t>& word,
                                                       CStdStr<wchar_t>& text)
{
    return GetDisplayStringWithContextFastEx(dataSource, 0, context, word, text);
}

// Blocking lookup on the session of the given device, tried first with the context and then
// without it. As in GetDisplayStringFast, text is written only on success.
int32_t CComm_Concord::GetDisplayStringWithContextFastEx(const CStdStr<wchar_t>& dataSource,
                                                         uint32_t number,
                                                         const CStdStr<wchar_t>& context,
                                                         const CStdStr<wchar_t>& word,
                                                         CStdStr<wchar_t>& text)
{
    ConcordSessionHandle* session = GetLOCLSessionHandle(number, dataSource);
    if (session == nullptr)
        return kApDataSourceNotFound;
    const std::string contextBytes = StrFmt::String2string(context, /*keepByteOrderMark=*/false);
    const std::string keyBytes = StrFmt::String2string(word, /*keepByteOrderMark=*/true);
    ServerText answer;
    // An empty context is passed as null rather than as an empty string.
    int32_t result =
        LOCL_getStringWithContext(session, context.empty() ? nullptr : contextBytes.c_str(),
                                  keyBytes.c_str(), &answer.text, nullptr);
    // The key is unknown in this context, so the plain key is tried. For example, if context "A"
    // with word "B" gives -33, the second call asks for "B" with a null context, and its code is
    // the one returned. Other errors are not retried.
    if (result == UnknownKey)
        result =
            LOCL_getStringWithContext(session, nullptr, keyBytes.c_str(), &answer.text, nullptr);
    // The answer is converted with the encoding of this server, so the data source must still be
    // known at this point.
    if (result == kApOk && answer.text != nullptr)
        ConvertConcordKeyToUnicode(answer.text, text, GetServerEncoding(dataSource));
    return result;
}

// Three steps are declared for two functions. Step 0 starts the lookup and step 1 collects it;
// once m_nStep is 2, RunStep finds no function and sets the progress to 100.
int32_t CComm_Concord::ReadDisplayStringFromDataSrcTransaction(CUserRequest& request)
{
    return RunStep(request, 3,
                   {&CComm_Concord::ReadDisplayStringFromDataSrc,
                    &CComm_Concord::ReadDisplayStringFromDataSrcFinalize});
}

// Starts the lookup without waiting for the answer. The server handle is needed only for the
// timeout; the call itself runs on the localization session that StartLookup fetches.
int32_t CComm_Concord::ReadDisplayStringFromDataSrc(CUserRequest& request)
{
    const CDisplayStringQuery* query = QueryOf(request);
    if (query == nullptr)
        return kApNullParameter;
    ConcordServerHandle* handle = GetSrvHandle(request.m_strDataSrcName);
    if (handle == nullptr)
        return kApDataSourceNotFound;
    auto action =
        std::make_unique<CDataActionConcordLocalString>(0, query->m_sContext, query->m_sKey);
    // The timeout belongs to the handle, which other calls share, so the old value is kept in the
    // action for ReadDisplayStringFromDataSrcFinalize to restore. It must be read before the next
    // line replaces it.
    INIT_getTimeout(handle, &action->m_nSavedTimeout, nullptr);
    INIT_setTimeout(handle, DisplayStringTimeoutSeconds, nullptr);
    // The reference is taken before the move, which leaves action null while the object itself
    // stays at the same address.
    CDataActionConcordLocalString& lookup = *action;
    // The request must own the action before the call starts, because the library writes into its
    // ticket and m_pszResult after this method has returned.
    request.m_pActionData = std::move(action);
    const int32_t result = lookup.m_sContext.empty()
                               ? GetLocalizedString(request, lookup)
                               : GetLocalizedStringWithContext(request, lookup);
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

// With a ticket the call returns at once: the code returned here tells only whether it started,
// and the text arrives later in m_pszResult.
int32_t CComm_Concord::GetLocalizedString(CUserRequest& request,
                                          CDataActionConcordLocalString& lookup)
{
    return StartLookup(*this, request, lookup, [&lookup](ConcordSessionHandle* session) {
        return LOCL_getString(session, lookup.Key(), &lookup.m_pszResult, lookup.Ticket());
    });
}

int32_t CComm_Concord::GetLocalizedStringWithContext(CUserRequest& request,
                                                     CDataActionConcordLocalString& lookup)
{
    return StartLookup(*this, request, lookup, [&lookup](ConcordSessionHandle* session) {
        return LOCL_getStringWithContext(session, lookup.Context(), lookup.Key(),
                                         &lookup.m_pszResult, lookup.Ticket());
    });
}

// Collects the finished lookup: restores the timeout, releases the ticket, copies the text to the
// query and drops the action. The query belongs to the request's payload, so the result outlives
// the action.
int32_t CComm_Concord::ReadDisplayStringFromDataSrcFinalize(CUserRequest& request)
{
    // Set ahead of the checks, so that CheckActionProgress reports this step as done instead of
    // polling, even when the step fails.
    request.m_bStepDone = true;
    CDataActionConcordLocalString* lookup = LookupOf(request);
    CDisplayStringQuery* query = QueryOf(request);
    if (lookup == nullptr || query == nullptr)
        return kApRequestDataNull;
    ConcordServerHandle* handle = GetSrvHandle(request.m_strDataSrcName);
    if (handle == nullptr)
        return kApDataSourceNotFound;
    INIT_setTimeout(handle, lookup->m_nSavedTimeout, nullptr);
    // Released before the text is taken, so the library is finished with the result pointer by
    // then.
    ReleaseConcordTicket(lookup->m_pTicket, false);
    // Copied now because the action is released before the return.
    const int32_t result = lookup->m_nActionResult;
    ServerText answer;
    // ServerText now owns the string and frees it on return, also when the call failed and the
    // text is not used.
    answer.text = lookup->TakeResult();
    if (result == kApOk && answer.text != nullptr)
        query->m_sResult = answer.text;
    request.m_nStep = NextStep(request.m_nStep);
    request.ReleaseActionData();
    return result;
}

} // namespace quarn_ap_internal_framework
