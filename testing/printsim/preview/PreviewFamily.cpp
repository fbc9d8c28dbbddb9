// cpreview's PREVIEW interface. Sessions open with a user of the scenario and get ids counting
// up from 1; the strings the operations answer name what was asked ("preview-<session>-<page>",
// "job-<session>.pdf", "preflight-<text>.bin", "<first>|<second>"), and PREVIEW_getPreview4's
// integer is its page times ten. A session operation on an id that is not open answers -12, a
// request that does not read with the operation's format -10, both as the call's status.
#include "printsim/CommonServices.h"
#include "printsim/Families.h"
#include "printsim/ServiceRegistry.h"

#include "cpreview_fingerprints.h"

#include <memory>
#include <string>

namespace printsim {

namespace {

constexpr int32_t BadParam = -1;
constexpr int32_t ProtocolError = -10;
constexpr int32_t InvalidHandle = -12;

// The test is needed because building a std::string from a null pointer is undefined.
std::string TextOr(const char* text, const char* absent)
{
    return text != nullptr ? text : absent;
}

// Callers pass temporaries, which live until this call returns, so the pointer given to Reply
// stays valid.
int32_t ReplyText(loopback::ServerCall& call, const std::string& text)
{
    call.Reply("%n%08s", 0, text.c_str());
    return 0;
}

// The lambdas capture the shared_ptr by value, so the session store lives as long as the handlers
// that use it.
void ServeSessions(ServiceRegistry& registry, const std::shared_ptr<CredentialSessions>& sessions)
{
    registry.Serve("PREVIEW_openSession", [sessions](loopback::ServerCall& call) {
        char* text = nullptr;
        char* password = nullptr;
        char* user = nullptr;
        // The password travels before the user, whereas Open takes the user first, so the order of
        // these pointers matters.
        if (call.Read("%O%08s%0#8s%0#8s", nullptr, nullptr, &text, &password, &user) != 0)
            return ProtocolError;
        // A negative value is a refusal and is passed on unchanged as the handler's return value,
        // without a reply. Otherwise the id goes out in the reply and the handler returns 0.
        const int32_t id = sessions->Open(user, password);
        if (id < 0)
            return id;
        call.Reply("%n%0n", 0, &id);
        return 0;
    });
    // A close ends the session; a cancel leaves it open.
    for (const bool closes : {true, false}) {
        const char* operation = closes ? "PREVIEW_closeSession" : "PREVIEW_cancel";
        // closes is captured by value because the loop variable is gone by the time the handler
        // runs.
        registry.Serve(operation, [sessions, closes](loopback::ServerCall& call) {
            int32_t id = 0;
            if (call.Read("%n", &id) != 0)
                return ProtocolError;
            // Close both tests and ends the session in one call, so a second close of the same id
            // gets InvalidHandle. IsOpen only tests, which is why a cancelled id can still be
            // used.
            if (!(closes ? sessions->Close(id) : sessions->IsOpen(id)))
                return InvalidHandle;
            call.Reply("%n", 0);
            return 0;
        });
    }
    registry.Serve("PREVIEW_getFileName", [sessions](loopback::ServerCall& call) {
        int32_t id = 0;
        if (call.Read("%O%n", nullptr, nullptr, &id) != 0)
            return ProtocolError;
        if (!sessions->IsOpen(id))
            return InvalidHandle;
        // Session 3 answers "job-3.pdf".
        return ReplyText(call, "job-" + std::to_string(id) + ".pdf");
    });
}

void ServePreviews(ServiceRegistry& registry, const std::shared_ptr<CredentialSessions>& sessions)
{
    registry.Serve("PREVIEW_getPreview", [sessions](loopback::ServerCall& call) {
        int32_t page = 0;
        int32_t id = 0;
        // The page travels before the session id, but the text puts the id first: page 5 in
        // session 2 gives "preview-2-5".
        if (call.Read("%O%n%n", nullptr, nullptr, &page, &id) != 0)
            return ProtocolError;
        if (!sessions->IsOpen(id))
            return InvalidHandle;
        return ReplyText(call, "preview-" + std::to_string(id) + "-" + std::to_string(page));
    });
    registry.Serve("PREVIEW_getPreview2", [sessions](loopback::ServerCall& call) {
        int32_t third = 0;
        int32_t second = 0;
        int32_t first = 0;
        int32_t id = 0;
        // The numbers arrive last one first and are put back in order for the text: 30, 20, 10 and
        // session 1 give "preview-1-10-20-30". Both variables and format are int32 throughout, so
        // a swapped pointer would go unnoticed by the compiler.
        if (call.Read("%O%n%n%n%n", nullptr, nullptr, &third, &second, &first, &id) != 0)
            return ProtocolError;
        if (!sessions->IsOpen(id))
            return InvalidHandle;
        return ReplyText(call, "preview-" + std::to_string(id) + "-" + std::to_string(first) + "-" +
                                   std::to_string(second) + "-" + std::to_string(third));
    });
    registry.Serve("PREVIEW_getPreview3", [sessions](loopback::ServerCall& call) {
        char* text = nullptr;
        int32_t page = 0;
        int32_t id = 0;
        if (call.Read("%O%08s%n%n", nullptr, nullptr, &text, &page, &id) != 0)
            return ProtocolError;
        if (!sessions->IsOpen(id))
            return InvalidHandle;
        // A missing text is shown and not refused: page 2 in session 1 without one gives
        // "preview-1-2-(null)".
        return ReplyText(call, "preview-" + std::to_string(id) + "-" + std::to_string(page) + "-" +
                                   TextOr(text, "(null)"));
    });
    registry.Serve("PREVIEW_getPreview4", [sessions](loopback::ServerCall& call) {
        char* text = nullptr;
        int32_t page = 0;
        int32_t id = 0;
        // This request has two %O items, hence four nulls before the text.
        if (call.Read("%O%O%08s%n%n", nullptr, nullptr, nullptr, nullptr, &text, &page, &id) != 0)
            return ProtocolError;
        if (!sessions->IsOpen(id))
            return InvalidHandle;
        const std::string preview = "preview-" + std::to_string(id) + "-" + std::to_string(page) +
                                    "-" + TextOr(text, "(null)");
        // Page 7 answers 70. The value needs a variable of its own because %0n in the reply takes
        // an address.
        const int32_t value = page * 10;
        call.Reply("%n%0n%08s", 0, &value, preview.c_str());
        return 0;
    });
}

// These operations get no session store and read no session id, so they answer without an open
// session.
void ServePreflight(ServiceRegistry& registry)
{
    registry.Serve("PREVIEW_getPreflightBinFile", [](loopback::ServerCall& call) {
        char* text = nullptr;
        if (call.Read("%O%08s", nullptr, nullptr, &text) != 0)
            return ProtocolError;
        // Here an absent text is refused, where the other operations write "(null)". The return
        // also keeps the null away from the std::string constructor below. An empty text passes
        // and gives "preflight-.bin".
        if (text == nullptr)
            return BadParam;
        return ReplyText(call, "preflight-" + std::string(text) + ".bin");
    });
    registry.Serve("PREVIEW_handlePreflightInfoMismatch", [](loopback::ServerCall& call) {
        char* second = nullptr;
        char* first = nullptr;
        // The second text travels first, and the answer restores the order: a request carrying "b"
        // then "a" gives "a|b".
        if (call.Read("%O%08s%08s", nullptr, nullptr, &second, &first) != 0)
            return ProtocolError;
        return ReplyText(call, TextOr(first, "(null)") + "|" + TextOr(second, "(null)"));
    });
}

} // namespace

void RegisterPreviewFamily(ServiceRegistry& registry)
{
    registry.UseFingerprints(g_cpreview_fingerprints);
    // Both groups must share this one store. With a store each, an id from PREVIEW_openSession
    // would be unknown to the preview operations.
    const auto sessions = std::make_shared<CredentialSessions>(registry.State());
    ServeSessions(registry, sessions);
    ServePreviews(registry, sessions);
    ServePreflight(registry);
    ServeVersionQuery(registry, "PREVIEW_query_api_version", 1, 6);
}

} // namespace printsim
