// cquarn's RQMM client, on the older form of the stub pattern, against the simulated print
// server: an unusable handle answered 0, the 64-value template entries, the template content
// with an absent or negative count, a single attempt and the status type.
#include "FakeClock.h"
#include "LayoutExchange.h"
#include "support/ResultCodes.h"

#include <functional>

namespace {

// Runs the RQMM stubs over the handle, the canned answers and the recorded requests that
// LayoutExchange provides. A refused handle gives 0, as success does, so the tests also look at
// the outputs and at the server's call counts. A failed call, in contrast, returns its own code.
// Fields changed on the handle or its extension are put back within the same test, because the
// connection is still in use afterwards.
class Rqmm : public testing::Test, protected LayoutExchange
{
protected:
    void SetUp() override { ASSERT_EQ(connection.result, 0); }
};

// Nothing is called and 0 comes back; the caller's list pointer and count stay as they were.
TEST_F(Rqmm, AnUnusableHandleIsAnsweredZeroAndLeavesTheOutputs)
{
    struct Case
    {
        const char* name;
        // Changes the real handle and extension in place, not copies.
        std::function<void(ConcordServerHandle&, cshx&)> spoil;
        bool passNull;
        bool bridged; // the retry stage has no bridge step: it makes its one call
    };
    const Case cases[] = {
        {"stale handle", [](ConcordServerHandle& h, cshx&) { h.self = nullptr; }, false, false},
        {"connection state", [](ConcordServerHandle&, cshx& x) { x.state = 3333; }, false, false},
        {"negative transport", [](ConcordServerHandle& h, cshx&) { h.transport = -1; }, false, false},
        {"failed bridge", [](ConcordServerHandle& h, cshx&) { h.bridge = -1; }, false, true},
        {"no bridge look-up", [](ConcordServerHandle& h, cshx&) { h.bridge = 1; }, false, true},
        {"no bridge function", [](ConcordServerHandle& h, cshx&) { h.bridge = 1; h.bridgeLookup = 1; }, false, true},
        {"null handle", [](ConcordServerHandle&, cshx&) {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both structures are saved whole and restored before the checks, so each case starts from
        // a working connection whichever field the one before it changed.
        const ConcordServerHandle saved = *handle;
        const cshx savedExtension = *Extension();
        c.spoil(*handle, *Extension());
        JobTemplateInfo untouched{};
        // Points to a local, so that comparing the address later shows whether the call replaced
        // the pointer.
        JobTemplateInfo* list = &untouched;
        int32_t count = 17;
        int64_t change = 5;
        ConcordServerHandle* const target = c.passNull ? nullptr : handle;
        EXPECT_EQ(RQMM_getJobTemplates(target, &list, &count, nullptr), 0);
        EXPECT_EQ(RQMM_lastChange(target, &change, nullptr), 0);
        // In the bridged cases the retry stage would make a real call and spoil the count of 0
        // expected at the end.
        if (!c.bridged) {
            EXPECT_EQ(trpc_retry_trpc_blocking_RQMM_lastChange(target, &change, nullptr), 0);
        }
        *handle = saved;
        *Extension() = savedExtension;
        EXPECT_EQ(list, &untouched);
        EXPECT_EQ(count, 17);
        EXPECT_EQ(change, 5);
    }
    EXPECT_EQ(Calls("RQMM_getJobTemplates") + Calls("RQMM_lastChange"), 0);
}

TEST_F(Rqmm, TemplateEntriesArriveWithTheirSixtyFourValuesNulsIncluded)
{
    JobTemplateInfo sent[2] = {};
    for (int i = 0; i < 64; ++i) {
        // The first entry has a NUL at index 0 and at every third index after it, so copying it as
        // a string would stop at once. The second runs from 255 down to 192, all values with the
        // high bit set.
        sent[0].bytes[i] = static_cast<char>(i % 3 == 0 ? 0 : 'a' + i % 26);
        sent[1].bytes[i] = static_cast<char>(255 - i);
    }
    sent[0].value = -1;
    // 2 to the power of 40 has no bits in its low half, so a value cut to 32 bits would arrive as
    // 0.
    sent[1].value = int64_t{1} << 40;
    const int32_t two = 2;
    Answer("RQMM_getJobTemplates", "%n%0n%0n@8{", 0, &two, sent, 1, 2, g_JobTemplateInfo_fmt,
           g_JobTemplateInfo_offsets);
    JobTemplateInfo* list = nullptr;
    int32_t count = 0;
    ASSERT_EQ(RQMM_getJobTemplates(handle, &list, &count, nullptr), 0);
    ASSERT_EQ(count, 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Compares all 64 bytes; a string comparison would end at the first NUL.
        EXPECT_EQ(std::memcmp(list[i].bytes, sent[i].bytes, 64), 0);
        EXPECT_EQ(list[i].value, sent[i].value);
    }
    // One call releases the whole list, as the entries hold their 64 values inline.
    concord_free(list);
}

TEST_F(Rqmm, TemplateContentTravelsAbsentOrIsRefusedWhenItsCountIsNegative)
{
    ASSERT_EQ(RQMM_setJobTemplate(handle, "empty", nullptr, 0, nullptr), 0);
    SentRequest sent(LastSent("RQMM_setJobTemplate"));
    int32_t* count = nullptr;
    // Starts as some non-null address, so that the null checked below must have been stored by the
    // read.
    int8_t* content = reinterpret_cast<int8_t*>(&count);
    int32_t contentCount = -1;
    char* name = nullptr;
    // The request holds the arguments last first: the count, then the content, then the name.
    ASSERT_EQ(sent.Read("%8n%0n@8i%08s", &count, &content, 1, &contentCount, &name), 0);
    EXPECT_EQ(*count, 0);
    EXPECT_EQ(content, nullptr);
    EXPECT_STREQ(name, "empty");

    // Refused at the entry, before the copy of the inputs, with and without a ticket.
    Extension()->copyInputs = 1;
    const int8_t bytes[] = {1, 2, 3};
    ConcordNBTicket ticket{};
    EXPECT_EQ(RQMM_setJobTemplate(handle, "negative", bytes, -1, &ticket), -1);
    // The ticket was not filled in, so the refusal came before any call was started on it.
    EXPECT_EQ(ticket.serverHandle, nullptr);
    EXPECT_EQ(RQMM_setJobTemplate(handle, "negative", bytes, -1, nullptr), -1);
    // The blocking stage refuses a negative count by itself, even when it is called without the
    // public entry.
    EXPECT_EQ(trpc_blocking_RQMM_setJobTemplate(handle, "negative", bytes, -1, nullptr), -1);
    Extension()->copyInputs = 0;
    // The one call is the "empty" template from the start of the test.
    EXPECT_EQ(Calls("RQMM_setJobTemplate"), 1);
}

TEST_F(Rqmm, AFailedCallIsNotRepeatedWhateverTheReconnectSetting)
{
    FakeClock clock;
    ConcordNBTicket reconnect{};
    // Refers to a local variable and must be cleared before the test ends, since the connection
    // outlives it.
    Extension()->reconnectTicket = &reconnect;
    sim.SetSwitch("RQMM_lastChange", ConnectionFailed);
    int64_t change = 3;
    // The caller gets the failure code itself, unlike the value form of the file-system callbacks,
    // which answers 0.
    EXPECT_EQ(RQMM_lastChange(handle, &change, nullptr), ConnectionFailed);
    Extension()->reconnectTicket = nullptr;
    EXPECT_EQ(change, 3);
    EXPECT_EQ(Calls("RQMM_lastChange"), 1);
    EXPECT_EQ(clock.Sleeps(), 0);
}

TEST_F(Rqmm, StatusNamesVersionsAndAnUninitialisedCopyFlag)
{
    struct Case
    {
        int32_t value;
        const char* name;
        const char* description;
    };
    // Both codes of the type lack a text and give the placeholder; 1 is no code of the type and
    // gives null twice.
    const Case cases[] = {
        {0, "RQMM_OK", "<no description for RQMM_OK>"},
        {-1, "RQMM_ERR", "<no description for RQMM_ERR>"},
        {1, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const char* name = trpc_enum_rqmm_status_get_name(c.value);
        const char* description = trpc_enum_rqmm_status_get_description(c.value);
        EXPECT_EQ(name == nullptr, c.name == nullptr);
        EXPECT_EQ(description == nullptr, c.description == nullptr);
        if (c.name != nullptr) {
            EXPECT_STREQ(name, c.name);
            EXPECT_STREQ(description, c.description);
        }
    }

    int32_t major = -1;
    int32_t minor = -1;
    RQMM_client_api_version(&major, &minor, nullptr);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 0);
    // The client's version and the server's are the same, so without this reset the second check
    // would pass even if the query stored nothing.
    major = minor = -1;
    RQMM_query_api_version(handle, &major, &minor, nullptr);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 0);

    // A copy flag neither 0 nor 1 is traced and the call goes on.
    const int64_t stamp = 1234;
    Answer("RQMM_lastChange", "%n%0l", 0, &stamp);
    Extension()->copyInputs = 7;
    int64_t change = 0;
    EXPECT_EQ(RQMM_lastChange(handle, &change, nullptr), 0);
    Extension()->copyInputs = 0;
    // Only the reply holds 1234, so the call was completed in spite of the flag.
    EXPECT_EQ(change, 1234);
}

} // namespace
