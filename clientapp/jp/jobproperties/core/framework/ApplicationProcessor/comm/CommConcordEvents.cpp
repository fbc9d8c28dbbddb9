// Event registration: the streams a connect starts, chosen by the feature flags, and the C
// callbacks through which the RPC libraries hand each event to the data manager.
#include "comm/CComm_Concord.h"

#include "gateway/ApResultCodes.h"
#include "gateway/CApplicationProcessor.h"
#include "data/CDataMgr.h"
#include "events/CLooseleafEventData.h"
#include "comm/HCallbacks.h"
#include "gateway/SingletonHolderMod.h"
#include "gateway/stAppSettings.h"

#include "cquarn.h"

#include <memory>
#include <utility>

namespace quarn_ap_internal_framework {

namespace {

constexpr int32_t MonitorPollSeconds = 10;
constexpr int32_t MonitorPingTimeOutSeconds = 20;

CDataMgr& DataMgr()
{
    return *SingletonHolderMod<CDataMgr>::GetInstance();
}

// The user data of a stream lives with the server ticket whose callback ticket runs it, so the
// stream never outlives it.
template <class Functor>
Functor* KeepWithTicket(CServerTicket& ticket, std::unique_ptr<Functor> data)
{
    // The plain pointer is taken before the move, which empties data. The ticket becomes the
    // owner, and callers use the returned pointer only as user data.
    Functor* kept = data.get();
    ticket.m_vCallbackData.push_back(std::shared_ptr<Functor>(std::move(data)));
    return kept;
}

} // namespace

extern "C" {

// The cast can't be checked at run time: the user data must be the functor type that
// RegisterForServerEvents stores. The other typed callbacks depend on their registrations in the
// same way.
void HCallbackServerEvent(ConcordServerEvent* event, void* userData)
{
    if (event != nullptr && userData != nullptr)
        DataMgr().OnConcordEvent(event, static_cast<UpdateFunctor<ConcordServerEvent>*>(userData));
}

void HCallbackDeviceEvent(ConcordDeviceEvent* event, void* userData)
{
    if (event != nullptr && userData != nullptr)
        DataMgr().OnConcordEvent(event, static_cast<UpdateFunctor<ConcordDeviceEvent>*>(userData));
}

// The library expects a return value from this callback; it is 0 even when the event was skipped.
int32_t HCallbackJobStatusEvent(ConcordJobSummaryEvent* event, void* userData)
{
    if (event != nullptr && userData != nullptr)
        DataMgr().OnConcordEvent(event,
                                 static_cast<UpdateFunctor<ConcordJobSummaryEvent>*>(userData));
    return 0;
}

void HCallbackJobEvent(ConcordJobEvent* event, void* userData)
{
    if (event != nullptr && userData != nullptr)
        DataMgr().OnConcordEvent(event, static_cast<UpdateFunctor<ConcordJobEvent>*>(userData));
}

// The user data is the server ticket passed by RegisterForJobLogEvents, not a functor, so it goes
// on without a cast.
void HCallbackJobLogEvent(ConcordExtendedAccountingEvent* event, void* userData)
{
    if (event != nullptr && userData != nullptr)
        DataMgr().OnConcordEvent(event, userData);
}

void HCallbackAttrEvent(ConcordAttrEvent* event, void* userData)
{
    if (event != nullptr && userData != nullptr)
        DataMgr().OnConcordEvent(event, userData);
}

// This stream carries no user data, so the data source is found from the host name in the event.
// Events without a server or host can't be assigned and are dropped.
void HCallbackScanEvent(ConcordScanEventEx* event)
{
    if (event == nullptr || event->server == nullptr || event->server->host == nullptr)
        return;
    // Made anew for each event and destroyed on return, so it must not be kept beyond the
    // OnConcordEvent call.
    std::unique_ptr<UpdateFunctor<ConcordScanEventEx>> functor;
    if (DataMgr().GetScanUpdatesFunction(CStdStr<wchar_t>(event->server->host), functor) != kApOk)
        return;
    DataMgr().OnConcordEvent(event, functor.get());
}

void HCallbackMonitorServer(void* serverName, int32_t /*result*/)
{
    if (serverName != nullptr)
        DataMgr().OnConcordServerConnectionLost(static_cast<const char*>(serverName));
}

} // extern "C"

// Turns the feature flags into the list of registration methods. The table order is the order in
// which they are stored.
void CComm_Concord::BuildRegistrations()
{
    // Emptying the list first lets this run again after a change of flags without registering a
    // stream twice.
    ReleaseCallbackFunctors();
    // The last entry is inverted: the server monitor is wanted when kAppFlagJobProperties is not
    // set. With only kAppFlagScan set, the list holds RegisterForScanEvent and then
    // RegisterMonitorServer.
    const std::pair<bool, Registration> registrations[] = {
        {(m_nFlags & kAppFlagScan) != 0, &CComm_Concord::RegisterForScanEvent},
        {(m_nFlags & kAppFlagJobEvents) != 0, &CComm_Concord::RegisterForJobEvents},
        {(m_nFlags & kAppFlagJobStatus) != 0, &CComm_Concord::RegisterForJobStatusEvents},
        {(m_nFlags & kAppFlagDeviceEvents) != 0, &CComm_Concord::RegisterForDeviceEvents},
        {(m_nFlags & kAppFlagServerEvents) != 0, &CComm_Concord::RegisterForServerEvents},
        {(m_nFlags & kAppFlagAttrEvents) != 0, &CComm_Concord::RegisterForAttrEvents},
        {(m_nFlags & kAppFlagJobProperties) == 0, &CComm_Concord::RegisterMonitorServer},
    };
    for (const auto& [wanted, registration] : registrations) {
        if (wanted)
            m_vRegistrations.push_back(registration);
    }
    // The job log registration is kept apart from the list, so whoever runs the list must handle
    // this one separately.
    if ((m_nFlags & kAppFlagJobLog) != 0)
        m_pJobLogRegistration = &CComm_Concord::RegisterForJobLogEvents;
}

void CComm_Concord::ReleaseCallbackFunctors()
{
    m_vRegistrations.clear();
    m_pJobLogRegistration = nullptr;
}

// Starts the server event stream in the pattern that the device and job status registrations
// follow: look up the connection, obtain a functor, store it with the server ticket, then start
// the stream on a new callback ticket.
int32_t CComm_Concord::RegisterForServerEvents(const CStdStr<wchar_t>& dataSource)
{
    ConcordServerHandle* handle = GetSrvHandle(dataSource);
    CServerTicket* ticket = GetSrvTicket(dataSource);
    if (handle == nullptr || ticket == nullptr)
        return kApDataSourceNotFound;
    std::unique_ptr<UpdateFunctor<ConcordServerEvent>> functor;
    // Any nonzero code ends the registration before a callback ticket has been created.
    if (const int32_t made = DataMgr().GetUpdateFunction(dataSource, functor))
        return made;
    // Stored before the stream starts, because the first event may arrive as soon as the call is
    // made.
    void* userData = KeepWithTicket(*ticket, std::move(functor));
    return SERVER_getEventsEx(handle, HCallbackServerEvent, userData,
                              ticket->CreateCallbackTicket());
}

int32_t CComm_Concord::RegisterForDeviceEvents(const CStdStr<wchar_t>& dataSource)
{
    ConcordServerHandle* handle = GetSrvHandle(dataSource);
    CServerTicket* ticket = GetSrvTicket(dataSource);
    if (handle == nullptr || ticket == nullptr)
        return kApDataSourceNotFound;
    std::unique_ptr<UpdateFunctor<ConcordDeviceEvent>> functor;
    if (const int32_t made = DataMgr().GetUpdateFunction(dataSource, functor))
        return made;
    void* userData = KeepWithTicket(*ticket, std::move(functor));
    return DEV_getEventsEx(handle, HCallbackDeviceEvent, userData, ticket->CreateCallbackTicket());
}

// Runs on the JOBM session instead of the server handle, so that session must have been opened
// before this registration.
int32_t CComm_Concord::RegisterForJobStatusEvents(const CStdStr<wchar_t>& dataSource)
{
    ConcordSessionHandle* session = GetJOBMSessionHandle(dataSource);
    CServerTicket* ticket = GetSrvTicket(dataSource);
    if (!IsSessionOpen(session) || ticket == nullptr)
        return kApDataSourceNotFound;
    std::unique_ptr<UpdateFunctor<ConcordJobSummaryEvent>> functor;
    if (const int32_t made = DataMgr().CreateDataForJobSummaryEvents(dataSource, functor))
        return made;
    void* userData = KeepWithTicket(*ticket, std::move(functor));
    return SPECIAL_getEventsEx2(session, HCallbackJobStatusEvent, userData,
                                ticket->CreateCallbackTicket());
}

// The functor is requested before the session is checked; if the session is not open, it is freed
// on return and no stream starts.
int32_t CComm_Concord::RegisterForJobEvents(const CStdStr<wchar_t>& dataSource)
{
    std::unique_ptr<UpdateFunctor<ConcordJobEvent>> functor;
    DataMgr().GetJobUpdatesFunction(dataSource, functor);
    ConcordSessionHandle* session = GetJOBMSessionHandle(dataSource);
    CServerTicket* ticket = GetSrvTicket(dataSource);
    if (!IsSessionOpen(session) || ticket == nullptr)
        return kApDataSourceNotFound;
    void* userData = KeepWithTicket(*ticket, std::move(functor));
    return JOBM_getFilteredEvents(session, 1, 1, nullptr, HCallbackJobEvent, userData,
                                  ticket->CreateCallbackTicket());
}

// The library call takes no user data here, which is why HCallbackScanEvent looks up its functor
// for each event.
int32_t CComm_Concord::RegisterForScanEvent(const CStdStr<wchar_t>& dataSource)
{
    ConcordServerHandle* handle = GetSrvHandle(dataSource);
    CServerTicket* ticket = GetSrvTicket(dataSource);
    if (handle == nullptr || ticket == nullptr)
        return kApDataSourceNotFound;
    return SCAN_getEventsEx(handle, HCallbackScanEvent, ticket->CreateCallbackTicket());
}

// The server ticket itself serves as user data, so no functor is stored. The ticket must stay
// alive while the stream runs; DisconnectDataSource releases the callback tickets before it
// removes the server ticket.
int32_t CComm_Concord::RegisterForAttrEvents(const CStdStr<wchar_t>& dataSource)
{
    ConcordServerHandle* handle = GetSrvHandle(dataSource);
    CServerTicket* ticket = GetSrvTicket(dataSource);
    if (handle == nullptr || ticket == nullptr)
        return kApDataSourceNotFound;
    return ATTR_getEventsEx(handle, HCallbackAttrEvent, ticket, ticket->CreateCallbackTicket());
}

// Needs an open ACCT session, and like RegisterForAttrEvents it passes the server ticket as user
// data.
int32_t CComm_Concord::RegisterForJobLogEvents(const CStdStr<wchar_t>& dataSource)
{
    ConcordSessionHandle* session = GetACCTSessionHandle(dataSource);
    CServerTicket* ticket = GetSrvTicket(dataSource);
    if (!IsSessionOpen(session) || ticket == nullptr)
        return kApDataSourceNotFound;
    return ACCT_getEventsWithSelectedAttributes(session, HCallbackJobLogEvent, ticket, nullptr,
                                                ticket->CreateCallbackTicket());
}

int32_t CComm_Concord::RegisterMonitorServer(const CStdStr<wchar_t>& dataSource)
{
    ConcordServerHandle* handle = GetSrvHandle(dataSource);
    CServerTicket* ticket = GetSrvTicket(dataSource);
    if (handle == nullptr || ticket == nullptr)
        return kApDataSourceNotFound;
    // One callback ticket serves both calls below: the monitor runs on it, and the callback is
    // attached to it.
    ConcordNBTicket* callbackTicket = ticket->CreateCallbackTicket();
    const int32_t monitored =
        INIT_monitorServer(handle, MonitorPollSeconds, MonitorPingTimeOutSeconds, callbackTicket);
    const int32_t registered = NB_registerCallback(callbackTicket, ticket, HCallbackMonitorServer);
    // Both calls are made whatever the first returns. If both fail, the code of INIT_monitorServer
    // is the one reported.
    return monitored != kApOk ? monitored : registered;
}

// For callers that bring their own callback. Their user data is not stored with the ticket, so
// they must keep it alive until the stream has been released.
int32_t CComm_Concord::BlockRegisterForServerEvents(const CStdStr<wchar_t>& dataSource,
                                                    ConcordServerEventCallback callback,
                                                    void* userData)
{
    CServerTicket* ticket = GetSrvTicket(dataSource);
    if (ticket == nullptr)
        return kApDataSourceNotFound;
    return SERVER_getEventsEx(GetSrvHandle(dataSource), callback, userData,
                              ticket->CreateCallbackTicket());
}

// Starts a job event stream limited to the attributes of m_pLooseleafEventData, with the caller's
// own callback. As in BlockRegisterForServerEvents, the user data remains the caller's to keep
// alive.
int32_t CComm_Concord::BlockStartLooseleafEvent(const CStdStr<wchar_t>& dataSource,
                                                ConcordJobEventCallback callback, void* userData)
{
    ConcordSessionHandle* session = GetJOBMSessionHandle(dataSource);
    if (!IsSessionOpen(session))
        return kApDataSourceNotFound;
    // Held in a member rather than a local, so the attribute list outlives this call;
    // DisconnectDataSource drops it after releasing the callback tickets. A new call replaces the
    // previous object.
    m_pLooseleafEventData = std::make_unique<CLooseleafEventData>();
    // The object can exist and still be unusable, so its state is checked before its attributes
    // are passed on.
    if (!m_pLooseleafEventData->IsValid())
        return kApOutOfMemory;
    CServerTicket* ticket = GetSrvTicket(dataSource);
    if (ticket == nullptr)
        return kApDataSourceNotFound;
    return JOBM_getFilteredEvents(session, 0, 0, m_pLooseleafEventData->GetAttributes(), callback,
                                  userData, ticket->CreateCallbackTicket());
}

bool CComm_Concord::IsConnected(const CStdStr<wchar_t>& dataSource) const
{
    ConcordServerHandle* handle = GetSrvHandle(dataSource);
    // A known handle is not enough: the library is asked whether the server is ready. The null
    // test comes first, so a source without a handle simply counts as not connected.
    return handle != nullptr && INIT_serverIsReady(handle, nullptr) == kApOk;
}

} // namespace quarn_ap_internal_framework
