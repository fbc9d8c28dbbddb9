// The exported job-properties functions (API 1.1). Each is a thin shell: it resolves the host's
// handle or id through the control data, calls one operation and turns the outcome into the
// function's result. No exception leaves them.
#include "JPCtrlData.h"
#include "JPModuleStart.h"
#include "JPRuntimeTypes.h"
#include "JPServer.h"
#include "JPUISession.h"

#include "ExportGuard.h"
#include "SDMHeap.h"
#include "propdeck.h"

#include <climits>
#include <cstdint>
#include <utility>

namespace {

// Runs an export's body; a failure inside the module (memory ran out, the toolkit threw) gives
// `failed`, which is "refused" unless the export answers a truth value.
template <typename Body> uint32_t Guarded(Body&& body, uint32_t failed = kJPResultRefused) noexcept
{
    return CallGuarded(failed, std::forward<Body>(body));
}

JPCtrlData& Control()
{
    // GetGlobalData gives the address of a static object, so the dereference needs no null test.
    return *GetGlobalData();
}

// A server handle is a slot index carried in a pointer; anything else names no server.
int32_t SlotOf(void* handle)
{
    const auto value = reinterpret_cast<intptr_t>(handle);
    // The range test comes before the cast: on a 64-bit host 0x100000000 would otherwise be cut to
    // 0 and name slot 0, while here it gives -1. A handle of 3 gives slot 3.
    return value >= INT32_MIN && value <= INT32_MAX ? static_cast<int32_t>(value) : -1;
}

void* HandleOf(int32_t slot)
{
    // Widened through intptr_t to keep the sign, so that -1 comes back from SlotOf as -1.
    return reinterpret_cast<void*>(static_cast<intptr_t>(slot));
}

uint32_t Result(bool done)
{
    return done ? kJPResultOk : kJPResultRefused;
}

// Creates a UI session, lets `prepare` adjust it, then begins it; -1 when none can be made.
template <typename Prepare>
int32_t BeginUISession(void* handle, const JPUIInfo* info, JPUIScope scope, Prepare&& prepare)
{
    const int32_t id = Control().CreateUISession(SlotOf(handle), scope);
    if (id == kJPNoSession)
        return kJPNoSession;
    // `prepare` runs after the session exists and before it begins, so a UI type set here is
    // already in place when BeginUISession runs. The id was created just above, which is why the
    // session is dereferenced without a test.
    prepare(*Control().GetUISession(id));
    Control().BeginUISession(id, info);
    return id;
}

int32_t BeginUISession(void* handle, const JPUIInfo* info, JPUIScope scope)
{
    return BeginUISession(handle, info, scope, [](JPUISession&) {});
}

uint32_t OpenWindow(int32_t id, const JPUIInfo* info, void* hostWindow,
                    JPRETURN_CODE* returnCode)
{
    // BeginUISession's failure arrives here as the id, so the callers can pass its result straight
    // on without testing it. OpenUI is not reached then.
    if (id == kJPNoSession)
        return kJPResultRefused;
    Control().OpenUI(id, info, hostWindow, returnCode, nullptr);
    // What OpenUI makes of the request does not change this result; only an exception turns it
    // into a refusal, in Guarded.
    return kJPResultOk;
}

} // namespace

extern "C" {

uint32_t JP1_1BeginSession(SDMFuncList* list, void** handle)
{
    // Set before the guarded body, so a start that fails leaves the host a handle that SlotOf maps
    // to -1 and not an uninitialised pointer.
    if (handle != nullptr)
        *handle = HandleOf(-1);
    return Guarded([&] {
        InitDLL(nullptr);
        const int32_t slot = Control().AddServer(list);
        // The slot is already taken when GetServerData runs. If that throws, the host never learns
        // the handle and could not end the session, so the slot is given back here. The rethrow
        // lets Guarded turn the failure into kJPResultRefused.
        try {
            Control().GetServerData(slot);
        } catch (...) {
            Control().DeleteServer(slot);
            throw;
        }
        // Written last, so the host sees a real handle only for a server whose data was obtained.
        if (handle != nullptr)
            *handle = HandleOf(slot);
        return kJPResultOk;
    });
}

uint32_t JP1_1IsServerReady(void* handle)
{
    return Guarded([&] { return Control().IsServerReady(SlotOf(handle)) ? 1u : 0u; });
}

uint32_t JP1_1EndSession(void* handle)
{
    return Guarded([&] {
        Control().DeleteServer(SlotOf(handle));
        return kJPResultOk;
    });
}

uint32_t JP1_1BeginUISession(void* handle, const JPUIInfo* info, JPUIScope scope, int32_t* id)
{
    // The host reads kJPNoSession after a refusal or an exception, since the real id is stored
    // only once BeginUISession has returned.
    if (id != nullptr)
        *id = kJPNoSession;
    return Guarded([&] {
        // The host may delete the session unused: its model is prepared when first used.
        const int32_t created = Control().CreateUISession(SlotOf(handle), scope);
        if (created != kJPNoSession)
            Control().BeginUISession(created, info, /*prepareModel=*/false);
        if (id != nullptr)
            *id = created;
        return Result(created != kJPNoSession);
    });
}

uint32_t JP1_1EndUISession(void* handle)
{
    return Guarded([&] {
        // Takes the server's handle, unlike JP1_1DeleteUISession, which takes the id of one
        // session.
        Control().EndUISession(SlotOf(handle));
        return kJPResultOk;
    });
}

uint32_t JP1_1DeleteUISession(int32_t id)
{
    return Guarded([&] {
        Control().DeleteUISession(id);
        return kJPResultOk;
    });
}

uint32_t JP1_1OpenUI(void* handle, const JPUIInfo* info, JPUIScope scope, void* hostWindow,
                     JPRETURN_CODE* returnCode)
{
    return Guarded([&] {
        // The inner call creates and begins the session, and OpenWindow then opens it or refuses
        // when the id is kJPNoSession.
        return OpenWindow(BeginUISession(handle, info, scope), info, hostWindow, returnCode);
    });
}

uint32_t JP1_1OpenMixedMediaUI(void* handle, const JPUIInfo* info, JPUIScope scope, bool flag,
                               void* hostWindow, JPRETURN_CODE* returnCode)
{
    return Guarded([&] {
        // A true flag selects mixed media and false selects impose. The type goes in through
        // `prepare`, that is, before the session begins.
        const JP_UI_TYPE type = flag ? JPUITypeMixedMedia : JPUITypeImpose;
        const int32_t id = BeginUISession(handle, info, scope,
                                          [type](JPUISession& session) { session.SetUIType(type); });
        return OpenWindow(id, info, hostWindow, returnCode);
    });
}

uint32_t JP1_1OpenTintwellUI(void* handle, const JPUIInfo* info, JPUIScope scope,
                             void* hostWindow, JPRETURN_CODE* returnCode)
{
    // Adds nothing to JP1_1OpenUI, whose guard also covers this call.
    return JP1_1OpenUI(handle, info, scope, hostWindow, returnCode);
}

uint32_t JP1_1CreateSummaryUI(void* handle, void* parent, const JPUIInfo* info, JPUIScope scope,
                              const SDMKeyValueList* list, void** panel)
{
    // Cleared first, so the host finds null after any failure, an exception included.
    if (panel != nullptr)
        *panel = nullptr;
    return Guarded([&] {
        void* created = Control().CreateSummaryUI(SlotOf(handle), parent, info, scope, list);
        if (panel != nullptr)
            *panel = created;
        return Result(created != nullptr);
    });
}

uint32_t JP1_1UpdateSummaryUI(void* handle, void* panel, const SDMKeyValueList* list)
{
    return Guarded([&] { return Result(Control().UpdateSummaryUI(SlotOf(handle), panel, list)); });
}

uint32_t JP1_1DeleteSummaryUI(void* panel)
{
    return Guarded([&] { return Result(Control().DeleteSummaryUI(panel)); });
}

uint32_t JP1_1SetJobKeyValues(void* handle, const SDMKeyValueList* job)
{
    return Guarded([&] {
        // An unknown handle stores nothing and still answers kJPResultOk. The job takes its id
        // from GetNewUISessionID, but no UI session is created for it.
        if (JPServer* server = Control().GetServer(SlotOf(handle)))
            server->AddJob(Control().GetNewUISessionID(), job, nullptr);
        return kJPResultOk;
    });
}

uint32_t JP1_1GetJobCount(void* handle, int32_t* count)
{
    return Guarded([&] {
        const JPServer* server = Control().GetServer(SlotOf(handle));
        // For an unknown handle the count is left as it was and the result is still kJPResultOk,
        // so a host that must tell the difference sets the count beforehand.
        if (server != nullptr && count != nullptr)
            *count = server->GetJobCount();
        return kJPResultOk;
    });
}

uint32_t JP1_1GetJobKeyValues(void* handle, int32_t job, wchar_t** id,
                              SDMKeyValueList** settings)
{
    return Guarded([&] {
        // As with the job count, an unknown handle leaves `id` and `settings` unwritten under a
        // result of kJPResultOk.
        if (const JPServer* server = Control().GetServer(SlotOf(handle)))
            server->JPGetJobKeyValues(job, id, settings);
        return kJPResultOk;
    });
}

uint32_t JP1_1GetJobLockedKeys(void* handle, SDMKeyValueList** keys)
{
    return Guarded([&] {
        // Passes the same 0 as JP1_1SetJobLockedKeys does, so the two must be changed together.
        if (const JPServer* server = Control().GetServer(SlotOf(handle)))
            server->JPGetLockedKeys(0, keys);
        return kJPResultOk;
    });
}

uint32_t JP1_1SetJobLockedKeys(void* handle, const SDMKeyValueList* keys)
{
    return Guarded([&] {
        if (JPServer* server = Control().GetServer(SlotOf(handle)))
            server->JPSetLockedKeys(keys, 0);
        return kJPResultOk;
    });
}

uint32_t JP1_1GetWatermarks(void* handle, SDMKeyValueList** watermarks)
{
    return Guarded([&] {
        if (const JPServer* server = Control().GetServer(SlotOf(handle)))
            server->JPGetWatermarks(watermarks);
        return kJPResultOk;
    });
}

uint32_t JP1_1SetWatermarks(void* handle, const SDMKeyValueList* watermarks)
{
    return Guarded([&] {
        if (JPServer* server = Control().GetServer(SlotOf(handle)))
            server->JPSetWatermarks(watermarks);
        return kJPResultOk;
    });
}

uint32_t JP1_1Free(void** block)
{
    // Clearing the host's pointer means that a second call hands SDMFree null and not the freed
    // block.
    if (block != nullptr) {
        SDMFree(*block);
        *block = nullptr;
    }
    return kJPResultOk;
}

uint32_t JP1_1DllEnd(void)
{
    return Guarded([] {
        CleanDLL();
        return kJPResultOk;
    });
}

uint32_t IsKeyValueConstrained(void* handle, void* hostWindow, JPUIScope scope,
                               const SDMKeyValue* pair, int32_t job, bool showWindow)
{
    // Tested before the body, which dereferences the pair; a missing pair counts as not
    // constrained.
    if (pair == nullptr)
        return 0;
    return Guarded([&] {
        // The answer is a truth value, so the guard's failure value is 0: an exception reads as
        // "not constrained" and cannot be mistaken for a yes.
        const bool answer =
            Control().HandleConstraints(SlotOf(handle), hostWindow, scope, *pair, job, showWindow);
        return answer ? 1u : 0u;
    }, /*failed=*/0);
}

} // extern "C"
