// cquarn's tab-template operations against the simulated print server, with and without the
// extended operations: the session with the handle's credentials, extended records travelling
// as they are, the fallbacks to the old operations (conversions, refusals without an old call,
// conversions that cannot allocate, which failures lead to them), bridged calls, and the local
// frees and client version. This executable exports the runtime's zero-filling allocation and
// string duplication, which forward to the runtime's own unless a test makes one kind fail.
#include "C10Connection.h"
#include "HandleCredentials.h"
#include "cquarn.h"
#include "printsim/PrintSim.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <dlfcn.h>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// Counts entries into the bridge function below. A test sets it to 0 first, so one bridged call
// reads 1.
std::atomic<int32_t> g_bridgedTemplateCalls{0};

// The allocations that fail while a FailingAllocations lives: blocks of this many elements of
// this size, and duplications of this text.
std::atomic<int64_t> g_failingCount{-1};
std::atomic<int64_t> g_failingSize{-1};
// Compared by content and not by address, so a string decoded from the server's answer matches the
// literal a test names. Only the pointer is kept, so the text must outlive the guard that set it.
std::atomic<const char*> g_failingText{nullptr};
std::atomic<int32_t> g_failedAllocations{0};

// RTLD_NEXT searches the libraries after this executable, which is how an override here reaches
// the runtime's function of the same name. A plain lookup would find the override again and
// recurse without end. `name` and `Function` must agree, since the cast checks nothing.
template <typename Function> Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

// Default visibility lets calls made inside the shared libraries resolve to this definition ahead
// of the runtime's own. The signature has to stay that of the runtime's function, as callers were
// built against that one.
extern "C" __attribute__((visibility("default"))) void* concord_core_calloc(int64_t count,
                                                                          int64_t size)
{
    // A static local is looked up once, and its initialisation is thread-safe, which matters
    // because calls on tickets allocate from other threads too.
    static const auto next = Next<void* (*)(int64_t, int64_t)>("concord_core_calloc");
    // With 3 and the size of a pointer armed, a request for 3 pointers fails, while 3 integers or
    // 4 pointers go on to the runtime.
    if (count == g_failingCount && size == g_failingSize) {
        ++g_failedAllocations;
        return nullptr;
    }
    return next(count, size);
}

extern "C" __attribute__((visibility("default"))) char* concord_core_strdup(const char* text)
{
    static const auto next = Next<char* (*)(const char*)>("concord_core_strdup");
    const char* failing = g_failingText;
    // Null on either side skips the comparison, so strcmp never receives it. A null `text` is left
    // to the runtime's function, as without the override.
    if (text != nullptr && failing != nullptr && std::strcmp(text, failing) == 0) {
        ++g_failedAllocations;
        return nullptr;
    }
    return next(text);
}

// Found by name over the process: the test executable exports it. NEW_BRIDGE_TAB_addTemplateEx
// stays missing.
extern "C" __attribute__((visibility("default"))) ConcordResult
NEW_BRIDGE_TAB_getTemplatesEx(ConcordSessionHandle*, ConcordTabTemplateEx***, int32_t* count,
                              ConcordNBTicket*)
{
    ++g_bridgedTemplateCalls;
    *count = 42;
    // With the 42 above, a result that marks the answer as this function's: it is neither success
    // nor the -100 that leads an extended call to the old operation.
    return 6;
}

namespace {

using Values = std::vector<int32_t>;
using Text = std::optional<std::string>;

// Fills the twelve numbers in a row from `base`: with base 10, values[0] is 10 and values[11] is
// 21. A key or second string of nullopt stands for a missing string, which is distinct from an
// empty one.
printsim::TabTemplateEntry Template(Text key, Text second, int32_t base, Values list)
{
    printsim::TabTemplateEntry entry{std::move(key), std::move(second), {}, std::move(list)};
    for (int32_t i = 0; i < 12; ++i)
        entry.values[static_cast<std::size_t>(i)] = base + i;
    return entry;
}

// The account matches the credentials TabServer gives its handle, so a session opens unless a test
// changes them. With `offersExtended` false the extended operations answer -100, which sets off
// the fallbacks under test.
printsim::Scenario Server(bool offersExtended, std::vector<printsim::TabTemplateEntry> templates = {})
{
    printsim::Scenario scenario;
    scenario.AddUser("admin", "secret");
    scenario.tab.offersExtended = offersExtended;
    scenario.tab.templates = std::move(templates);
    return scenario;
}

// An extended template of the caller's: its strings and value list live with it.
struct CallerTemplate
{
    // The members are filled before the body runs, so the record can point into them. The caller
    // must keep this object alive for as long as a call may read the record.
    CallerTemplate(std::string key, Values list) : key(std::move(key)), values(std::move(list))
    {
        // `this->` picks the member, because the parameter of the same name has already been moved
        // from.
        record.string1 = this->key.data();
        // 101 and 112 mark the first and last of the twelve numbers. A test recognises this
        // template on the server by values[0] being 101 where the stored one had 10.
        record.value1 = 101;
        record.value12 = 112;
        // An empty list goes out as a null pointer with a count of 0, so the result doesn't depend
        // on what data() returns for an empty vector.
        record.valueList = values.empty() ? nullptr : values.data();
        record.valueCount = static_cast<int32_t>(values.size());
    }
    // The record points into this object's own string and vector, so a copy would keep pointing at
    // the original's. Deleting the copy also suppresses the implicit move, which could leave a
    // short key's pointer dangling.
    CallerTemplate(const CallerTemplate&) = delete;

    std::string key;
    Values values;
    ConcordTabTemplateEx record{};
};

// An extended job of the caller's with one setting per value list.
struct CallerJob
{
    // `label` and `values` are in place before the body runs, and `values` isn't changed
    // afterwards, so the pointers into its inner lists stay valid.
    explicit CallerJob(std::vector<Values> lists) : values(std::move(lists))
    {
        for (Values& list : values) {
            ConcordTabSettingEx setting{};
            setting.string1 = label.data();
            // The size is read before the push, so the settings are numbered from 1: three lists
            // give value1 of 1, 2 and 3.
            setting.value1 = static_cast<int32_t>(settings.size()) + 1;
            setting.valueList = list.data();
            setting.valueCount = static_cast<int32_t>(list.size());
            settings.push_back(setting);
        }
        // string1 is left null on purpose of the checks: the tests expect it to come back missing
        // while string2 reads "chapter".
        record.string2 = label.data();
        record.value5 = 5;
        // Taken after the loop, because push_back may move the settings to a new block and would
        // leave an earlier pointer dangling.
        record.settings = settings.data();
        record.settingCount = static_cast<int32_t>(settings.size());
    }
    CallerJob(const CallerJob&) = delete;

    std::string label = "chapter";
    std::vector<Values> values;
    std::vector<ConcordTabSettingEx> settings;
    ConcordTabJobEx record{};
};

// A null list gives an empty result whatever the count says. Otherwise `count` must not exceed the
// elements that are there.
Values TemplateListOf(const int32_t* list, int32_t count)
{
    return list != nullptr ? Values(list, list + count) : Values{};
}

// Keeps a null string apart from an empty one, which a plain std::string could not.
Text TemplateTextOf(const char* text) { return text != nullptr ? Text(text) : std::nullopt; }

// Releases an extended template list the library handed out: what each record holds, each
// record, then the array.
void ReleaseTemplates(ConcordTabTemplateEx** list, int32_t count)
{
    // The null check sits in the loop condition, so a null list with a count above 0 is never
    // indexed.
    for (int32_t i = 0; list != nullptr && i < count; ++i) {
        // The contents go first, since this call reads the record's pointers. It leaves the
        // record's own block, which the next line releases.
        EXPECT_EQ(TAB_freeConcordTabTemplateEx(list[i], nullptr), 0);
        concord_core_free(list[i]);
    }
    concord_core_free(list);
}

// Works in the same two steps as for templates, contents before block. Anything a test still wants
// from the job's settings has to be read before this.
void ReleaseJob(ConcordTabJobEx* job)
{
    EXPECT_EQ(TAB_freeConcordTabJobEx(job, nullptr), 0);
    concord_core_free(job);
}

// While it lives, the runtime cannot allocate blocks of `count` elements of `size` bytes nor
// duplicate `text` (-1 and null: none).
class FailingAllocations
{
public:
    // The guard works through globals, so two must not overlap: the second would overwrite the
    // first's settings, and whichever ends first would disarm both. The count is set last and
    // cleared first, so a new size is never paired with an old count.
    FailingAllocations(int64_t count, int64_t size, const char* text)
    {
        g_failedAllocations = 0;
        g_failingText = text;
        g_failingSize = size;
        g_failingCount = count;
    }
    ~FailingAllocations()
    {
        g_failingCount = -1;
        g_failingSize = -1;
        g_failingText = nullptr;
    }
    // A copy's destructor would lift the failures while the original still lives.
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;

    // Covers both kinds of failure since this guard was built. A result of 0 means that the code
    // under test never asked for the armed allocation.
    int32_t Failures() const { return g_failedAllocations; }
};

// A simulated server with a TAB session open on a connection that holds its credentials.
class TabServer
{
public:
    // Only prepares the handle; a test calls Open() itself, so that it can check the result. The
    // credentials must be there by then, because opening a session uses them.
    explicit TabServer(printsim::Scenario scenario) : sim(std::move(scenario))
    {
        GiveCredentials(connection.handle, "admin", "secret");
    }
    ~TabServer()
    {
        // A null server means that no session was opened, or that a test has closed it and cleared
        // the field. The body runs before the members are destroyed, so the connection and the
        // simulator are still up for this call.
        if (session.server != nullptr)
            TAB_closeSession(&session, nullptr);
    }
    TabServer(const TabServer&) = delete;

    ConcordResult Open() { return TAB_openSession(connection.handle, &session, nullptr); }
    int32_t Calls(const char* operation) { return sim.Server().CallCount(operation); }
    // Hands back a copy, so a test compares a snapshot. Call it again after a further operation to
    // see that operation's effect.
    printsim::TabScenario Tab()
    {
        return sim.State().With([](printsim::ServerData& data) { return data.scenario.tab; });
    }
    std::string LastCall() const { return connection.handle->lastCall; }

    // Declaration order matters: the connection takes its port from the simulator, and destruction
    // in reverse order drops the connection while the simulator still exists.
    printsim::PrintSim sim;
    C10Connection connection{sim.Port()};
    ConcordSessionHandle session{};
};

// The three templates cover the conversion's cases: Blue has exactly eight list values, Green
// lacks a string, and Red has nine, of which an old record carries eight.
class TabTemplates : public testing::Test
{
protected:
    // The server's three templates, the second without its second string.
    const std::vector<printsim::TabTemplateEntry> templates = {
        Template("Blue", "three", 10, {13, 14, 15, 16, 17, 18, 19, 20}),
        Template("Green", std::nullopt, 30, {33, 34, 35, 36, 37, 38, 39, 40}),
        Template("Red", "nine", 50, {1, 2, 3, 4, 5, 6, 7, 8, 9}),
    };
};

TEST_F(TabTemplates, SessionsOpenWithTheHandlesCredentials)
{
    TabServer server(Server(true));
    ASSERT_EQ(server.connection.result, 0);
    ASSERT_EQ(server.Open(), 0);
    EXPECT_EQ(server.session.server, server.connection.handle);
    EXPECT_GT(server.session.sessionId, 0);

    ConcordSessionHandle refused{};
    // A wrong password is noticed by the server, so this attempt still counts as a call there,
    // unlike the three with a null argument that follow.
    GiveCredentials(server.connection.handle, "admin", "wrong");
    EXPECT_EQ(TAB_openSession(server.connection.handle, &refused, nullptr), -15);
    EXPECT_EQ(TAB_openSession(nullptr, &refused, nullptr), -12);
    EXPECT_EQ(trpc_blocking_TAB_openSession(nullptr, &refused, nullptr), -12);
    EXPECT_EQ(TAB_openSession(server.connection.handle, nullptr, nullptr), -12)
        << "a session nobody could close is never opened";
    // Of the five attempts, the first and the one with the wrong password reach the server. The
    // three answered -12 are refused in the client.
    EXPECT_EQ(server.Calls("TAB_openSession"), 2) << "nothing sent without a handle or a session";
}

TEST_F(TabTemplates, ExtendedRecordsTravelAsTheyAreWhereTheServerOffersThem)
{
    TabServer server(Server(true, templates));
    ASSERT_EQ(server.Open(), 0);

    ConcordTabTemplateEx** list = nullptr;
    // Starting at -1 shows that the call wrote the count, even where it writes 0.
    int32_t count = -1;
    ASSERT_EQ(TAB_getTemplatesEx(&server.session, &list, &count, nullptr), 0);
    ASSERT_EQ(count, 3);
    // Nine values are one more than the old record holds, so they can have come only by the
    // extended operation.
    EXPECT_EQ(list[2]->valueCount, 9);
    EXPECT_EQ(TemplateListOf(list[2]->valueList, list[2]->valueCount), Values({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    ReleaseTemplates(list, count);

    // Six values are accepted here, while the fallback to an old server refuses such a template
    // with -1.
    CallerTemplate six("Six", {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(TAB_addTemplateEx(&server.session, &six.record, nullptr), 0);
    EXPECT_EQ(server.Tab().templates.back().valueList, six.values);

    CallerJob job({{1, 2, 3, 4, 5, 6, 7, 8, 9}});
    EXPECT_EQ(TAB_setTabsEx(&server.session, "job1", &job.record, nullptr), 0);
    ConcordTabJobEx* read = nullptr;
    ASSERT_EQ(TAB_getTabsEx(&server.session, "job1", &read, nullptr), 0);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(TemplateListOf(read->settings[0].valueList, read->settings[0].valueCount), job.values[0]);
    ReleaseJob(read);

    // The results above could also come through a fallback for some inputs; zero calls to the old
    // operations rule that out.
    for (const char* old : {"TAB_getTemplates", "TAB_addTemplate", "TAB_setTabs", "TAB_getTabs"})
        EXPECT_EQ(server.Calls(old), 0) << old;
}

TEST_F(TabTemplates, DeletionsNameWhatTheyRemove)
{
    TabServer server(Server(true, templates));
    ASSERT_EQ(server.Open(), 0);
    CallerJob job({Values{1}});
    // Gives the job some tabs first, so that the empty map at the end is the deletion's doing.
    ASSERT_EQ(TAB_setTabsEx(&server.session, "job1", &job.record, nullptr), 0);

    EXPECT_EQ(TAB_deleteTemplate(&server.session, "Green", nullptr), 0);
    // The first deletion removed Green, so the same key now gets the server's -15.
    EXPECT_EQ(TAB_deleteTemplate(&server.session, "Green", nullptr), -15);
    EXPECT_EQ(TAB_deleteTabs(&server.session, "job1", nullptr), 0);
    EXPECT_EQ(TAB_deleteTabs(&server.session, nullptr, nullptr), -1);
    const printsim::TabScenario tab = server.Tab();
    ASSERT_EQ(tab.templates.size(), 2u);
    // Red moves from index 2 to index 1 once Green is gone, which also shows that its neighbours
    // were left alone.
    EXPECT_EQ(tab.templates[1].string1, Text("Red"));
    EXPECT_TRUE(tab.tabs.empty());
}

TEST_F(TabTemplates, AnOldServersTemplatesArriveAsExtendedOnes)
{
    TabServer server(Server(false, templates));
    ASSERT_EQ(server.Open(), 0);

    ConcordTabTemplateEx** list = nullptr;
    int32_t count = -1;
    ASSERT_EQ(TAB_getTemplatesEx(&server.session, &list, &count, nullptr), 0);
    ASSERT_EQ(count, 3);
    // Pairs records by index, so the conversion must keep the server's order as well as the
    // contents.
    for (int32_t i = 0; i < count; ++i) {
        const printsim::TabTemplateEntry& sent = templates[static_cast<std::size_t>(i)];
        const ConcordTabTemplateEx& got = *list[i];
        SCOPED_TRACE(*sent.string1);
        EXPECT_EQ(TemplateTextOf(got.string1), sent.string1);
        EXPECT_EQ(TemplateTextOf(got.string2), sent.string2);
        EXPECT_EQ(got.value1, sent.values[0]);
        EXPECT_EQ(got.value12, sent.values[11]);
        EXPECT_EQ(got.valueCount, 8);
        // For Red the stored list is 1 to 9 and the expected one 1 to 8: the ninth value has no
        // place in the old record.
        EXPECT_EQ(TemplateListOf(got.valueList, got.valueCount), Values(sent.valueList.begin(), sent.valueList.begin() + 8))
            << "the old record's value13 to value20";
    }
    ReleaseTemplates(list, count);
    // One attempt at the extended operation, then one old call. The handle's last call then names
    // the old operation, the one that gave the answer.
    EXPECT_EQ(server.Calls("TAB_getTemplatesEx"), 1);
    EXPECT_EQ(server.Calls("TAB_getTemplates"), 1);
    EXPECT_EQ(server.LastCall(), "TAB_getTemplates");
}

// Starting a call on a ticket only reports that it was started; the operation's own result is
// collected here. The wait destroys the ticket, so it must not be waited on again. The initial -1
// keeps a result that was never stored from passing for 0.
ConcordResult Finished(ConcordNBTicket& ticket)
{
    ConcordResult result = -1;
    EXPECT_EQ(nb_wait_check_progress_and_destroy(&ticket, nullptr, nullptr, &result), 0);
    return result;
}

// The job-properties module's road, each step on a ticket of its own: the fallback runs on the
// ticket's thread and waits there for its inner calls.
TEST_F(TabTemplates, TheModulesStepsRunOnTicketsAgainstAnOldServer)
{
    TabServer server(Server(false, templates));
    ConcordNBTicket opening{};
    ASSERT_EQ(TAB_openSession(server.connection.handle, &server.session, &opening), 0);
    ASSERT_EQ(Finished(opening), 0);

    // The list and count are filled while the ticket runs, so they must outlive it and be read
    // only after Finished().
    ConcordTabTemplateEx** list = nullptr;
    int32_t count = 0;
    ConcordNBTicket reading{};
    ASSERT_EQ(TAB_getTemplatesEx(&server.session, &list, &count, &reading), 0);
    EXPECT_EQ(Finished(reading), 0);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(list[1]->valueCount, 8);
    ReleaseTemplates(list, count);

    // The template likewise has to stay alive until its ticket is finished, because the fallback
    // reads it on the ticket's thread.
    CallerTemplate added("Yellow", {1, 2, 3, 4, 5, 6, 7, 8});
    ConcordNBTicket adding{};
    ASSERT_EQ(TAB_addTemplateEx(&server.session, &added.record, &adding), 0);
    EXPECT_EQ(Finished(adding), 0);
    EXPECT_EQ(server.Tab().templates.back().string1, Text("Yellow"));

    ConcordNBTicket closing{};
    ASSERT_EQ(TAB_closeSession(&server.session, &closing), 0);
    EXPECT_EQ(Finished(closing), 0);
    // The session was closed on the ticket above; without this the destructor would close it a
    // second time.
    server.session.server = nullptr;
}

TEST_F(TabTemplates, AnOldServerWithoutTemplatesStoresNothing)
{
    TabServer server(Server(false));
    ASSERT_EQ(server.Open(), 0);
    // Gives `list` a starting value that is neither null nor anything the library could return, so
    // a write of either kind would show.
    ConcordTabTemplateEx* untouched[1] = {};
    ConcordTabTemplateEx** list = untouched;
    int32_t count = -1;
    EXPECT_EQ(TAB_getTemplatesEx(&server.session, &list, &count, nullptr), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(list, untouched);
}

// Every allocation of the conversion of an old list may fail: the caller then gets the client's
// out-of-memory result, a count of 0 and no list (and nothing is left allocated).
TEST_F(TabTemplates, AnOldListThatCannotBeConvertedGivesTheMemoryErrorAndNoTemplates)
{
    struct Case
    {
        const char* what;
        int64_t count;
        int64_t size;
        const char* text;
    };
    // The armed sizes follow the conversion of the three templates: one array of 3 pointers, then
    // for each template a record and a list of 8 integers. The last case arms no block (-1, -1)
    // but the duplication of "Green", the second template's key, so the failure is not at the
    // first record.
    const Case cases[] = {
        {"the pointer array", 3, sizeof(ConcordTabTemplateEx*), nullptr},
        {"each record", 1, sizeof(ConcordTabTemplateEx), nullptr},
        {"each value list", 8, sizeof(int32_t), nullptr},
        {"one string", -1, -1, "Green"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TabServer server(Server(false, templates));
        ASSERT_EQ(server.Open(), 0);
        ConcordTabTemplateEx* untouched[1] = {};
        ConcordTabTemplateEx** list = untouched;
        int32_t count = -1;
        {
            // The inner block limits the failures to this one call. The checks after it and the
            // closing of the session allocate normally again.
            const FailingAllocations failing(c.count, c.size, c.text);
            EXPECT_EQ(TAB_getTemplatesEx(&server.session, &list, &count, nullptr), -11);
            // Without this a case could pass for another reason, for instance if the conversion
            // began to ask for blocks of a different shape.
            EXPECT_GT(failing.Failures(), 0) << "the conversion asks for that allocation";
        }
        EXPECT_EQ(count, 0);
        EXPECT_EQ(list, untouched);
        // The old operation was reached, so the -11 comes from converting its answer and not from
        // a refused call.
        EXPECT_EQ(server.Calls("TAB_getTemplates"), 1);
    }
}

// Adding or changing through an old server needs a template of exactly eight values that are
// there to read; otherwise the call answers -1 and the old operation is never called.
TEST_F(TabTemplates, AnOldServerTakesOnlyTemplatesOfEightValues)
{
    struct Case
    {
        const char* name;
        bool modifies;
        Values values;
        bool dropsList;
        ConcordResult result;
    };
    // Six, seven and nine values surround the one accepted length of eight, for adding and
    // modifying between them.
    const Case cases[] = {
        {"add 6", false, {1, 2, 3, 4, 5, 6}, false, -1},
        {"add 8", false, {1, 2, 3, 4, 5, 6, 7, 8}, false, 0},
        {"add 8 without the list", false, {1, 2, 3, 4, 5, 6, 7, 8}, true, -1},
        {"modify 7", true, {1, 2, 3, 4, 5, 6, 7}, false, -1},
        {"modify 9", true, {1, 2, 3, 4, 5, 6, 7, 8, 9}, false, -1},
        {"modify 8", true, {8, 7, 6, 5, 4, 3, 2, 1}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TabServer server(Server(false, templates));
        ASSERT_EQ(server.Open(), 0);
        // The key is already on the server, so an accepted call of either kind shows in the first
        // template, whose values[0] goes from 10 to 101.
        CallerTemplate caller("Blue", c.values);
        // valueCount stays 8 while the pointer goes, which shows that the right count alone isn't
        // enough.
        if (c.dropsList)
            caller.record.valueList = nullptr;
        const auto call = c.modifies ? TAB_modifyTemplateEx : TAB_addTemplateEx;
        EXPECT_EQ(call(&server.session, &caller.record, nullptr), c.result);
        const char* old = c.modifies ? "TAB_modifyTemplate" : "TAB_addTemplate";
        EXPECT_EQ(server.Calls(old), c.result == 0 ? 1 : 0);
        EXPECT_EQ(caller.values, c.values) << "the caller's template is only read";
        const printsim::TabTemplateEntry kept = server.Tab().templates.front();
        // Compares two truths, so it checks both ways: an accepted list is stored, and a refused
        // one is not. It works because no case uses Blue's original list of 13 to 20.
        EXPECT_EQ(kept.valueList == c.values, c.result == 0);
        EXPECT_EQ(kept.values[0], c.result == 0 ? 101 : 10);
    }
}

TEST_F(TabTemplates, AnOldServerIsAskedWithANullTemplateForNone)
{
    TabServer server(Server(false));
    ASSERT_EQ(server.Open(), 0);
    // A null template is passed on and not refused for its length. The result is -1 either way, so
    // the call count below is what tells the two apart.
    EXPECT_EQ(TAB_addTemplateEx(&server.session, nullptr, nullptr), -1) << "the server's refusal";
    EXPECT_EQ(server.Calls("TAB_addTemplate"), 1);
}

TEST_F(TabTemplates, AnOldServerKeepsTabsInTheOldFormAndHandsThemBackExtended)
{
    TabServer server(Server(false));
    ASSERT_EQ(server.Open(), 0);
    // One list is shorter than eight, one fits exactly and one is empty, which are the three
    // lengths an old setting can take.
    CallerJob job({{7, 8, 9}, {1, 2, 3, 4, 5, 6, 7, 8}, {}});
    job.settings[2].string1 = nullptr;
    ASSERT_EQ(TAB_setTabsEx(&server.session, "job1", &job.record, nullptr), 0);

    const printsim::TabJobEntry kept = server.Tab().tabs.at("job1");
    ASSERT_EQ(kept.settings.size(), 3u);
    // Three values are filled up with five zeros; the empty list below becomes eight zeros.
    EXPECT_EQ(kept.settings[0].valueList, Values({7, 8, 9, 0, 0, 0, 0, 0}));
    EXPECT_EQ(kept.settings[2].valueList, Values(8, 0));
    EXPECT_EQ(kept.settings[2].string1, std::nullopt);
    EXPECT_EQ(kept.string1, std::nullopt);
    EXPECT_EQ(kept.string2, Text("chapter"));

    ConcordTabJobEx* read = nullptr;
    ASSERT_EQ(TAB_getTabsEx(&server.session, "job1", &read, nullptr), 0);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->value5, 5);
    EXPECT_EQ(TemplateTextOf(read->string1), std::nullopt);
    ASSERT_EQ(read->settingCount, 3);
    for (int32_t i = 0; i < read->settingCount; ++i) {
        const ConcordTabSettingEx& setting = read->settings[i];
        EXPECT_EQ(setting.value1, i + 1);
        // The padding isn't undone on the way back: the setting sent with 3 values returns with 8,
        // the last five of them 0.
        EXPECT_EQ(setting.valueCount, 8);
        EXPECT_EQ(TemplateListOf(setting.valueList, 8), kept.settings[static_cast<std::size_t>(i)].valueList);
    }
    EXPECT_EQ(TemplateTextOf(read->settings[2].string1), std::nullopt);
    ReleaseJob(read);
    EXPECT_EQ(server.LastCall(), "TAB_getTabs");
}

TEST_F(TabTemplates, ASettingTooLongForAnOldServerIsRefusedWithoutAnOldCall)
{
    TabServer server(Server(false));
    ASSERT_EQ(server.Open(), 0);
    // Only the middle setting is too long, with nine values. The whole job is refused all the
    // same, and nothing of the settings that would fit is stored.
    CallerJob job({{1, 2}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {3}});
    EXPECT_EQ(TAB_setTabsEx(&server.session, "job1", &job.record, nullptr), -1);
    EXPECT_EQ(server.Calls("TAB_setTabs"), 0);
    EXPECT_TRUE(server.Tab().tabs.empty());
}

TEST_F(TabTemplates, AnOldServerWithoutTabsGivesNoJobAndANullJobRemovesThem)
{
    TabServer server(Server(false));
    ASSERT_EQ(server.Open(), 0);
    ConcordTabJobEx placeholder{};
    // Starts at a real object, so the null found afterwards must have been written by the call.
    // The template list, by contrast, is left as it was when the server has none.
    ConcordTabJobEx* read = &placeholder;
    EXPECT_EQ(TAB_getTabsEx(&server.session, "unknown", &read, nullptr), 0);
    EXPECT_EQ(read, nullptr);

    CallerJob job({Values{1}});
    ASSERT_EQ(TAB_setTabsEx(&server.session, "job1", &job.record, nullptr), 0);
    EXPECT_EQ(TAB_setTabsEx(&server.session, "job1", nullptr, nullptr), 0);
    // The null job is sent to the old operation too, so it counts as the second call after the one
    // that stored the tabs.
    EXPECT_EQ(server.Calls("TAB_setTabs"), 2);
    EXPECT_TRUE(server.Tab().tabs.empty());
}

// Only -100 of the extended operation leads to the old one; every other answer is the
// caller's as it is.
TEST_F(TabTemplates, OnlyAnOperationTheServerLacksLeadsToTheOldOne)
{
    TabServer server(Server(true, templates));
    ASSERT_EQ(server.Open(), 0);
    CallerTemplate eight("Blue", {1, 2, 3, 4, 5, 6, 7, 8});
    CallerJob job({Values{1}});
    struct Case
    {
        const char* operation;
        const char* old;
        ConcordResult status;
        std::function<ConcordResult()> call;
    };
    ConcordTabTemplateEx** list = nullptr;
    int32_t count = 0;
    ConcordTabJobEx* read = nullptr;
    ConcordSessionHandle* const session = &server.session;
    // The statuses include -99, right beside the -100 that leads to a fallback, so a check for a
    // range of results would be caught. The lambdas refer to the locals above and run within this
    // test.
    const Case cases[] = {
        {"TAB_getTemplatesEx", "TAB_getTemplates", -15,
         [&] { return TAB_getTemplatesEx(session, &list, &count, nullptr); }},
        {"TAB_addTemplateEx", "TAB_addTemplate", -1,
         [&] { return TAB_addTemplateEx(session, &eight.record, nullptr); }},
        {"TAB_modifyTemplateEx", "TAB_modifyTemplate", -99,
         [&] { return TAB_modifyTemplateEx(session, &eight.record, nullptr); }},
        {"TAB_getTabsEx", "TAB_getTabs", -12,
         [&] { return TAB_getTabsEx(session, "job1", &read, nullptr); }},
        {"TAB_setTabsEx", "TAB_setTabs", -50,
         [&] { return TAB_setTabsEx(session, "job1", &job.record, nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // Makes the simulator answer this operation with the given status, although the server
        // offers the operation.
        server.sim.SetSwitch(c.operation, c.status);
        EXPECT_EQ(c.call(), c.status);
        EXPECT_EQ(server.Calls(c.old), 0);
        EXPECT_EQ(server.LastCall(), c.operation);
    }
    // Both still have their starting values: the failed reads handed out neither a count nor a
    // job.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(read, nullptr);
}

TEST_F(TabTemplates, ABridgedCallIsTheBridgeFunctionsWithoutFallback)
{
    TabServer server(Server(false, templates));
    ASSERT_EQ(server.Open(), 0);
    ConcordServerHandle* const handle = server.connection.handle;
    // Sends the handle's calls to functions found by name in this process. Both fields are set
    // here, and both are put back before the session is closed.
    handle->bridge = 1;
    handle->bridgeLookup = 1;
    CallerTemplate eight("Blue", {1, 2, 3, 4, 5, 6, 7, 8});
    // No bridge function of that name is exported, which gives -100. From a server that status
    // would lead to the old operation, but here it goes straight to the caller.
    EXPECT_EQ(TAB_addTemplateEx(&server.session, &eight.record, nullptr), -100);
    ConcordTabTemplateEx** list = nullptr;
    int32_t count = 0;
    g_bridgedTemplateCalls = 0;
    EXPECT_EQ(TAB_getTemplatesEx(&server.session, &list, &count, nullptr), 6);
    EXPECT_EQ(g_bridgedTemplateCalls, 1);
    EXPECT_EQ(count, 42);
    // Restored before the destructor runs, so that closing the session goes to the server again.
    handle->bridge = 0;
    handle->bridgeLookup = 0;
    for (const char* operation : {"TAB_addTemplateEx", "TAB_addTemplate", "TAB_getTemplatesEx",
                                  "TAB_getTemplates"})
        EXPECT_EQ(server.Calls(operation), 0) << operation;
}

TEST(TabLocal, FreesAndTheClientVersionNeedNoConnection)
{
    int32_t major = 0;
    int32_t minor = 0;
    TAB_client_api_version(&major, &minor, nullptr);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 2);

    // Each of the four frees takes null and answers 0, so callers may release a result they never
    // received.
    EXPECT_EQ(TAB_freeConcordTabTemplate(nullptr, nullptr), 0);
    EXPECT_EQ(TAB_freeConcordTabTemplateEx(nullptr, nullptr), 0);
    EXPECT_EQ(TAB_freeConcordTabJob(nullptr, nullptr), 0);
    EXPECT_EQ(TAB_freeConcordTabJobEx(nullptr, nullptr), 0);

    // A record's contents go, the block stays the caller's (the sanitizer run sees both).
    ConcordTabTemplateEx record{};
    // The string and the list come from the runtime's allocation, because the library releases
    // them with the runtime's free. The record itself is on the stack, so releasing its block as
    // well would be an error.
    record.string1 = RuntimeCopy("Blue");
    record.valueList = static_cast<int32_t*>(concord_core_calloc(3, sizeof(int32_t)));
    record.valueCount = 3;
    EXPECT_EQ(TAB_freeConcordTabTemplateEx(&record, nullptr), 0);
    // The count isn't reset, so after the free it no longer says that there are values to read.
    EXPECT_EQ(record.valueCount, 3);
}

} // namespace
