// cquarn's NESTING client against the simulated print server: absent strings and arrays,
// records passed by value, the order of the mixed requests and the jobs that come back through
// the caller's array of record pointers.
#include "Gate.h"
#include "LayoutExchange.h"
#include "TicketResult.h"
#include "support/ResultCodes.h"

#include <atomic>
#include <functional>

namespace {

// Shared between the test that sets it and the ticket's thread that reads it, hence atomic. Null,
// its normal state, lets the call below pass straight through. The gate it points to is a local of
// the test, so the test has to clear the pointer before that local goes away.
std::atomic<Gate*> g_addJobGate{nullptr};

} // namespace

// Holds the call on the ticket's thread until the test has changed its record.
extern "C" __attribute__((visibility("default"))) ConcordResult
NEW_BRIDGE_NESTING_add_job_to_nest(ConcordServerHandle* handle, const char* nest,
                                   CONCORD_NESTED_JOB_INFO job, ConcordNBTicket* ticket)
{
    // Loaded once into a local, so the null check and the wait use the same pointer even when the
    // test clears the global in between.
    if (Gate* gate = g_addJobGate.load(); gate != nullptr)
        gate->Wait();
    // The job came in by value, so whatever the caller does to its own record during the wait
    // cannot reach this copy. The blocking function then sends the request as usual, which is why
    // the test can read it back from the server.
    return trpc_retry_trpc_blocking_NESTING_add_job_to_nest(handle, nest, job, ticket);
}

namespace {

// Builds a job whose numbers follow from two arguments, so a test can tell which record and which
// field it is looking at. Job("job", 2, 300) gives kind 2, firstNumber 300, secondNumber 301 and
// value11 102.
CONCORD_NESTED_JOB_INFO Job(const char* text, int16_t kind, int32_t number)
{
    CONCORD_NESTED_JOB_INFO job{};
    // The record only borrows the text, usually a literal, so a record made here must not have its
    // text freed unless a reply has replaced it.
    job.text = const_cast<char*>(text);
    job.kind = kind;
    job.firstNumber = number;
    job.secondNumber = number + 1;
    job.value11 = static_cast<int16_t>(kind + 100);
    return job;
}

// The numbered fields hold the number in their own name, so a value that lands in the wrong field
// shows at once when a request is read back. Everything not set here stays zero.
CONCORD_NEST_PROPERTY_STRUCT Parameters()
{
    CONCORD_NEST_PROPERTY_STRUCT parameters{};
    parameters.value1 = 1;
    parameters.value2 = 2;
    parameters.value17 = 17;
    parameters.text = const_cast<char*>("parameters");
    parameters.value28 = 28;
    return parameters;
}

// LayoutExchange brings the connection, its handle and the simulated server, along with the
// helpers that script an answer and fetch the last request sent.
class Nesting : public testing::Test, protected LayoutExchange
{
protected:
    // A fatal failure in SetUp keeps googletest from running the test body, so no test works on a
    // handle that never connected.
    void SetUp() override { ASSERT_EQ(connection.result, 0); }
};

TEST_F(Nesting, VersionsAreOneSevenAndAFailedQueryLeavesTheCallersValues)
{
    int32_t major = 0;
    int32_t minor = 0;
    NESTING_client_api_version(&major, &minor, nullptr);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 7);

    // Cleared so that the 1 and 7 checked next can only come from the query and not from the
    // client's own answer above.
    major = minor = 0;
    NESTING_query_api_version(handle, &major, &minor, nullptr);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 7);

    // A non-zero state makes the next query fail. The outputs start at -1, a value that neither
    // version number has, so an untouched output can be told from one set to zero.
    Extension()->state = 3333;
    major = minor = -1;
    NESTING_query_api_version(handle, &major, &minor, nullptr);
    Extension()->state = 0;
    EXPECT_EQ(major, -1);
    EXPECT_EQ(minor, -1);
    // Two queries were made but only one was counted, so the failed one never got to the server.
    EXPECT_EQ(Calls("NESTING_query_api_version"), 1);
}

TEST_F(Nesting, NullStringsAndArraysTravelAbsentAndStillReachTheServer)
{
    EXPECT_EQ(NESTING_delete_nest(handle, nullptr, nullptr), 0);
    SentRequest deleted(LastSent("NESTING_delete_nest"));
    // Starts as a non-null pointer, so finding null afterwards proves that the read stored it.
    char* nest = const_cast<char*>("unread");
    ASSERT_EQ(deleted.Read("%08s", &nest), 0);
    EXPECT_EQ(nest, nullptr);

    // The two operations take the same shape of arguments but different records, so each case
    // brings the format and offsets that its own array is read back with.
    struct Case
    {
        const char* operation;
        std::function<ConcordResult()> call;
        const char* recordFormat;
        const ConcordOffset* offsets;
    };
    const Case cases[] = {
        {"NESTING_set_nest_arrangement",
         [this] { return NESTING_set_nest_arrangement(handle, "nest", nullptr, 0, nullptr); },
         g_CONCORD_NESTED_JOB_INFO_fmt, g_CONCORD_NESTED_JOB_INFO_offsets},
        {"NESTING_set_nest_criteria",
         [this] { return NESTING_set_nest_criteria(handle, nullptr, nullptr, 0, nullptr); },
         g_CONCORD_NEST_CRITERIA_STRUCT_fmt, g_CONCORD_NEST_CRITERIA_STRUCT_offsets},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        ASSERT_EQ(c.call(), 0);
        SentRequest sent(LastSent(c.operation));
        int16_t* count = nullptr;
        // Array and arrayCount begin with values that an absent array cannot produce, for the same
        // reason as the name above. The items are read as count, array, name, which is the call's
        // parameter order reversed.
        void* array = &nest;
        int16_t arrayCount = -1;
        ASSERT_EQ(sent.Read("%8r%0r@8{%08s", &count, &array, 1, &arrayCount, c.recordFormat,
                            c.offsets, &nest),
                  0);
        // The count is read as a pointer into the payload, so it has to be checked before it is
        // dereferenced.
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(*count, 0) << "the count travels though the array is absent";
        EXPECT_EQ(array, nullptr);
    }
}

TEST_F(Nesting, ReplyArraysArriveAllocatedOrAbsent)
{
    const int16_t none = 0;
    Answer("NESTING_get_nest_arrangement", "%n%0r%0r@8{", 0, &none, nullptr, 1, 0,
           g_CONCORD_NESTED_JOB_INFO_fmt, g_CONCORD_NESTED_JOB_INFO_offsets);
    CONCORD_NESTED_JOB_INFO marker{};
    // The caller's pointer and count start out as a real record and 9. The null and 0 checked
    // below therefore show that the reply overwrote both, and did not merely leave them alone.
    CONCORD_NESTED_JOB_INFO* jobs = &marker;
    int16_t jobCount = 9;
    EXPECT_EQ(NESTING_get_nest_arrangement(handle, "nest", &jobs, &jobCount, nullptr), 0);
    EXPECT_EQ(jobs, nullptr);
    EXPECT_EQ(jobCount, 0);

    // The second record has no first text, which puts an absent string inside an array that is
    // present.
    CONCORD_NEST_CRITERIA_STRUCT sent[] = {{const_cast<char*>("a"), const_cast<char*>("b")},
                                           {nullptr, const_cast<char*>("d")}};
    const int16_t two = 2;
    Answer("NESTING_get_nest_criteria", "%n%0r%0r@8{", 0, &two, sent, 1, 2,
           g_CONCORD_NEST_CRITERIA_STRUCT_fmt, g_CONCORD_NEST_CRITERIA_STRUCT_offsets);
    CONCORD_NEST_CRITERIA_STRUCT* criteria = nullptr;
    int16_t criteriaCount = 0;
    ASSERT_EQ(NESTING_get_nest_criteria(handle, "nest", &criteria, &criteriaCount, nullptr), 0);
    ASSERT_EQ(criteriaCount, 2);
    EXPECT_STREQ(criteria[0].firstText, "a");
    EXPECT_STREQ(criteria[0].secondText, "b");
    EXPECT_EQ(criteria[1].firstText, nullptr);
    EXPECT_STREQ(criteria[1].secondText, "d");
    // The strings and the array are separate allocations that the caller owns. The strings go
    // first because they are reached through the array, and the null text of the second record is
    // passed along with the others.
    for (int16_t i = 0; i < criteriaCount; ++i) {
        concord_free(criteria[i].firstText);
        concord_free(criteria[i].secondText);
    }
    concord_free(criteria);
}

// The ticket's thread marshals the request only after the caller changed its record: the
// request still carries the record as it was at the call.
TEST_F(Nesting, AJobAddedOnATicketTravelsAsItWasAtTheCall)
{
    // These two fields route the call through the bridge function defined above, the only place
    // where the gate can hold it. They are put back once the ticket is done.
    handle->bridge = 1;
    handle->bridgeLookup = 1;
    Gate gate;
    // Published before the call, since the ticket's thread may reach the bridge function as soon
    // as the call has started it.
    g_addJobGate = &gate;
    CONCORD_NESTED_JOB_INFO job = Job("job", 2, 300);
    ConcordNBTicket ticket{};
    ASSERT_EQ(NESTING_add_job_to_nest(handle, "nest", job, &ticket), 0);
    // These changes happen while the ticket's thread is held. They differ from the original 2, 300
    // and 102, so a request built from the caller's live record would show 9, 999 and 77 instead.
    job.kind = 9;
    job.firstNumber = 999;
    job.value11 = 77;
    gate.Open();
    // The result is collected before the pointer is cleared, while the local gate the other thread
    // may still be using exists.
    EXPECT_EQ(ResultOf(ticket), 0);
    g_addJobGate = nullptr;
    handle->bridge = 0;
    handle->bridgeLookup = 0;

    SentRequest sent(LastSent("NESTING_add_job_to_nest"));
    CONCORD_NESTED_JOB_INFO* record = nullptr;
    char* nest = nullptr;
    ASSERT_EQ(sent.Read("%8{%08s", &record, g_CONCORD_NESTED_JOB_INFO_fmt,
                        g_CONCORD_NESTED_JOB_INFO_offsets, &nest),
              0);
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->text, "job");
    EXPECT_EQ(record->kind, 2);
    EXPECT_EQ(record->firstNumber, 300);
    EXPECT_EQ(record->secondNumber, 301);
    EXPECT_EQ(record->value11, 102);
    EXPECT_STREQ(nest, "nest");
}

TEST_F(Nesting, ImageSizeSendsNoOutSlotAndWritesOnlyFromAReply)
{
    const int32_t width = 20;
    const int32_t length = 10;
    // The reply carries width before length, the reverse of the two out parameters. With 20 and 10
    // a swap would show.
    Answer("NESTING_get_nest_image_length_width", "%n%0n%0n", 0, &width, &length);
    CONCORD_NESTED_JOB_INFO first = Job("first", 1, 5);
    // The second pointer is null, and the read-back expects a null in that place with the array
    // still counting two.
    CONCORD_NESTED_JOB_INFO* jobs[] = {&first, nullptr};
    int32_t outLength = -1;
    int32_t outWidth = -1;
    ASSERT_EQ(NESTING_get_nest_image_length_width(handle, &outLength, &outWidth, Parameters(), jobs,
                                                  2, 3, 4, nullptr),
              0);
    EXPECT_EQ(outLength, 10);
    EXPECT_EQ(outWidth, 20);

    // The read-back consumes the whole payload: nothing was sent for the two out slots.
    SentRequest sent(LastSent("NESTING_get_nest_image_length_width"));
    int16_t* second = nullptr;
    int16_t* firstShort = nullptr;
    int32_t* count = nullptr;
    CONCORD_NESTED_JOB_INFO** sentJobs = nullptr;
    int32_t sentJobCount = 0;
    CONCORD_NEST_PROPERTY_STRUCT* parameters = nullptr;
    // The trailing 2, 3 and 4 of the call come back as 4, 3 and 2, followed by the jobs and the
    // parameters. The four nulls at the end are the arguments of the two %O items.
    ASSERT_EQ(sent.Read("%8r%8r%8n%0@08*{%8{%O%O", &second, &firstShort, &count, &sentJobs, 1,
                        &sentJobCount, g_CONCORD_NESTED_JOB_INFO_fmt,
                        g_CONCORD_NESTED_JOB_INFO_offsets, &parameters,
                        g_CONCORD_NEST_PROPERTY_STRUCT_fmt, g_CONCORD_NEST_PROPERTY_STRUCT_offsets,
                        nullptr, nullptr, nullptr, nullptr),
              0);
    EXPECT_EQ(*second, 4);
    EXPECT_EQ(*firstShort, 3);
    EXPECT_EQ(*count, 2);
    ASSERT_EQ(sentJobCount, 2);
    EXPECT_STREQ(sentJobs[0]->text, "first");
    EXPECT_EQ(sentJobs[1], nullptr);
    EXPECT_STREQ(parameters->text, "parameters");
    EXPECT_EQ(parameters->value28, 28);

    // From here on the server refuses the operation. Both outputs are set back to -1 first, since
    // the 10 and 20 of the good call would hide a write.
    sim.SetSwitch("NESTING_get_nest_image_length_width", -5);
    outLength = outWidth = -1;
    EXPECT_NE(NESTING_get_nest_image_length_width(handle, &outLength, &outWidth, Parameters(),
                                                  jobs, 2, 3, 4, nullptr),
              0);
    EXPECT_EQ(outLength, -1);
    EXPECT_EQ(outWidth, -1);
}

// "%0*r%0*n%0@0*{%{" and "%0*n%0@0*{%0*r": the items go last parameter first.
TEST_F(Nesting, MixedRequestsSendTheirItemsLastParameterFirst)
{
    CONCORD_NESTED_JOB_INFO a = Job("a", 1, 10);
    CONCORD_NESTED_JOB_INFO b = Job("b", 2, 20);
    CONCORD_NESTED_JOB_INFO* jobs[] = {&a, &b};
    int32_t count = 2;
    int16_t value = 5;
    ASSERT_EQ(NESTING_do_auto_nest_arrangement(handle, Parameters(), jobs, &count, &value, nullptr), 0);
    SentRequest arranged(LastSent("NESTING_do_auto_nest_arrangement"));
    int16_t* sentValue = nullptr;
    int32_t* sentCount = nullptr;
    CONCORD_NESTED_JOB_INFO** sentJobs = nullptr;
    int32_t sentJobCount = 0;
    CONCORD_NEST_PROPERTY_STRUCT* parameters = nullptr;
    // The call passes parameters, jobs, count and value, and the request is read as value, count,
    // jobs and parameters.
    ASSERT_EQ(arranged.Read("%08r%08n%0@08*{%8{", &sentValue, &sentCount, &sentJobs, 1,
                            &sentJobCount, g_CONCORD_NESTED_JOB_INFO_fmt,
                            g_CONCORD_NESTED_JOB_INFO_offsets, &parameters,
                            g_CONCORD_NEST_PROPERTY_STRUCT_fmt,
                            g_CONCORD_NEST_PROPERTY_STRUCT_offsets),
              0);
    EXPECT_EQ(*sentValue, 5);
    EXPECT_EQ(*sentCount, 2);
    ASSERT_EQ(sentJobCount, 2);
    EXPECT_STREQ(sentJobs[0]->text, "a");
    EXPECT_EQ(sentJobs[1]->secondNumber, 21);
    EXPECT_EQ(parameters->value17, 17);

    // The array still holds two pointers, but a count of 1 sends only the first. This operation
    // takes value, jobs and count, so the count now leads and the value closes the request.
    count = 1;
    value = 6;
    ASSERT_EQ(NESTING_get_nest_jobinfomation(handle, &value, jobs, &count, nullptr), 0);
    SentRequest informed(LastSent("NESTING_get_nest_jobinfomation"));
    ASSERT_EQ(informed.Read("%08n%0@08*{%08r", &sentCount, &sentJobs, 1, &sentJobCount,
                            g_CONCORD_NESTED_JOB_INFO_fmt, g_CONCORD_NESTED_JOB_INFO_offsets,
                            &sentValue),
              0);
    EXPECT_EQ(*sentCount, 1);
    ASSERT_EQ(sentJobCount, 1);
    EXPECT_STREQ(sentJobs[0]->text, "a");
    EXPECT_EQ(*sentValue, 6);

    // A null count counts no jobs: the array goes out empty.
    ASSERT_EQ(NESTING_get_nest_jobinfomation(handle, &value, jobs, nullptr, nullptr), 0);
    SentRequest uncounted(LastSent("NESTING_get_nest_jobinfomation"));
    ASSERT_EQ(uncounted.Read("%08n%0@08*{%08r", &sentCount, &sentJobs, 1, &sentJobCount,
                             g_CONCORD_NESTED_JOB_INFO_fmt, g_CONCORD_NESTED_JOB_INFO_offsets,
                             &sentValue),
              0);
    // Both variables still held the previous request's results, a pointer and 1, so the null and 0
    // are newly read.
    EXPECT_EQ(sentCount, nullptr);
    EXPECT_EQ(sentJobCount, 0);
}

// The reply's jobs land in the records the caller's pointers designate, or in records allocated
// for a null pointer; more jobs than the count sent are refused and nothing is written.
TEST_F(Nesting, ReturnedJobsFillTheCallersRecordsWithinTheCountSent)
{
    CONCORD_NESTED_JOB_INFO x = Job("x", 1, 10);
    CONCORD_NESTED_JOB_INFO y = Job("y", 2, 20);
    CONCORD_NESTED_JOB_INFO* replyJobs[] = {&x, &y};
    const int16_t eight = 8;
    const int32_t two = 2;
    // The two operations return the same three items in different orders, so each needs its own
    // format: value, count, jobs here and count, jobs, value below.
    Answer("NESTING_do_auto_nest_arrangement", "%n%0r%0n%0@0*{", 0, &eight, &two, replyJobs, 1,
           2u, g_CONCORD_NESTED_JOB_INFO_fmt, g_CONCORD_NESTED_JOB_INFO_offsets);
    Answer("NESTING_get_nest_jobinfomation", "%n%0n%0@0*{%0r", 0, &two, replyJobs, 1, 2u,
           g_CONCORD_NESTED_JOB_INFO_fmt, g_CONCORD_NESTED_JOB_INFO_offsets, &eight);
    using Call = std::function<ConcordResult(CONCORD_NESTED_JOB_INFO**, int32_t*, int16_t*)>;
    struct Case
    {
        const char* operation;
        // Gives both operations one argument order, so the loop can treat them alike; the lambdas
        // put the arguments where each operation wants them.
        Call call;
    };
    const Case cases[] = {
        {"NESTING_do_auto_nest_arrangement",
         [this](CONCORD_NESTED_JOB_INFO** jobs, int32_t* count, int16_t* value) {
             return NESTING_do_auto_nest_arrangement(handle, Parameters(), jobs, count, value, nullptr);
         }},
        {"NESTING_get_nest_jobinfomation",
         [this](CONCORD_NESTED_JOB_INFO** jobs, int32_t* count, int16_t* value) {
             return NESTING_get_nest_jobinfomation(handle, value, jobs, count, nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        CONCORD_NESTED_JOB_INFO mine = Job("mine", 0, 0);
        // One slot points to a record of the caller and the other is null, which covers both ways
        // a returned job can land within a single call.
        CONCORD_NESTED_JOB_INFO* jobs[] = {&mine, nullptr};
        int32_t count = 2;
        int16_t value = 0;
        ASSERT_EQ(c.call(jobs, &count, &value), 0);
        EXPECT_EQ(count, 2);
        EXPECT_EQ(value, 8);
        // The pointer is the same as before the call while the record behind it has become x. The
        // second job's value11 is 102, from kind 2 plus 100.
        EXPECT_EQ(jobs[0], &mine);
        EXPECT_STREQ(mine.text, "x");
        EXPECT_EQ(mine.firstNumber, 10);
        ASSERT_NE(jobs[1], nullptr);
        EXPECT_STREQ(jobs[1]->text, "y");
        EXPECT_EQ(jobs[1]->value11, 102);
        // The reply replaced the literal with an allocated text, so it is now the caller's to
        // free. The record mine itself lives on the stack; the second record was allocated and
        // goes after its text.
        concord_free(mine.text);
        concord_free(jobs[1]->text);
        concord_free(jobs[1]);

        // The scripted reply still holds two jobs, one more than this call has room for. The count
        // and the plain value must stay as they were too, not just the record, and the kept text
        // is still a literal that must not be freed.
        CONCORD_NESTED_JOB_INFO kept = Job("kept", 3, 30);
        CONCORD_NESTED_JOB_INFO* small[] = {&kept};
        int32_t room = 1;
        value = 0;
        EXPECT_EQ(c.call(small, &room, &value), ProtocolError);
        EXPECT_EQ(room, 1);
        EXPECT_EQ(value, 0);
        EXPECT_STREQ(kept.text, "kept");
        EXPECT_EQ(kept.firstNumber, 30);
    }
}

} // namespace
