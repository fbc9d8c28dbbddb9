// cquarn's nesting (NESTING 1.7), job-template (RQMM 1.0), PostScript-setup (SETUP_PS 1.0) and
// tiling (TILING 1.0) services. What their numbers, texts and records mean is the server's, so
// the simulated server gives them none: it keeps every request payload as it came and the
// fingerprint the call carried (LayoutData::requests and ::fingerprints), and answers each
// operation with the reply payload a test gave it (LayoutData::replies), else with result 0 and
// every output absent. The version queries answer their interface's pair.
#include "printsim/CommonServices.h"
#include "printsim/Families.h"
#include "printsim/ServiceRegistry.h"

#include "cquarn.h"
#include "cquarn_fingerprints.h"

#include <functional>
#include <optional>
#include <string>

namespace printsim {

namespace {

using Answer = std::function<void(loopback::ServerCall& call)>;

// Fits the operations that have no output: the single "%n" takes the 0 as the call's result.
void NothingButTheResult(loopback::ServerCall& call) { call.Reply("%n", 0); }

// For formats with a single output after the result, such as "%n%0r", "%n%08s" or "%n%0l": the 0
// fills "%n" and the null pointer the output.
void AbsentValue(loopback::ServerCall& call, const char* format)
{
    call.Reply(format, 0, nullptr);
}

// The record's own format and offsets follow its pointer even though that is null, because the "{"
// in the format takes all three arguments.
void AbsentRecord(loopback::ServerCall& call, const char* format, const char* recordFormat,
                  const ConcordOffset* offsets)
{
    call.Reply(format, 0, nullptr, recordFormat, offsets);
}

// "%n%0r%0r@8{" and its like: an absent count and an absent array.
void AbsentCountedRecords(loopback::ServerCall& call, const char* format, const char* recordFormat,
                          const ConcordOffset* offsets)
{
    // The arguments must keep the format's order: result 0, two null pointers, then 1 and 0, and
    // the record's tables last.
    call.Reply(format, 0, nullptr, nullptr, 1, 0, recordFormat, offsets);
}

// Keeps the request, then answers with the test's reply or the operation's absent outputs.
void ServeRecorded(ServiceRegistry& registry, const std::string& operation, Answer absent)
{
    // The handler runs long after this function has returned, so it captures the operation's name
    // and the fallback by value; only the state is held by reference and must outlive the handler.
    ServerState& state = registry.State();
    registry.Serve(operation, [&state, operation, absent](loopback::ServerCall& call) {
        const auto scripted = state.With([&](ServerData& data) -> std::optional<std::string> {
            // Both lists grow in the same step, so equal positions belong to the same call:
            // requests[operation][2] came with fingerprints[operation][2]. This happens before a
            // reply is chosen, so scripted and unscripted calls are both recorded.
            data.layout.requests[operation].push_back(call.RequestBytes());
            data.layout.fingerprints[operation].push_back(call.fingerprint);
            // Uses find, not [], which would insert an empty string and make an operation without
            // a reply look scripted.
            const auto reply = data.layout.replies.find(operation);
            if (reply == data.layout.replies.end())
                return std::nullopt;
            // Returns a copy, so the reply sent below does not depend on the map after With has
            // returned.
            return reply->second;
        });
        // Tests whether a reply was given, not whether it has content: an empty scripted string is
        // still sent, as zero bytes, instead of the absent outputs.
        if (scripted)
            call.ReplyRaw(scripted->data(), scripted->size());
        else
            absent(call);
        // This is the call's own status and stays 0 whatever the scripted payload holds; an error
        // a test wants in the result has to be inside that payload.
        return 0;
    });
}

// Groups the operations by the shape of their reply, since that alone decides which fallback each
// one needs. A new operation needs a fallback whose arguments match its reply format item by item.
void ServeNesting(ServiceRegistry& registry)
{
    for (const char* operation :
         {"NESTING_delete_nest", "NESTING_set_nest_type", "NESTING_set_nest_arrangement",
          "NESTING_add_job_to_nest", "NESTING_delete_job_from_nest",
          "NESTING_set_nest_parameters", "NESTING_set_nest_criteria", "NESTING_print_nest",
          "NESTING_start_nest", "NESTING_stop_nest"})
        ServeRecorded(registry, operation, NothingButTheResult);
    ServeRecorded(registry, "NESTING_create_nest",
                  [](loopback::ServerCall& call) { AbsentValue(call, "%n%08s"); });
    for (const char* operation : {"NESTING_get_nest_type", "NESTING_is_nest_running"})
        ServeRecorded(registry, operation,
                      [](loopback::ServerCall& call) { AbsentValue(call, "%n%0r"); });
    ServeRecorded(registry, "NESTING_get_nest_arrangement", [](loopback::ServerCall& call) {
        AbsentCountedRecords(call, "%n%0r%0r@8{", g_CONCORD_NESTED_JOB_INFO_fmt,
                             g_CONCORD_NESTED_JOB_INFO_offsets);
    });
    ServeRecorded(registry, "NESTING_get_nest_criteria", [](loopback::ServerCall& call) {
        AbsentCountedRecords(call, "%n%0r%0r@8{", g_CONCORD_NEST_CRITERIA_STRUCT_fmt,
                             g_CONCORD_NEST_CRITERIA_STRUCT_offsets);
    });
    ServeRecorded(registry, "NESTING_get_nest_parameters", [](loopback::ServerCall& call) {
        AbsentRecord(call, "%n%0{", g_CONCORD_NEST_PROPERTY_STRUCT_fmt,
                     g_CONCORD_NEST_PROPERTY_STRUCT_offsets);
    });
    // Three null pointers here, for "%0r", "%0n" and the array; the array comes last, so its 1, 0u
    // and tables end the list.
    ServeRecorded(registry, "NESTING_do_auto_nest_arrangement", [](loopback::ServerCall& call) {
        call.Reply("%n%0r%0n%0@0*{", 0, nullptr, nullptr, nullptr, 1, 0u,
                   g_CONCORD_NESTED_JOB_INFO_fmt, g_CONCORD_NESTED_JOB_INFO_offsets);
    });
    // The array stands in the middle of this format, so its 1, 0u and tables come before the last
    // null pointer, which belongs to the closing "%0r". Moving that pointer forward would shift
    // every argument after it.
    ServeRecorded(registry, "NESTING_get_nest_jobinfomation", [](loopback::ServerCall& call) {
        call.Reply("%n%0n%0@0*{%0r", 0, nullptr, nullptr, 1, 0u, g_CONCORD_NESTED_JOB_INFO_fmt,
                   g_CONCORD_NESTED_JOB_INFO_offsets, nullptr);
    });
    ServeRecorded(registry, "NESTING_get_nest_image_length_width",
                  [](loopback::ServerCall& call) { call.Reply("%n%0n%0n", 0, nullptr, nullptr); });
    // Registered without ServeRecorded, so this handler does not come from the recording path
    // above; the pair is given major first, 1 and 7 for 1.7.
    ServeVersionQuery(registry, "NESTING_query_api_version", 1, 7);
}

void ServeJobTemplates(ServiceRegistry& registry)
{
    for (const char* operation : {"RQMM_deleteJobTemplate", "RQMM_setJobTemplate"})
        ServeRecorded(registry, operation, NothingButTheResult);
    ServeRecorded(registry, "RQMM_getJobTemplates", [](loopback::ServerCall& call) {
        AbsentCountedRecords(call, "%n%0n%0n@8{", g_JobTemplateInfo_fmt, g_JobTemplateInfo_offsets);
    });
    // Takes its arguments in the order AbsentCountedRecords uses, but the elements are plain "i"
    // items, so no record tables follow the 1 and 0.
    ServeRecorded(registry, "RQMM_getJobTemplateItem", [](loopback::ServerCall& call) {
        call.Reply("%n%0n%0n@8i", 0, nullptr, nullptr, 1, 0);
    });
    ServeRecorded(registry, "RQMM_lastChange",
                  [](loopback::ServerCall& call) { AbsentValue(call, "%n%0l"); });
    ServeVersionQuery(registry, "RQMM_query_api_version", 1, 0);
}

void ServeSetupAndTiling(ServiceRegistry& registry)
{
    for (const char* operation : {"SETUP_PS_set", "TILING_setAttributes"})
        ServeRecorded(registry, operation, NothingButTheResult);
    ServeRecorded(registry, "SETUP_PS_get",
                  [](loopback::ServerCall& call) { AbsentValue(call, "%n%08s"); });
    // Shares AbsentRecord with NESTING_get_nest_parameters although the formats differ ("%08*{"
    // against "%0{"), as both take a pointer and two tables.
    ServeRecorded(registry, "TILING_getAttributes", [](loopback::ServerCall& call) {
        AbsentRecord(call, "%n%08*{", g_TilingAttributes_fmt, g_TilingAttributes_offsets);
    });
    ServeVersionQuery(registry, "SETUP_PS_query_api_version", 1, 0);
    ServeVersionQuery(registry, "TILING_query_api_version", 1, 0);
}

} // namespace

// One fingerprint table covers all four interfaces, so it is set once, ahead of the three groups.
void RegisterLayoutFamily(ServiceRegistry& registry)
{
    registry.UseFingerprints(g_cquarn_fingerprints);
    ServeNesting(registry);
    ServeJobTemplates(registry);
    ServeSetupAndTiling(registry);
}

} // namespace printsim
