// Saved scan attributes and page and thumbnail information against the simulated print server:
// the items every request sends (read back by the server's handlers), the set's text in the
// caller's bounded buffer or in a new string, merges with absent settings or name, the category
// sent as it is, lists that the caller releases, and the in-process functions' arguments.
#include "ScanConnection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace {

// What the in-process functions received, as text.
std::mutex g_seenArgumentsMutex;
// Holds the arguments of the latest in-process call alone, because See replaces the whole vector.
// A test has to read it before it makes the next call.
std::vector<std::string> g_seenArguments; // guarded by g_seenArgumentsMutex

// Takes the vector by value and moves it in under the lock, so a reader holding the same mutex
// sees one call's arguments and not a mixture of two.
void See(std::vector<std::string> arguments)
{
    std::lock_guard<std::mutex> lock(g_seenArgumentsMutex);
    g_seenArguments = std::move(arguments);
}

// Turns a null pointer into the marker "<absent>", since building a std::string from null is
// undefined. The expected items in the tests spell a missing argument the same way.
std::string ShowText(const char* text)
{
    return text != nullptr ? text : "<absent>";
}

} // namespace

// Found by name over the process: the test executable exports them.
extern "C" __attribute__((visibility("default"))) ConcordResult
trpc_actual_SCAN_getSavedAttributes(int32_t sessionId, const char* mailbox, const char* password,
                                    const char* name, char* text, ScanAttributes** settings,
                                    void* extra)
{
    // Writes ten characters and the NUL into the caller's buffer, which the test then reads back.
    // The settings output is left alone, so the caller's pointer keeps its value.
    std::strcpy(text, "in process");
    // Records whether the output pointer and the extra argument were given, not their addresses,
    // so the expected items can be written as fixed texts.
    See({std::to_string(sessionId), ShowText(mailbox), ShowText(password), ShowText(name),
         settings != nullptr ? "settings" : "<absent>", extra == nullptr ? "null" : "set"});
    return 0;
}

// C linkage leaves the parameter types out of the symbol name, so neither compiler nor linker
// notices a parameter list that differs from the caller's. Change this signature only together
// with the call.
extern "C" __attribute__((visibility("default"))) ConcordResult
trpc_actual_SCAN_mergeSavedAttributesEx(int32_t sessionId, const char* mailbox,
                                        const char* password, int32_t category,
                                        ScanAttributes* settings, const char** name, int32_t number,
                                        ScanAttributes**, void* extra)
{
    // For the settings only the number of pairs is kept: a record with RES and DPI shows as "2".
    // The name arrives as a pointer to a pointer, so both levels are checked before the text is
    // read. The unnamed output is neither recorded nor written.
    See({std::to_string(sessionId), ShowText(mailbox), ShowText(password), std::to_string(category),
         settings != nullptr ? std::to_string(settings->count) : "<absent>",
         name != nullptr ? ShowText(*name) : "<absent>", std::to_string(number),
         extra == nullptr ? "null" : "set"});
    return 0;
}

namespace {

using Items = std::vector<std::string>;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Frees a list from the inside out: the strings, then the two arrays that hold them, then the
// record. It takes the pointer by value, so the caller's variable still holds the old address
// afterwards.
void ReleaseSavedList(ScanSavedAttributesList* list)
{
    // Callers may pass null, as the shared clean-up in the request test does for each call that
    // returns no list. Without this check the loop would read count through a null pointer.
    if (list == nullptr)
        return;
    for (int32_t i = 0; i < list->count; ++i) {
        if (list->names != nullptr)
            concord_core_free(list->names[i]);
        if (list->texts != nullptr)
            concord_core_free(list->texts[i]);
    }
    // The arrays go after the loop because it reads the string pointers out of them, and the
    // record goes last because it holds the arrays.
    concord_core_free(list->names);
    concord_core_free(list->texts);
    concord_core_free(list);
}

// A caller's attribute list over texts that live as long as it.
class Settings
{
public:
    // Stores just the pointers, so the texts must outlive the object; the tests pass string
    // literals. The record points into this object's own vectors, so it is valid only while the
    // object exists.
    explicit Settings(std::vector<std::pair<const char*, const char*>> pairs)
    {
        for (const auto& [key, value] : pairs) {
            // The cast is there because the record's fields are plain char pointers. The texts are
            // literals, so nothing may write through them.
            m_keys.push_back(const_cast<char*>(key));
            m_values.push_back(const_cast<char*>(value));
        }
        // Filled after the loop, because a push_back can move a vector's storage and leave an
        // earlier data() pointer dangling. A null value is kept as null, as in {"MODE", nullptr}.
        m_record = {m_keys.data(), m_values.data(), static_cast<int32_t>(pairs.size())};
    }
    ScanAttributes* Get() { return &m_record; }

private:
    std::vector<char*> m_keys;
    std::vector<char*> m_values;
    ScanAttributes m_record{};
};

// With its NUL this text fills a buffer of SCAN_SAVED_ATTRIBUTES_TEXT_BYTES exactly. "Long" adds
// one more character and so needs one byte more than the buffer has.
const std::string LongestText(SCAN_SAVED_ATTRIBUTES_TEXT_BYTES - 1, 't');

// Sales keeps "Letter" (category 0), "Archive" (category 1), a text that just fits and one a
// byte too long; job 1001 (2 pages) is the scan service's, 2001 (1 page) lies in Sales.
printsim::Scenario SavedScenario()
{
    printsim::Scenario scenario;
    // The calls chain, and the order matters: WithPages(2) follows job 1001 and InMailbox("Sales")
    // follows job 2001, each describing the job added just before it.
    scenario.scan.AddMailbox("Sales", "pw")
        .AddJob(1001, 10, {})
        .WithPages(2)
        .AddJob(2001, 10, {})
        .InMailbox("Sales");
    // "Archive" exists in category 1 and not in category 0, which lets a test ask for a known name
    // in the wrong category.
    scenario.scan.contents
        .AddSavedSet({"Sales", 0, "Letter", "Letter at 300 dpi", {{"RES", "300"}, {"SIZE", "A4"}}})
        .AddSavedSet({"Sales", 1, "Archive", "to the archive", {{"DEST", "archive"}}})
        .AddSavedSet({"Sales", 0, "Fits", LongestText, {}})
        .AddSavedSet({"Sales", 0, "Long", LongestText + "t", {}});
    return scenario;
}

class SavedAttributes : public testing::Test
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can rely on an
    // open session.
    void SetUp() override { ASSERT_EQ(scan.Open(), 0); }

    Items LastRequest() { return scan.LastRequest(); }
    std::string SessionItem() const { return scan.SessionItem(); }
    ScanConnection scan{SavedScenario()};
    // Must stay below scan: members are initialised in the order of declaration, and this one
    // points into scan.
    ConcordSessionHandle* const session = &scan.session;
};

// One row of the request table: a call and the items particular to it. The test adds the password,
// mailbox and session id that end each of these requests.
struct SavedRequestCase
{
    const char* operation;
    // The lambdas capture the test's local variables by reference, so a row can be called only
    // while that test body is running.
    std::function<ConcordResult()> call;
    Items head; // the items before the password, the mailbox and the session id
};

// The server reads the inputs in reverse order of the parameters. Getting "Letter" from "Sales"
// with "pw" arrives as "Letter", "pw", "Sales" and the session id; output pointers and the ticket
// do not appear among the items.
TEST_F(SavedAttributes, EveryRequestSendsItsItemsLastArgumentFirst)
{
    // The null value of MODE checks that a key without a value still travels; it shows up as
    // MODE=<absent>.
    Settings settings({{"RES", "600"}, {"MODE", nullptr}});
    const char* name = "Letter";
    char text[SCAN_SAVED_ATTRIBUTES_TEXT_BYTES] = {};
    char* allocated = nullptr;
    ScanAttributes* got = nullptr;
    ScanSavedAttributesList* list = nullptr;
    // The wrapped call is evaluated as the argument, so it has filled the outputs before this body
    // frees them. Setting them back to null keeps the next use from freeing the same memory twice.
    // The call's result is passed on for the check.
    auto keep = [&](ConcordResult result) {
        ReleaseScanAttributes(got, /*releaseRecord=*/true);
        ReleaseSavedList(list);
        concord_core_free(allocated);
        got = nullptr;
        list = nullptr;
        allocated = nullptr;
        return result;
    };
    const char* m = "Sales";
    const char* p = "pw";
    // The order of the rows matters. "set" stores "New" before "delete" removes it, and "setEx"
    // and "deleteEx" do the same in category 1, so each delete finds its set and the table can be
    // run a second time.
    const SavedRequestCase cases[] = {
        {"get",
         [&] {
             return keep(SCAN_getSavedAttributes(session, m, p, "Letter", text, &got, nullptr));
         },
         {"Letter"}},
        {"set",
         [&] {
             return SCAN_setSavedAttributes(session, m, p, "New", "a text", settings.Get(),
                                            nullptr);
         },
         {"{RES=600,MODE=<absent>}", "a text", "New"}},
        {"delete",
         [&] { return SCAN_deleteSavedAttributes(session, m, p, "New", nullptr); },
         {"New"}},
        {"list",
         [&] { return keep(SCAN_getSavedAttributesList(session, m, p, &list, nullptr)); },
         {}},
        {"merge",
         [&] {
             return keep(
                 SCAN_mergeSavedAttributes(session, m, p, settings.Get(), &name, 7, &got, nullptr));
         },
         {"7", "Letter", "{RES=600,MODE=<absent>}"}},
        {"getEx",
         [&] {
             return keep(
                 SCAN_getSavedAttributesEx(session, m, p, 1, "Archive", &allocated, &got, nullptr));
         },
         {"Archive", "1"}},
        {"setEx",
         [&] {
             // A set may be stored with neither text nor settings. Both still take their place in
             // the request as "<absent>", ahead of the name and the category.
             return SCAN_setSavedAttributesEx(session, m, p, 1, "New", nullptr, nullptr, nullptr);
         },
         {"<absent>", "<absent>", "New", "1"}},
        {"deleteEx",
         [&] { return SCAN_deleteSavedAttributesEx(session, m, p, 1, "New", nullptr); },
         {"New", "1"}},
        {"listEx",
         [&] { return keep(SCAN_getSavedAttributesListEx(session, m, p, 1, &list, nullptr)); },
         {"1"}},
        {"mergeEx",
         [&] {
             // Null settings and a null name pointer are each sent as absent, and the negative
             // number goes out unchanged as "-3".
             return keep(SCAN_mergeSavedAttributesEx(session, m, p, 0, nullptr, nullptr, -3, &got,
                                                     nullptr));
         },
         {"-3", "<absent>", "<absent>", "0"}},
    };
    // The whole table runs with input copying off and then on, and the expected items are the
    // same, so the flag must not alter what the server receives.
    for (int32_t copy : {0, 1}) {
        concord_get_cshx(scan.Handle())->copyInputs = copy;
        for (const SavedRequestCase& c : cases) {
            SCOPED_TRACE(std::string(c.operation) + (copy != 0 ? ", inputs copied" : ""));
            EXPECT_EQ(c.call(), 0);
            // Works on a copy, because the same row is used again in the second round and its head
            // must not have grown.
            Items expected = c.head;
            expected.insert(expected.end(), {"pw", "Sales", SessionItem()});
            EXPECT_EQ(LastRequest(), expected);
        }
    }
    concord_get_cshx(scan.Handle())->copyInputs = 0;
}

// The category travels as the caller gives it; the server refuses those it does not have.
TEST_F(SavedAttributes, TheCategoryIsSentAsItIs)
{
    // Takes the value just above the two categories in use, a negative one and the smallest 32-bit
    // number, to show that none is clamped or altered on the way.
    for (int32_t category : {2, -1, INT32_MIN}) {
        SCOPED_TRACE(category);
        ScanSavedAttributesList* list = nullptr;
        // The refusal comes from the server: the check of the last request below shows that the
        // call was sent although mailbox and password are null.
        EXPECT_EQ(
            SCAN_getSavedAttributesListEx(session, nullptr, nullptr, category, &list, nullptr),
            -15);
        EXPECT_EQ(LastRequest(),
                  (Items{std::to_string(category), "<absent>", "<absent>", SessionItem()}));
        EXPECT_EQ(SCAN_deleteSavedAttributesEx(session, "Sales", "pw", category, "Letter", nullptr),
                  -1);
        // Index 1 is the category, because the name, being the later parameter, comes first:
        // "Letter", "2", "pw", "Sales", session id.
        EXPECT_EQ(LastRequest()[1], std::to_string(category));
        EXPECT_EQ(list, nullptr);
    }
}

TEST_F(SavedAttributes, ThePlainGetFillsTheCallersBufferAndTheExGetReplacesThePointer)
{
    // The known starting text makes any write into the buffer visible.
    char buffer[SCAN_SAVED_ATTRIBUTES_TEXT_BYTES] = "untouched";
    char* text = buffer;
    ScanAttributes* settings = nullptr;
    ASSERT_EQ(SCAN_getSavedAttributes(session, "Sales", "pw", "Letter", text, &settings, nullptr),
              0);
    EXPECT_EQ(text, buffer);
    EXPECT_STREQ(buffer, "Letter at 300 dpi");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(PairsOf(*settings), (Pairs{{"RES", "300"}, {"SIZE", "A4"}}));
    ReleaseScanAttributes(settings, /*releaseRecord=*/true);

    ASSERT_EQ(SCAN_getSavedAttributes(session, "Sales", "pw", "Fits", text, &settings, nullptr), 0);
    EXPECT_EQ(std::string(buffer), LongestText) << "the longest text fits with its NUL";
    ReleaseScanAttributes(settings, /*releaseRecord=*/true);

    std::strcpy(buffer, "untouched");
    // Reset so that the null check after the refused call shows that the call stored no settings.
    settings = nullptr;
    // The text has as many characters as the buffer has bytes, which leaves no room for the NUL.
    // The call fails with -10 before it copies anything, so not even a shortened text appears.
    EXPECT_EQ(SCAN_getSavedAttributes(session, "Sales", "pw", "Long", text, &settings, nullptr),
              -10);
    EXPECT_STREQ(buffer, "untouched") << "a longer text writes nothing";
    EXPECT_EQ(settings, nullptr);

    // Starts out pointing at the stack buffer. The Ex call must neither write through this pointer
    // nor free it, but put the address of a new string in its place.
    char* allocated = buffer;
    ASSERT_EQ(SCAN_getSavedAttributesEx(session, "Sales", "pw", 1, "Archive", &allocated, &settings,
                                        nullptr),
              0);
    // Fatal on purpose: if the pointer still were the stack buffer, the concord_core_free further
    // down would be given memory that is not on the heap.
    ASSERT_NE(allocated, buffer);
    EXPECT_STREQ(allocated, "to the archive");
    EXPECT_STREQ(buffer, "untouched");
    EXPECT_EQ(PairsOf(*settings), (Pairs{{"DEST", "archive"}}));
    concord_core_free(allocated);
    ReleaseScanAttributes(settings, /*releaseRecord=*/true);

    // Set to a non-null value again, so that null afterwards proves the failing call overwrote the
    // pointer.
    allocated = buffer;
    EXPECT_EQ(SCAN_getSavedAttributesEx(session, "Sales", "pw", 0, "Archive", &allocated, &settings,
                                        nullptr),
              -15)
        << "another category";
    EXPECT_EQ(allocated, nullptr) << "the reply carried no text";
}

TEST_F(SavedAttributes, ASetIsStoredListedMergedAndDeleted)
{
    Settings stored({{"RES", "200"}, {"DUPLEX", "on"}});
    ASSERT_EQ(SCAN_setSavedAttributesEx(session, "Sales", "pw", 1, "Scan", "both sides",
                                        stored.Get(), nullptr),
              0);
    ScanSavedAttributesList* list = nullptr;
    ASSERT_EQ(SCAN_getSavedAttributesListEx(session, "Sales", "pw", 1, &list, nullptr), 0);
    ASSERT_NE(list, nullptr);
    // The two entries are the scenario's "Archive" and the new "Scan", which comes second because
    // it was stored later.
    ASSERT_EQ(list->count, 2);
    EXPECT_STREQ(list->names[1], "Scan");
    EXPECT_STREQ(list->texts[1], "both sides");
    ReleaseSavedList(list);

    // RES clashes with the stored set and COLOR is new to it, so a single merge shows both a
    // replaced and an added key.
    Settings over({{"RES", "600"}, {"COLOR", "gray"}});
    const char* name = "Scan";
    struct Case
    {
        const char* what;
        ScanAttributes* settings;
        const char** name;
        Pairs merged;
    };
    // The caller's settings win over the stored set. RES=200 becomes 600 in its old place,
    // DUPLEX=on stays, and COLOR=gray is added at the end. A null settings record or a null name
    // pointer leaves that side out of the merge.
    const Case cases[] = {
        {"settings over the set",
         over.Get(),
         &name,
         {{"RES", "600"}, {"DUPLEX", "on"}, {"COLOR", "gray"}}},
        {"the set alone", nullptr, &name, {{"RES", "200"}, {"DUPLEX", "on"}}},
        {"the settings alone", over.Get(), nullptr, {{"RES", "600"}, {"COLOR", "gray"}}},
        {"neither", nullptr, nullptr, {}},
    };
    for (int32_t copy : {0, 1}) {
        concord_get_cshx(scan.Handle())->copyInputs = copy;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (copy != 0 ? ", inputs copied" : ""));
            ScanAttributes* merged = nullptr;
            ASSERT_EQ(SCAN_mergeSavedAttributesEx(session, "Sales", "pw", 1, c.settings, c.name, 0,
                                                  &merged, nullptr),
                      0);
            // Even the merge of nothing with nothing yields a record, with no pairs in it, and the
            // caller has to release it like the others.
            ASSERT_NE(merged, nullptr);
            EXPECT_EQ(PairsOf(*merged), c.merged);
            ReleaseScanAttributes(merged, /*releaseRecord=*/true);
        }
    }
    concord_get_cshx(scan.Handle())->copyInputs = 0;

    EXPECT_EQ(SCAN_deleteSavedAttributesEx(session, "Sales", "pw", 1, "Scan", nullptr), 0);
    // The first delete removed the set, so the same request now finds nothing and gives -15.
    EXPECT_EQ(SCAN_deleteSavedAttributesEx(session, "Sales", "pw", 1, "Scan", nullptr), -15);
    // The variable still holds the address of the list released above, so the null check that
    // follows shows that a refused call overwrites the caller's pointer.
    ASSERT_EQ(SCAN_getSavedAttributesList(session, "Sales", "wrong", &list, nullptr), -2);
    EXPECT_EQ(list, nullptr);
    // "Archive" was the last set left in category 1. The next listing therefore succeeds with a
    // count of 0, unlike a category the server does not have, which gives -15.
    ASSERT_EQ(SCAN_deleteSavedAttributesEx(session, "Sales", "pw", 1, "Archive", nullptr), 0);
    ASSERT_EQ(SCAN_getSavedAttributesListEx(session, "Sales", "pw", 1, &list, nullptr), 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count, 0) << "an empty list is still the caller's to release";
    ReleaseSavedList(list);
}

TEST_F(SavedAttributes, InProcessFunctionsGetTheSessionTheArgumentsAndANull)
{
    // From here the calls on this handle go to the trpc_actual_ functions defined above instead of
    // to the server.
    scan.Handle()->lpc = 1;
    char text[SCAN_SAVED_ATTRIBUTES_TEXT_BYTES] = {};
    ScanAttributes* settings = nullptr;
    EXPECT_EQ(
        SCAN_getSavedAttributes(session, "Sales", nullptr, "Letter", text, &settings, nullptr), 0);
    EXPECT_STREQ(text, "in process");
    {
        std::lock_guard<std::mutex> lock(g_seenArgumentsMutex);
        // In-process arguments are seen in parameter order, not reversed as in a request. The
        // final "null" is the extra argument.
        EXPECT_EQ(g_seenArguments,
                  (Items{SessionItem(), "Sales", "<absent>", "Letter", "settings", "null"}));
    }
    Settings over({{"RES", "600"}, {"DPI", "600"}});
    const char* name = "Letter";
    EXPECT_EQ(SCAN_mergeSavedAttributesEx(session, "Sales", "pw", 2, over.Get(), &name, 5,
                                          &settings, nullptr),
              0);
    {
        std::lock_guard<std::mutex> lock(g_seenArgumentsMutex);
        // Of the two adjacent "2" items, the first is the category and the second the number of
        // pairs in the settings.
        EXPECT_EQ(g_seenArguments, (Items{SessionItem(), "Sales", "pw", "2", "2", "Letter", "5", "null"}));
    }
    // Switched back so that later calls on the handle go to the server again.
    scan.Handle()->lpc = 0;
    // Neither in-process function writes its settings output, so the pointer must still be null
    // after both calls.
    EXPECT_EQ(settings, nullptr);
    // The server counted no call, which confirms that the get was answered inside the process.
    EXPECT_EQ(scan.Calls("SCAN_getSavedAttributes"), 0);
}

using PageInfoCall = std::function<ConcordResult(int32_t job, int32_t page, ScanAttributes**)>;

TEST_F(SavedAttributes, PageAndThumbnailRequestsDifferOnlyInTheirName)
{
    struct Case
    {
        const char* what;
        // Takes just the job, the page and the output, so one loop can drive all four functions;
        // each lambda supplies the session and, where needed, mailbox and password.
        PageInfoCall call;
        bool inMailbox;
        const char* width;
    };
    const Case cases[] = {
        {"page",
         [&](int32_t j, int32_t p, ScanAttributes** i) {
             return SCAN_getScanPageInfo(session, j, p, i, nullptr);
         },
         false, "2480"},
        {"thumbnail",
         [&](int32_t j, int32_t p, ScanAttributes** i) {
             return SCAN_getScanThumbInfo(session, j, p, i, nullptr);
         },
         false, "124"},
        {"page in the mailbox",
         [&](int32_t j, int32_t p, ScanAttributes** i) {
             return SCAN_getScanPageInfoInMailbox(session, "Sales", "pw", j, p, i, nullptr);
         },
         true, "2480"},
        {"thumbnail in the mailbox",
         [&](int32_t j, int32_t p, ScanAttributes** i) {
             return SCAN_getScanThumbInfoInMailbox(session, "Sales", "pw", j, p, i, nullptr);
         },
         true, "124"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each job is asked for where it lives: 1001 belongs to the session's own scans, 2001 to
        // the Sales mailbox. Both have a page 1.
        const int32_t job = c.inMailbox ? 2001 : 1001;
        ScanAttributes* info = nullptr;
        ASSERT_EQ(c.call(job, 1, &info), 0);
        // Page 1 of job 1001 is sent as "1", "1001" and the session id. The mailbox forms put "pw"
        // and "Sales" before the session id.
        Items sent = {"1", std::to_string(job)};
        if (c.inMailbox)
            sent.insert(sent.end(), {"pw", "Sales"});
        sent.push_back(SessionItem());
        EXPECT_EQ(LastRequest(), sent);
        ASSERT_NE(info, nullptr);
        // The first digit of the width picks the height: "2480" begins with 2 and goes with 3508,
        // while "124" does not and goes with 175.
        EXPECT_EQ(PairsOf(*info), (Pairs{{"JOB", std::to_string(job)},
                                         {"PAGE", "1"},
                                         {"WIDTH", c.width},
                                         {"HEIGHT", c.width[0] == '2' ? "3508" : "175"}}));
        ReleaseScanAttributes(info, /*releaseRecord=*/true);

        // Gives info a non-null start, so the null check shows that the failed call cleared it.
        // Page 9 lies beyond the two pages of job 1001 and the single page of job 2001.
        ScanAttributes placeholder{};
        info = &placeholder;
        EXPECT_EQ(c.call(job, 9, &info), -15) << "a page the job does not have";
        EXPECT_EQ(info, nullptr) << "a reply without a list";
    }
}

// Three refusals with different results: no mailbox at all gives -15, a mailbox without its
// password -2, and a mailbox's job asked for without naming the mailbox -50. The first two
// requests are seen to reach the server with the missing items marked absent.
TEST_F(SavedAttributes, PageInformationInAnAbsentMailboxIsTheServersToRefuse)
{
    ScanAttributes* info = nullptr;
    EXPECT_EQ(SCAN_getScanPageInfoInMailbox(session, nullptr, nullptr, 2001, 1, &info, nullptr),
              -15);
    EXPECT_EQ(LastRequest(), (Items{"1", "2001", "<absent>", "<absent>", SessionItem()}));
    EXPECT_EQ(SCAN_getScanThumbInfoInMailbox(session, "Sales", nullptr, 2001, 1, &info, nullptr),
              -2);
    EXPECT_EQ(LastRequest(), (Items{"1", "2001", "<absent>", "Sales", SessionItem()}));
    EXPECT_EQ(SCAN_getScanPageInfo(session, 2001, 1, &info, nullptr), -50)
        << "a job of a mailbox is not the session's";
    EXPECT_EQ(info, nullptr);
}

} // namespace
