// UI sessions without a display: the job manager's starting lists and reductions, what OK,
// Cancel and Print keep, the constraint-check request, two sessions on one server, and the
// services the window asks of its session.
#include "FakeWindow.h"
#include "HostList.h"
#include "RuntimeFixture.h"

#include "../core/KeyValueTesting.h"

#include "JPJob.h"
#include "JPUISession.h"
#include "JobManager.h"
#include "QnControlInfo.h"
#include "QnModelResult.h"
#include "QnOptionControl.h"
#include "QnUnknownSetting.h"
#include "SDMHeap.h"
#include "StrUtl.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <functional>

namespace {

// Tests open a session with Open, install a FakeWindowFactory when a window has to answer, and
// finish with Run or DeleteUISession. The jobs move from the server into the session and come back
// when it ends, so the server's job list reads differently depending on where in that path a test
// looks.
class UISession : public RuntimeFixture
{
protected:

    // A session over the fixture's server, begun with its model prepared.
    JPUISession& Open(JPUIScope scope)
    {
        const int32_t id = control.CreateUISession(m_handle, scope);
        // An EXPECT rather than an ASSERT, since the fatal form needs a function returning void
        // and this one returns a reference.
        EXPECT_NE(id, kJPNoSession);
        const JPUIInfo info{};
        control.BeginUISession(id, &info);
        // The reference is good until the session is deleted, which both Run and DeleteUISession
        // do; tests keep the server, not the session, for checks made afterwards.
        return *control.GetUISession(id);
    }

    // Runs the session's window (the installed user) and deletes the session.
    JPRETURN_CODE Run(JPUISession& session, const SDMKeyValueList* pairs = nullptr)
    {
        // Starts at a value no test expects (the expected codes are 0, 1 and 2), so an OpenUI that
        // writes no code cannot pass for a result.
        JPRETURN_CODE code = -1;
        const JPUIInfo info{};
        // With pairs given, the call is the constraint check: the pairs are set without the modal
        // window being shown. With null it runs the window and the code tells how it was closed.
        control.OpenUI(session.m_nSessionID, &info, nullptr, &code, pairs);
        return code;
    }

    // Two jobs that differ on purpose: the first lists attributes next to controls without their
    // star, the second is a Looseleaf master and lists no Duplex, so a Duplex found on it later
    // must have been put there by a session.
    JPServer& BeginWithJobs()
    {
        JPServer& server = Begin(HostOf({Device(L"lx6000")}));
        server.AddJob(0, &HostList{{L"ID", L"1"}, {L"title", L"One"}, {L"status", L"held"},
                                   {L"PageSize", L"Letter"}, {L"Duplex", L"None"}},
                      nullptr);
        server.AddJob(0, &HostList{{L"ID", L"2"}, {L"title", L"Two"},
                                   {L"is looseleaf master?", L"yes"}, {L"PageSize", L"A4"}},
                      nullptr);
        return server;
    }

    // Returns a copy, so a list read before a session opens can be compared with the job after the
    // session ends. The server must hold the job at the time of the call: while a session has it,
    // the server's list is empty.
    std::vector<KeyValue> SettingsOf(JPServer& server, int32_t job)
    {
        return server.GetJob(job)->m_settings;
    }
};

// Fixes the element type, so nested braces are read as key and value pairs and not as arguments of
// another vector constructor.
std::vector<KeyValue> List(std::initializer_list<KeyValue> pairs)
{
    return pairs;
}

} // namespace

// Reduction drops a job's attributes, stars the controls' keys and, as a side effect, sets the
// job's document size. One manager serves all the cases, each with a new job, and the three checks
// cover the output, the untouched source list and that side effect.
TEST_F(UISession, ReducesAJobsListToWhatTheModelKnows)
{
    JPServer& server = Begin(HostOf({Device(L"lx6000")}));
    QnControlInfo& model = *server.GetModel(0);
    JobManager jobs(&model, JPUITypeHotFolder);
    struct Case
    {
        const char* what;
        std::vector<KeyValue> attributes;
        std::vector<KeyValue> reduced;
        CStdStr<wchar_t> documentSize;
    };
    // The third case shows how the document size is found: "document size" is empty and is passed
    // over, the page size is CustomPageSize0, so the size comes from the CustomPageSize pair,
    // "612.00 792.00". Both *CustomPageSize pairs stay in the reduced list, the empty one too. The
    // second case names no size at all and gets the unknown setting.
    const Case cases[] = {
        {"attributes go, controls stay starred",
         List({{L"ID", L"1"}, {L"title", L"t"}, {L"PageSize", L"A4"}, {L"*Duplex", L"None"}}),
         List({{L"*PageSize", L"A4"}, {L"*Duplex", L"None"}}), L"A4"},
        {"job keys stay without a star, a custom size without a control",
         List({{L"Chapters", L"1,5"}, {L"*SubsetFinishing", L"True"}, {L"CustomPageSize", L"1 2"},
               {L"ChaptersOn", L"True"}}),
         List({{L"Chapters", L"1,5"}, {L"SubsetFinishing", L"True"},
               {L"*CustomPageSize", L"1 2"}, {L"ChaptersOn", L"True"}}),
         GetUnknownSetting()},
        {"a custom page size gives its size as document size",
         List({{L"document size", L""}, {L"*PageSize", L"CustomPageSize0"},
               {L"*CustomPageSize", L""}, {L"CustomPageSize", L"612.00 792.00"}}),
         List({{L"*PageSize", L"CustomPageSize0"}, {L"*CustomPageSize", L""},
               {L"*CustomPageSize", L"612.00 792.00"}}),
         L"612.00 792.00"},
        {"the document size wins", List({{L"document size", L"Tabloid"}, {L"PageSize", L"A4"}}),
         List({{L"*PageSize", L"A4"}}), L"Tabloid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new job for each case, so a document size set by the case before cannot satisfy the
        // check below.
        JPJob job(0, L"1", L"t", L"pdf", 0);
        job.m_settings = c.attributes;
        std::vector<KeyValue> reduced;
        // Takes the job by reference and writes m_strDocumentSize into it, besides filling the
        // list.
        jobs.GetJobSettings(job, reduced);
        EXPECT_EQ(Pairs(reduced), Pairs(c.reduced));
        EXPECT_EQ(Pairs(job.m_settings), Pairs(c.attributes)); // the job's own list stays until OK
        EXPECT_EQ(job.m_strDocumentSize, c.documentSize);
    }
}

// The UI type decides what a job's list is laid over: the server's defaults in full, the defaults
// without the page size, or no defaults at all.
TEST_F(UISession, StartsEachUITypeFromItsList)
{
    JPServer& server = Begin(HostOf({Device(L"lx6000")}));
    QnControlInfo& model = *server.GetModel(0);
    // Each default tests one rule: *PageSize is the one JPUITypeKRD leaves out, *Duplex collides
    // with the job's own value, and "True" for *QnDuplex is what some types turn into a duplex
    // option.
    const std::vector<KeyValue> defaults =
        List({{L"*PageSize", L"A4"}, {L"*Duplex", L"DuplexNoTumble"}, {L"*QnDuplex", L"True"}});
    JPJob job(0, L"1", L"t", L"pdf", 0);
    // The key has no star, while the default it must replace has one; the two meet because the
    // job's list is reduced first. "ID" must not reach any starting list.
    job.m_settings = List({{L"ID", L"1"}, {L"Duplex", L"None"}});
    struct Case
    {
        JP_UI_TYPE type;
        std::vector<KeyValue> start;
    };
    // JPUITypeHotFolder and JPUITypeKRDCorvane take none of the defaults and add *QnPriority
    // "Normal" instead. JPUITypeMixedMedia and JPUITypeImpose keep every default but turn
    // *QnDuplex from "True" into "DuplexNoTumble", while JPUITypeVirtualPrinter leaves it at
    // "True". In each list the job's Duplex "None" wins over the default.
    const Case cases[] = {
        {JPUITypeKRD, List({{L"*Duplex", L"None"}, {L"*QnDuplex", L"True"}})},
        {JPUITypeHotFolder, List({{L"*Duplex", L"None"}, {L"*QnPriority", L"Normal"}})},
        {JPUITypeKRDCorvane, List({{L"*Duplex", L"None"}, {L"*QnPriority", L"Normal"}})},
        {JPUITypeMixedMedia,
         List({{L"*PageSize", L"A4"}, {L"*Duplex", L"None"}, {L"*QnDuplex", L"DuplexNoTumble"}})},
        {JPUITypeImpose,
         List({{L"*PageSize", L"A4"}, {L"*Duplex", L"None"}, {L"*QnDuplex", L"DuplexNoTumble"}})},
        {JPUITypeVirtualPrinter,
         List({{L"*PageSize", L"A4"}, {L"*Duplex", L"None"}, {L"*QnDuplex", L"True"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        JobManager jobs(&model, c.type);
        std::vector<KeyValue> start;
        jobs.GetJobSettingsFromUIType(&job, start, defaults);
        EXPECT_EQ(Pairs(start), Pairs(c.start));
    }
}

// One manager reads job after job (as a session does) over lists it keeps between jobs: a job
// listing fewer keys, or its keys in another order, reads as a fresh manager reads it.
TEST_F(UISession, ReadsEachJobAsAFreshManagerDoes)
{
    JPServer& server = Begin(HostOf({Device(L"lx6000")}));
    QnControlInfo& model = *server.GetModel(0);
    const std::vector<KeyValue> defaults =
        List({{L"*PageSize", L"A4"}, {L"*Duplex", L"DuplexNoTumble"}, {L"*QnDuplex", L"True"}});
    // The first list is the longest, so its Letter and "High" would show up in the second job,
    // which lists nothing but Duplex, if the manager carried values over. The third repeats keys
    // of the first in reverse order, which catches places remembered from an earlier job.
    const std::vector<std::vector<KeyValue>> lists = {
        List({{L"ID", L"1"}, {L"PageSize", L"Letter"}, {L"Duplex", L"None"},
              {L"Chapters", L"1,5"}, {L"QnPriority", L"High"}}),
        List({{L"Duplex", L"DuplexTumble"}}),
        List({{L"QnPriority", L"Normal"}, {L"Duplex", L"None"}, {L"PageSize", L"Letter"}}),
    };
    // One type for each way of starting a list: the defaults without the page size, no defaults,
    // and the defaults with *QnDuplex converted.
    for (JP_UI_TYPE type : {JPUITypeKRD, JPUITypeHotFolder, JPUITypeImpose}) {
        SCOPED_TRACE(type);
        // Made outside the loop over the lists, so it has read the earlier jobs when it comes to
        // the later ones.
        JobManager reused(&model, type);
        for (const std::vector<KeyValue>& list : lists) {
            JPJob job(0, L"1", L"t", L"pdf", 0);
            job.m_settings = list;
            std::vector<KeyValue> settings, mixedMedia, fresh, freshMixedMedia;
            reused.GetJobUISettings(&job, settings, mixedMedia, defaults);
            // A temporary manager for each job, with nothing held from before. Both managers read
            // the same job object, so the comparison also relies on the first read leaving the
            // job's settings alone.
            JobManager(&model, type).GetJobUISettings(&job, fresh, freshMixedMedia, defaults);
            EXPECT_EQ(Pairs(settings), Pairs(fresh));
            EXPECT_EQ(Pairs(mixedMedia), Pairs(freshMixedMedia));
        }
    }
}

// Which of each job's controls a session enables: by the job's state and the control's "Impose"
// and "Admin" flags, the copies control apart for read-only PCL jobs, none of a control that is
// itself disabled.
TEST_F(UISession, EnablesEachJobsControlsByTheJobAndTheControlsFlags)
{
    JPServer& server = Begin(HostOf({Device(L"lx6000")}));
    QnControlInfo& model = *server.GetModel(0);
    // The copies control is made by hand, as the rule for read-only PCL jobs needs it in the
    // model.
    ASSERT_NE(model.CreateControl(L"FPMedia", UITypePickOne, L"",
                                  KeyValue(L"*num copies", L"Copies"), false),
              nullptr);
    // The three lines set up one rule each: "Impose" keeps *Duplex enabled for imposed jobs,
    // "Admin" takes *QnDuplex away from operators, and *QnPriority, disabled itself, must stay off
    // for every job.
    model.FindSettingControl(L"*Duplex")->AddFlags(L"Impose");
    model.FindSettingControl(L"*QnDuplex")->AddFlags(L"Admin");
    model.FindSettingControl(L"*QnPriority")->SetEnabled(false);
    struct Case
    {
        const char* what;
        // The job's flags set, one letter each: i(mposed), o(perator), r(ead-only), p(CL),
        // e (the owner edits), a(rchived), g(uest).
        const char* state;
        const wchar_t* enabled; // of the six controls below
    };
    // Read against the plain row: an operator loses *QnDuplex alone, and an imposed job keeps
    // *Duplex alone, operator or not. Read-only PCL leaves just the copies control, unless the
    // owner edits, which brings back the plain set. Archived takes even the copies control away
    // from a PCL job, and a guest gets nothing.
    const Case cases[] = {
        {"plain", "", L"*Duplex *PageSize *QnDuplex *QnTintwellMode *num copies"},
        {"imposed", "i", L"*Duplex"},
        {"operator", "o", L"*Duplex *PageSize *QnTintwellMode *num copies"},
        {"imposed, operator", "io", L"*Duplex"},
        {"read-only PCL", "rp", L"*num copies"},
        {"read-only PCL, owner edits", "rpe",
         L"*Duplex *PageSize *QnDuplex *QnTintwellMode *num copies"},
        {"archived PCL", "rpa", L""},
        {"guest", "g", L""},
    };
    JobManager manager(&model, JPUITypeKRD);
    std::vector<int32_t> all;
    for (const Case& c : cases) {
        auto job = std::make_shared<JPJob>(0, L"1", L"t", L"pdf", 0);
        const std::string state = c.state;
        // Holds the string by reference, which lasts as long as this pass of the loop.
        const auto has = [&state](char flag) { return state.find(flag) != std::string::npos; };
        job->m_bImposed = has('i');
        job->m_bOperator = has('o');
        job->m_bReadOnly = has('r');
        job->m_bPCL = has('p');
        job->m_bPCLOwnerEdit = has('e');
        job->m_bArchived = has('a');
        job->m_bGuest = has('g');
        // Taken before the push, so the number is the job's index in the manager; the model's job
        // places use the same numbers.
        all.push_back(static_cast<int32_t>(manager.Jobs().size()));
        manager.Jobs().push_back(job);
    }
    // The order matters: the model is reset for several jobs, given a place for each, told which
    // are selected, and only then asked to work out what is enabled.
    model.InitMultiJobInfo();
    ASSERT_EQ(model.CreateJobs(static_cast<int32_t>(all.size())), kModelResultOk);
    model.SetJobSelected(all);
    manager.SetJobsControlsEnabled();
    // The names are joined in this order, so each expected string in the cases has to list its
    // controls in the same order.
    const wchar_t* const keywords[] = {L"*Duplex",    L"*PageSize",       L"*QnDuplex",
                                       L"*QnPriority", L"*QnTintwellMode", L"*num copies"};
    for (std::size_t job = 0; job < all.size(); ++job) {
        SCOPED_TRACE(cases[job].what);
        std::wstring enabled;
        for (const wchar_t* keyword : keywords) {
            // Set again for every keyword, so an answer for one control cannot be taken for the
            // next.
            bool on = false;
            ASSERT_EQ(model.GetJobControlEnabled(static_cast<int32_t>(job), keyword, on),
                      kModelResultOk);
            if (on)
                enabled += (enabled.empty() ? L"" : L" ") + std::wstring(keyword);
        }
        EXPECT_EQ(enabled, cases[job].enabled);
    }
}

// A list laid over the server's defaults is the job's reduced list on top of them: each pair
// over the first default of its key, or appended (a key appended twice keeps its first place and
// its later value), whether or not a reduced list is made on the way; the document size is the
// one reducing the list sets.
TEST_F(UISession, LaysAJobsKeptPairsOverTheDefaultsAsItsReducedList)
{
    JPServer& server = Begin(HostOf({Device(L"lx6000")}));
    QnControlInfo& model = *server.GetModel(0);
    // *Duplex is here twice to show that a job's value goes over the first of the two and leaves
    // the second at "None". NoSuchDefault names no control and must still come through.
    const std::vector<KeyValue> defaults = List({{L"*PageSize", L"A4"},
                                                 {L"*Duplex", L"DuplexNoTumble"},
                                                 {L"*QnDuplex", L"True"},
                                                 {L"*Duplex", L"None"},
                                                 {L"NoSuchDefault", L"1"}});
    // The empty list must give the defaults as the type starts them. The third list gives Duplex
    // twice, with and without the star, so the later "None" wins. In the fourth, Chapters is
    // appended as "1,5" and then becomes "2" in the same place, and "Rush" stands for a priority
    // beyond those the other lists use.
    const std::vector<std::vector<KeyValue>> lists = {
        {},
        List({{L"ID", L"1"}, {L"PageSize", L"Letter"}, {L"Duplex", L"None"}}),
        List({{L"*Duplex", L"DuplexTumble"}, {L"Duplex", L"None"}, {L"title", L"t"}}),
        List({{L"Chapters", L"1,5"}, {L"*SubsetFinishing", L"True"}, {L"Chapters", L"2"},
              {L"CustomPageSize", L"612 792"}, {L"*CustomPrintSize", L"1 2"},
              {L"NoSuchKey", L"x"}, {L"QnPriority", L"Rush"}}),
        List({{L"document size", L"Tabloid"}, {L"PageSize", L"CustomPageSize0"},
              {L"QnDuplex", L"DuplexTumble"}, {L"QnPriority", L"Normal"}}),
    };
    for (JP_UI_TYPE type : {JPUITypeKRD, JPUITypeImpose, JPUITypeMixedMedia}) {
        SCOPED_TRACE(type);
        JobManager jobs(&model, type);
        for (const std::vector<KeyValue>& list : lists) {
            SCOPED_TRACE(::testing::PrintToString(Pairs(list)));
            // A job of its own for the reduction, so the document size it gets can be compared
            // with the one the direct way sets on the other job.
            JPJob reducedJob(0, L"1", L"t", L"pdf", 0);
            reducedJob.m_settings = list;
            std::vector<KeyValue> reduced;
            jobs.GetJobSettings(reducedJob, reduced);
            // The expected list is built here step by step from the reduced list, which makes this
            // test a second, plain statement of the rule that GetJobSettingsFromUIType follows.
            std::vector<KeyValue> expected;
            for (const KeyValue& pair : defaults) {
                // Only the default is dropped for JPUITypeKRD. With the second list the job's own
                // page size is then not found among the defaults and lands at the end, as
                // *PageSize "Letter" after NoSuchDefault.
                if (type != JPUITypeKRD || pair.key != L"*PageSize")
                    expected.push_back(pair);
            }
            // Marks where the defaults' places end, so the conversion below leaves appended pairs
            // alone.
            const std::size_t started = expected.size();
            for (const KeyValue& pair : reduced) {
                const auto same = [&pair](const KeyValue& held) { return held.key == pair.key; };
                // Finds the first pair of the key, so a later duplicate in the defaults keeps its
                // value.
                auto found = std::find_if(expected.begin(), expected.end(), same);
                if (found == expected.end())
                    expected.push_back(pair);
                else
                    found->value = pair.value;
            }
            // Runs after the job's pairs are laid over, so a *QnDuplex value the job put into the
            // default's place is converted too. "False" is left as it is; the call rewrites the
            // value in place, for example "True" into "DuplexNoTumble".
            if (type != JPUITypeKRD) {
                for (std::size_t n = 0; n < started; ++n) {
                    if (expected[n].key == L"*QnDuplex" && expected[n].value != L"False")
                        model.GetValidDuplexOptionKey(expected[n].value);
                }
            }
            JPJob job(0, L"1", L"t", L"pdf", 0);
            job.m_settings = list;
            // The output starts with leftovers on purpose: the call must replace what the list
            // holds, so neither "old" nor the value "x" may be seen afterwards.
            std::vector<KeyValue> settings = List({{L"old", L"pairs"}, {L"*Duplex", L"x"}});
            jobs.GetJobSettingsFromUIType(&job, settings, defaults);
            EXPECT_EQ(Pairs(settings), Pairs(expected));
            EXPECT_EQ(job.m_strDocumentSize, reducedJob.m_strDocumentSize);
            EXPECT_EQ(Pairs(job.m_settings), Pairs(list)); // the job's own list stays
        }
    }
}

// Jobs handed to the model in a session's batches (each list's keys resolved once and carried
// to the model) hold what each job handed over alone, by keyword, holds: keys with and without
// their star in other orders, keys that name no control, values that are none of a control's
// options, for more jobs than a batch holds and for each way a UI type starts its lists.
TEST_F(UISession, JobsHandedOverTogetherHoldWhatEachHandedOverAloneHolds)
{
    // The test loads the same jobs twice into one model, first together and then one at a time
    // into a second set of places, and compares the two sets control by control.
    JPServer& server = Begin(HostOf({Device(L"lx6000")}));
    QnControlInfo& model = *server.GetModel(0);
    const std::vector<KeyValue> defaults = List({{L"*PageSize", L"A4"},
                                                 {L"*Duplex", L"DuplexNoTumble"},
                                                 {L"*QnDuplex", L"True"},
                                                 {L"NoSuchDefault", L"1"}});
    // Mixes pairs that take different paths: NoSuchKey has no control, "Sideways" is no duplex
    // option, and PageSize appears twice, so which value a job ends with depends on the order it
    // lists them in.
    const std::vector<KeyValue> pairs = List({{L"PageSize", L"Letter"},
                                              {L"Duplex", L"None"},
                                              {L"NoSuchKey", L"x"},
                                              {L"QnPriority", L"High"},
                                              {L"QnDuplex", L"Sideways"},
                                              {L"PageSize", L"Tabloid9"}});
    // More jobs than one batch takes, so the boundary between batches is crossed.
    constexpr int32_t JobCount = 40;
    std::vector<std::shared_ptr<JPJob>> jobs;
    for (int32_t job = 0; job < JobCount; ++job) {
        auto made = std::make_shared<JPJob>(0, std::to_wstring(job), L"t", L"pdf", 0);
        made->m_settings.emplace_back(L"ID", std::to_wstring(job));
        for (std::size_t n = 0; n < pairs.size(); ++n) {
            // For job 0 this leaves out steps 0 and 5, for job 1 step 4, so neighbouring jobs list
            // different keys.
            if ((n + static_cast<std::size_t>(job)) % 5 == 0)
                continue; // not every job lists every key
            // Every three jobs the starting pair moves on by one. Job 3 starts at Duplex, skips
            // QnPriority (2 + 3 is 5) and ends with PageSize "Tabloid9" followed by PageSize
            // "Letter", all with a star as its number is odd.
            KeyValue pair = pairs[(n + static_cast<std::size_t>(job) / 3) % pairs.size()];
            if (job % 2 == 1)
                pair.key = L"*" + pair.key;
            made->m_settings.push_back(pair);
        }
        jobs.push_back(made);
    }
    model.InitMultiJobInfo();
    // Places 0 to 39 take the jobs handed over together, places 40 to 79 the same jobs handed over
    // alone.
    ASSERT_EQ(model.CreateJobs(2 * JobCount), kModelResultOk);
    std::vector<CStdStr<wchar_t>> keywords;
    model.GetSettingControls(keywords);
    for (JP_UI_TYPE type : {JPUITypeKRD, JPUITypeHotFolder, JPUITypeImpose}) {
        SCOPED_TRACE(type);
        JobManager together(&model, type);
        // Copies the pointers, not the jobs: both managers, for every UI type, read the same job
        // objects.
        together.Jobs() = jobs;
        // Job n of the manager's list goes into place n of the model.
        together.SetJobsProperites(defaults);
        JobManager alone(&model, type);
        // The caller names the place here, so the same jobs can be written behind the first forty.
        for (int32_t job = 0; job < JobCount; ++job)
            alone.SetJobPropertiesToUI(*jobs[static_cast<std::size_t>(job)], JobCount + job,
                                       defaults);
        for (int32_t job = 0; job < JobCount; ++job) {
            for (const CStdStr<wchar_t>& keyword : keywords) {
                // Both values start empty and the return codes are left aside, so a keyword the
                // model gives no value for is judged by what the two calls leave behind.
                KeyValue held(keyword, L"");
                KeyValue expected(keyword, L"");
                (void)model.GetJobControlSetting(job, held);
                (void)model.GetJobControlSetting(JobCount + job, expected);
                EXPECT_EQ(Pairs({held}), Pairs({expected})) << "job " << job;
            }
        }
    }
}

// What the store of the jobs' values must keep, whatever way it holds them: jobs of one value
// or of the server's default hold it apart, a value set again is no change, values and keys the
// model does not offer pass, and a control added or replaced between two hand-overs is found.
TEST_F(UISession, JobsValuesStayEachJobsOwnThroughTheStore)
{
    JPServer& server = Begin(HostOf({Device(L"lx6000")}));
    QnControlInfo& model = *server.GetModel(0);
    KeyValue group;
    // The group *Duplex is in is looked up, so that the control added later can join a group the
    // model is known to have.
    ASSERT_EQ(model.GetControlGroup(L"*Duplex", group), kModelResultOk);
    struct Held
    {
        // What one job must hold for one control once the case has run, and whether the model must
        // count that value as changed since the hand-over.
        int32_t job;
        const wchar_t* keyword;
        const wchar_t* value;
        bool changed;
    };
    // The steps run in a fixed order: hand-over, then "between" and a second hand-over if given,
    // then "then", then the checks. A case without one of these steps passes null or leaves the
    // member at its default.
    struct Case
    {
        const char* what;
        std::vector<KeyValue> defaults;
        std::vector<std::vector<KeyValue>> jobs;
        // Between the hand-over and the check, with the store's model.
        std::function<void(QnControlInfo&)> then;
        std::vector<Held> held;
        // When given: the jobs are handed over, this changes the store, and they are handed over
        // again by the same manager.
        std::function<void(QnControlInfo&)> between = nullptr;
        // Pairs the list the manager starts the last job's from holds.
        std::vector<KeyValue> listed = {};
    };
    // Returns the change as a function to run later, so the job number and the pointer are
    // captured by value; the strings passed are literals and outlive it.
    const auto set = [](int32_t job, const wchar_t* value) {
        return [job, value](QnControlInfo& jobs) {
            EXPECT_EQ(jobs.SetJobControlSetting(job, KeyValue(L"*Duplex", value)), kModelResultOk);
        };
    };
    const std::vector<KeyValue> duplexDefault = List({{L"*Duplex", L"DuplexNoTumble"}});
    // Adds a pick list with two options to the group of *Duplex. It makes places for two jobs, so
    // a case that uses it must have exactly two. A failing ASSERT leaves this function alone, not
    // the test.
    const auto add = [&group](QnControlInfo& store) {
        ASSERT_NE(store.CreateControl(group.key, UITypePickOne, L"", KeyValue(L"*Added", L"Added"),
                                      false),
                  nullptr);
        ASSERT_EQ(store.CreateControlOptions(L"*Added", List({{L"A", L"A"}, {L"B", L"B"}}), false),
                  kModelResultOk);
        ASSERT_EQ(store.CreateJobs(2), kModelResultOk); // the new control's places for the jobs
    };
    // The first three cases aim at shared values: a change to one of two jobs holding "None", or
    // to one of two holding the default, must not reach the other, and a value changed and set
    // back counts as unchanged. In the case of keys no control takes, the last job lists no
    // Chapters, so its starting list keeps the default's "2", while its own SubsetFinishing is
    // added.
    const Case cases[] = {
        {"two jobs of one value, then one changed",
         duplexDefault,
         {List({{L"Duplex", L"None"}}), List({{L"Duplex", L"None"}})},
         set(1, L"DuplexNoTumble"),
         {{0, L"*Duplex", L"None", false}, {1, L"*Duplex", L"DuplexNoTumble", true}}},
        {"the server's default shared, then one job's changed",
         duplexDefault,
         {List({{L"Duplex", L"None"}}), {}, {}},
         set(2, L"None"),
         {{0, L"*Duplex", L"None", false},
          {1, L"*Duplex", L"DuplexNoTumble", false},
          {2, L"*Duplex", L"None", true}}},
        {"the value a job holds set twice, and a value set back",
         duplexDefault,
         {List({{L"Duplex", L"None"}}), List({{L"Duplex", L"None"}})},
         [&set](QnControlInfo& jobs) {
             set(0, L"None")(jobs);
             set(0, L"None")(jobs);
             set(1, L"DuplexNoTumble")(jobs);
             set(1, L"None")(jobs);
         },
         {{0, L"*Duplex", L"None", false}, {1, L"*Duplex", L"None", false}}},
        {"jobs listing the controls in other orders",
         List({{L"*Duplex", L"DuplexNoTumble"}, {L"*PageSize", L"Letter"}}),
         {List({{L"Duplex", L"None"}, {L"PageSize", L"A4"}}),
          List({{L"PageSize", L"A4"}, {L"Duplex", L"None"}}), {}},
         nullptr,
         {{0, L"*Duplex", L"None", false},
          {1, L"*Duplex", L"None", false},
          {1, L"*PageSize", L"A4", false},
          {2, L"*Duplex", L"DuplexNoTumble", false}}},
        {"a value outside the control's options",
         duplexDefault,
         {List({{L"Duplex", L"Sideways"}}), List({{L"*Duplex", L"Sideways"}}), {}},
         nullptr,
         {{0, L"*Duplex", L"Sideways", false},
          {1, L"*Duplex", L"Sideways", false},
          {2, L"*Duplex", L"DuplexNoTumble", false}}},
        {"keys no control takes, in the job's list and the server's",
         List({{L"NoSuchDefault", L"1"}, {L"*Duplex", L"DuplexNoTumble"}, {L"Chapters", L"2"}}),
         {List({{L"NoSuchKey", L"x"}, {L"Chapters", L"1,5"}, {L"Duplex", L"None"}}),
          List({{L"NoSuchKey", L"y"}, {L"SubsetFinishing", L"True"}})},
         nullptr,
         {{0, L"*Duplex", L"None", false}, {1, L"*Duplex", L"DuplexNoTumble", false}},
         nullptr,
         List({{L"NoSuchDefault", L"1"}, {L"Chapters", L"2"}, {L"SubsetFinishing", L"True"}})},
        {"a control added to the store between two hand-overs",
         List({{L"*Duplex", L"DuplexNoTumble"}, {L"*Added", L"A"}}),
         {List({{L"Added", L"B"}, {L"Duplex", L"None"}}), {}},
         nullptr,
         {{0, L"*Added", L"B", false},
          {1, L"*Added", L"A", false},
          {0, L"*Duplex", L"None", false},
          {1, L"*Duplex", L"DuplexNoTumble", false}},
         add},
        {"a control removed from the store and made again between two hand-overs",
         List({{L"*Duplex", L"DuplexNoTumble"}, {L"*Added", L"A"}}),
         {List({{L"Duplex", L"None"}, {L"Added", L"B"}}), {}},
         nullptr,
         {{0, L"*Added", L"B", false}, {1, L"*Added", L"A", false}},
         [&add](QnControlInfo& store) {
             // *Added is still in the model from the case before, as all cases share one model, so
             // this case has to follow that one. Making the control again under the same key
             // checks that the second hand-over finds the new control and not the one it resolved
             // earlier.
             ASSERT_EQ(store.RemoveControl(L"*Added"), kModelResultOk);
             add(store);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::shared_ptr<JPJob>> jobs;
        for (const std::vector<KeyValue>& pairs : c.jobs) {
            // The ID is the job's index, as the list holds just the jobs made so far.
            auto made = std::make_shared<JPJob>(0, std::to_wstring(jobs.size()), L"t", L"pdf", 0);
            made->m_settings = pairs;
            jobs.push_back(made);
        }
        // The model outlives the case, so its job places are set up anew with the number of jobs
        // this case has.
        model.InitMultiJobInfo();
        ASSERT_EQ(model.CreateJobs(static_cast<int32_t>(jobs.size())), kModelResultOk);
        JobManager manager(&model, JPUITypeKRD);
        manager.Jobs() = jobs;
        manager.SetJobsProperites(c.defaults);
        if (c.between) {
            c.between(model);
            // The same manager hands over again, so anything it worked out about the keys the
            // first time is put to the test against the altered model.
            manager.SetJobsProperites(c.defaults);
        }
        if (c.then)
            c.then(model);
        for (const Held& h : c.held) {
            SCOPED_TRACE(h.job);
            KeyValue held(h.keyword, L"");
            EXPECT_EQ(model.GetJobControlSetting(h.job, held), kModelResultOk);
            EXPECT_EQ(held.value, h.value);
            // Starts as the opposite of what is expected, so a call that succeeds without writing
            // its answer fails the check.
            bool changed = !h.changed;
            EXPECT_EQ(model.ControlSettingHasBeenChanged(h.keyword, h.job, changed),
                      kModelResultOk);
            EXPECT_EQ(changed, h.changed);
        }
        std::vector<KeyValue> listed;
        // Reads the last job's starting list after all changes to the model, which shows that keys
        // without a control live on in the list even though the model has no place for them.
        manager.GetJobSettingsFromUIType(jobs.back().get(), listed, c.defaults);
        const PairList pairs = Pairs(listed);
        // Looks for the given pairs one by one: the case names just some of the list, and other
        // pairs are allowed.
        for (const auto& pair : Pairs(c.listed))
            EXPECT_NE(std::find(pairs.begin(), pairs.end(), pair), pairs.end()) << pair.first;
    }
}

TEST_F(UISession, AnswersForTheSelectedJobsDocumentSize)
{
    JPServer& server = Begin(HostOf({Device(L"lx6000")}));
    QnControlInfo& model = *server.GetModel(0);
    JobManager jobs(&model, JPUITypeKRD);
    // Two jobs agree, the third differs and the fourth has a blank size, which makes the
    // selections below cover agreement, difference and blank.
    for (const wchar_t* size : {L"A4", L"A4", L"Letter", L" "}) {
        jobs.Jobs().push_back(std::make_shared<JPJob>(0, L"", L"", L"pdf", 0));
        jobs.Jobs().back()->m_strDocumentSize = size;
    }
    model.InitMultiJobInfo();
    struct Case
    {
        std::vector<int32_t> selected;
        const wchar_t* size;
    };
    // A size is given when every selected job has it. Jobs 0 and 1 answer "A4"; adding job 2 with
    // Letter, or pairing job 0 with the blank job 3, gives an empty answer, as does an empty
    // selection.
    const Case cases[] = {
        {{0, 1, 2}, L""}, {{0, 1}, L"A4"}, {{3, 0}, L""}, {{}, L""}, {{2}, L"Letter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.selected));
        model.SetJobSelected(c.selected);
        // -1 asks about the model's selected jobs, not about one job by index.
        EXPECT_EQ(jobs.GetDocumentSize(-1), c.size);
    }
    // There are four jobs, so index 7 is out of range and must give an empty size, not a failure.
    // The two flags below are likewise false for an empty list of jobs.
    EXPECT_EQ(jobs.GetDocumentSize(7), L"");
    EXPECT_FALSE(jobs.GetJobsImposeFlag({}));
    EXPECT_FALSE(jobs.GetJobsVDPFlag({}));
}

TEST_F(UISession, TakesTheJobsOverAndHandsThemBackUnchangedOnCancel)
{
    JPServer& server = BeginWithJobs();
    // Read before the session opens, while the server still holds the job.
    const std::vector<KeyValue> before = SettingsOf(server, 0);
    // The answer function stands in for the user and runs when the window is shown. The factory
    // has to exist before Run and stay alive through it.
    FakeWindowFactory windows({[](int32_t, bool&) { return JPUIWindow::CommandCancel; }});
    JPUISession& session = Open(1);
    // Opening the session moves the jobs over; the server shows none until the session ends.
    EXPECT_EQ(server.GetJobCount(), 0);
    EXPECT_EQ(session.GetJobManager().GetJobCount(), 2);
    // 1 is the code of a window closed by Cancel.
    EXPECT_EQ(Run(session), 1);
    ASSERT_EQ(server.GetJobCount(), 2);
    EXPECT_EQ(Pairs(SettingsOf(server, 0)), Pairs(before)); // "ID", "status" and all
    // The whole life of the window in order, from its frame to its destruction, with no call in
    // between that the test does not know.
    EXPECT_EQ(windows.Calls(), (std::vector<std::string>{"CreateFrame 0", "CreateUI 0",
                                                         "ShowModal", "Destroyed"}));
}

// A session begun without preparing its model (as a host's JP1_1BeginUISession) takes the jobs
// at once but writes them into the model only when first used: a session deleted unused hands
// the jobs back untouched, and one that is run shows and saves them as any other.
TEST_F(UISession, PreparesALaterUsedSessionsModelAtItsFirstUse)
{
    JPServer& server = BeginWithJobs();
    const std::vector<KeyValue> before = SettingsOf(server, 0);
    const JPUIInfo info{};
    std::vector<int32_t> selected;

    const int32_t unused = control.CreateUISession(m_handle, 1);
    control.BeginUISession(unused, &info, /*prepareModel=*/false);
    EXPECT_EQ(server.GetJobCount(), 0);
    // The model is asked without going through the session's own use of it, and nothing is
    // selected yet, which shows that the jobs have not been written into it.
    control.GetUISession(unused)->GetControlInfo()->GetJobSelected(selected);
    EXPECT_TRUE(selected.empty());
    control.DeleteUISession(unused);
    ASSERT_EQ(server.GetJobCount(), 2);
    EXPECT_EQ(Pairs(SettingsOf(server, 0)), Pairs(before));

    // Everything is captured by reference: the selection is read while the window is up and
    // checked after Run, when the session no longer exists.
    FakeWindowFactory windows({[&](int32_t id, bool&) {
        QnControlInfo& model = *control.GetUISession(id)->GetControlInfo();
        model.GetJobSelected(selected);
        EXPECT_EQ(model.SetControlSetting(L"*Duplex", L"DuplexNoTumble"), kModelResultOk);
        return JPUIWindow::CommandOK;
    }});
    const int32_t used = control.CreateUISession(m_handle, 1);
    control.BeginUISession(used, &info, /*prepareModel=*/false);
    EXPECT_EQ(Run(*control.GetUISession(used)), 0);
    // Both jobs are selected by the time the window asks, so preparing at first use also makes the
    // selection.
    EXPECT_EQ(selected, (std::vector<int32_t>{0, 1}));
    ASSERT_EQ(server.GetJobCount(), 2);
    // The second job listed no Duplex before, so finding the pair on it shows that the change
    // reached every selected job and was saved.
    const PairList saved = Pairs(SettingsOf(server, 1));
    EXPECT_NE(std::find(saved.begin(), saved.end(),
                        PairList::value_type(L"*Duplex", L"DuplexNoTumble")),
              saved.end());
}

TEST_F(UISession, SavesTheChangedSettingsOnOK)
{
    JPServer& server = BeginWithJobs();
    FakeWindowFactory windows({[this](int32_t id, bool&) {
        QnControlInfo& model = *control.GetUISession(id)->GetControlInfo();
        // Brings the selected jobs' values into the controls before one is changed. The change
        // names no job, and the checks below show it arriving at both.
        model.LoadSelectedJobs();
        EXPECT_EQ(model.SetControlSetting(L"*Duplex", L"DuplexNoTumble"), kModelResultOk);
        return JPUIWindow::CommandOK;
    }});
    EXPECT_EQ(Run(Open(1)), 0);
    ASSERT_EQ(server.GetJobCount(), 2);
    for (int32_t job = 0; job < 2; ++job) {
        SCOPED_TRACE(job);
        const PairList saved = Pairs(SettingsOf(server, job));
        EXPECT_NE(std::find(saved.begin(), saved.end(), PairList::value_type(L"*Duplex",
                                                                             L"DuplexNoTumble")),
                  saved.end());
        // After OK a job holds what the window saved and no longer its attributes, in contrast to
        // Cancel, which gives the list back with "ID" in it.
        EXPECT_EQ(std::count_if(saved.begin(), saved.end(),
                                [](const auto& pair) { return pair.first == L"ID"; }),
                  0);
    }
}

// A session of more jobs than the model takes in or gives back at a time: every job is loaded
// into its own place and saved from it, the last, partly filled group of jobs included.
TEST_F(UISession, LoadsAndSavesEachOfManyJobsInItsPlace)
{
    JPServer& server = Begin(HostOf({Device(L"lx6000")}));
    // 37 is prime, so any group size from 2 to 36 leaves a last group that is partly filled.
    constexpr int32_t JobCount = 37;
    const wchar_t* const duplex[] = {L"None", L"DuplexNoTumble"};
    const wchar_t* const sizes[] = {L"A4", L"Letter"};
    std::vector<std::wstring> ids;
    // All the strings are made first, so the pointers handed to AddJob below do not come from a
    // vector that is still growing.
    for (int32_t job = 0; job < JobCount; ++job)
        ids.push_back(std::to_wstring(job));
    for (int32_t job = 0; job < JobCount; ++job) {
        // Duplex alternates from job to job and the page size every three jobs: jobs 0 to 2 have
        // A4, jobs 3 to 5 Letter. A job loaded one place off would therefore show the wrong
        // Duplex, which the saved lists would give away.
        server.AddJob(0,
                      &HostList{{L"ID", ids[job].c_str()},
                                {L"Duplex", duplex[job % 2]},
                                {L"PageSize", sizes[job / 3 % 2]}},
                      nullptr);
    }
    FakeWindowFactory windows({[&](int32_t id, bool&) {
        QnControlInfo& model = *control.GetUISession(id)->GetControlInfo();
        for (int32_t job = 0; job < JobCount; ++job) {
            SCOPED_TRACE(job);
            KeyValue pageSize(L"*PageSize", L"");
            EXPECT_EQ(model.GetJobControlSetting(job, pageSize), kModelResultOk);
            EXPECT_EQ(pageSize.value, sizes[job / 3 % 2]);
            // The other of the two values, so each job has a real change to save and its own one
            // to be recognised by.
            KeyValue turned(L"*Duplex", duplex[(job + 1) % 2]);
            EXPECT_EQ(model.SetJobControlSetting(job, turned), kModelResultOk);
        }
        return JPUIWindow::CommandOK;
    }});
    EXPECT_EQ(Run(Open(1)), 0);
    ASSERT_EQ(server.GetJobCount(), JobCount);
    for (int32_t job = 0; job < JobCount; ++job) {
        SCOPED_TRACE(job);
        const PairList saved = Pairs(SettingsOf(server, job));
        EXPECT_NE(std::find(saved.begin(), saved.end(),
                            PairList::value_type(L"*Duplex", duplex[(job + 1) % 2])),
                  saved.end());
        EXPECT_EQ(std::find_if(saved.begin(), saved.end(),
                               [](const auto& pair) { return pair.first == L"*PageSize"; }),
                  saved.end()); // unchanged, so not saved by this window
    }
}

TEST_F(UISession, PrintsOnlyPrintableJobsAndSavesEverySelectedOne)
{
    FakeHost& host = HostOf({Device(L"lx6000")});
    JPServer& server = Begin(host);
    server.AddJob(0, &HostList{{L"ID", L"1"}, {L"PageSize", L"Letter"}}, nullptr);
    server.AddJob(0, &HostList{{L"ID", L"2"}, {L"is looseleaf master?", L"yes"}}, nullptr);
    // Printing happens while the window is up, through the session. The window then reports it by
    // setting "printed" and still returns OK.
    FakeWindowFactory windows({[this](int32_t id, bool& printed) {
        control.GetUISession(id)->PrintJobs();
        printed = true;
        return JPUIWindow::CommandOK;
    }});
    // 2 is the code for OK after printing, where OK alone gives 0.
    EXPECT_EQ(Run(Open(3)), 2);
    const std::vector<std::string> saved = host.SavedJobs();
    // The Looseleaf master is saved like the other job although it is not printed, and the host
    // receives both in list order.
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].substr(0, 2), "1 ");
    EXPECT_EQ(saved[1].substr(0, 2), "2 ");
    EXPECT_TRUE(host.WasCalled("PrintJob 1"));
    EXPECT_FALSE(host.WasCalled("PrintJob 2")); // a Looseleaf master is not printed
    EXPECT_EQ(server.GetJobCount(), 2);
}

TEST_F(UISession, KeepsTwoSessionsOnOneServerApart)
{
    JPServer& server = BeginWithJobs();
    JPUISession& first = Open(1);
    // The first session already holds both jobs, so this one starts with none; the two models must
    // still be separate objects.
    JPUISession& second = Open(1);
    ASSERT_NE(first.GetControlInfo(), second.GetControlInfo());
    QnControlInfo& firstModel = *first.GetControlInfo();
    // A change in one session's model, looked at again after the other session is gone.
    firstModel.SetControlSetting(L"*Duplex", L"DuplexNoTumble");

    control.DeleteUISession(second.m_nSessionID); // ends first, holding no job
    CStdStr<wchar_t> duplex;
    firstModel.GetControlCurrentSetting(L"*Duplex", duplex);
    EXPECT_EQ(duplex, L"DuplexNoTumble");
    // Ending the session that held no job gives nothing back; the jobs still belong to the first
    // one.
    EXPECT_EQ(server.GetJobCount(), 0);
    control.DeleteUISession(first.m_nSessionID);
    ASSERT_EQ(server.GetJobCount(), 2);
    EXPECT_EQ(server.GetJob(0)->m_strID, L"1");

    // The other way round, with a job added while the sessions last.
    JPUISession& third = Open(1);
    JPUISession& fourth = Open(1);
    // Goes to the server, not to a session, as the open sessions took their jobs when they began.
    server.AddJob(0, &HostList{{L"ID", L"3"}}, nullptr);
    control.DeleteUISession(third.m_nSessionID);
    control.DeleteUISession(fourth.m_nSessionID);
    ASSERT_EQ(server.GetJobCount(), 3);
    // The jobs handed back go in front of the one added meanwhile, so the order 1, 2, 3 is kept
    // even though job 3 was in the server's list first.
    EXPECT_EQ(server.GetJob(0)->m_strID, L"1");
    EXPECT_EQ(server.GetJob(2)->m_strID, L"3");
}

// A session that prepared its model and changed nothing since leaves the model prepared, and
// the next session over the same jobs takes it instead of reading every job into it again. Any
// change between the two (of the jobs, their list, locked keys, watermarks, the defaults, the
// unit or the scope, or a use of the model outside a session) makes the next one read the jobs
// again and see the change.
TEST_F(UISession, TakesOverAPreparedModelOnlyWhileNothingChanged)
{
    // Static, so the lambda in the cases can use it without a capture.
    static const std::wstring pushed = ServerDocument({Device(L"lx6000")});
    // The third member set to 0x2000 makes the model's default unit "MM"; a value-initialised info
    // gives "Inch".
    const JPUIInfo millimetres{"", "", 0x2000};
    // The members with defaults describe a second session like the first one, so a case names just
    // what it changes. A null page size means that the second session must find no jobs.
    struct Case
    {
        const char* what;
        std::function<void(JPServer&)> between;
        bool readAgain;
        const wchar_t* pageSize = L"Letter"; // job 0's in the second session
        JPUIScope scope = 1;
        const JPUIInfo* info = nullptr;
    };
    // The cases that must not read again come first: doing nothing, a session never used, and one
    // that only read. Each of the others changes one thing the prepared model depends on and
    // expects one new reading.
    const Case cases[] = {
        {"nothing", [](JPServer&) {}, false},
        {"a session deleted unused",
         [this](JPServer&) {
             const JPUIInfo info{};
             const int32_t id = control.CreateUISession(m_handle, 1);
             control.BeginUISession(id, &info, /*prepareModel=*/false);
             control.DeleteUISession(id);
         },
         false},
        {"a session that only read the jobs",
         [this](JPServer&) {
             JPUISession& session = Open(1);
             SDMKeyValueList* list = nullptr;
             EXPECT_TRUE(session.GetJobCurrentKeyValues(0, &list));
             // The list was allocated for the caller, who has to release it with SDMFree.
             SDMFree(list);
             control.DeleteUISession(session.m_nSessionID);
         },
         false},
        {"a session that set a job's values without saving",
         [this](JPServer&) {
             JPUISession& session = Open(1);
             // The value goes into the model but not into the job, as the session ends without
             // saving. The next session must therefore read again and find Letter, not the A4 left
             // in the model.
             EXPECT_TRUE(session.SetJobCurrentKeyValues(&HostList{{L"PageSize", L"A4"}}, 0));
             control.DeleteUISession(session.m_nSessionID);
         },
         true},
        {"a session that saved a pair",
         [this](JPServer&) {
             JPUISession& session = Open(1);
             EXPECT_EQ(Run(session, &HostList{{L"PageSize", L"A4"}}), 0);
         },
         true, L"A4"},
        {"the jobs handed in again, one changed",
         [](JPServer& server) {
             // A job handed in under an ID the server has takes that job's place: the second
             // session must find two jobs, not four, and A4 on the first.
             server.AddJob(0, &HostList{{L"ID", L"1"}, {L"PageSize", L"A4"}}, nullptr);
             server.AddJob(0, &HostList{{L"ID", L"2"}, {L"PageSize", L"A4"}}, nullptr);
         },
         true, L"A4"},
        {"a job removed from the list",
         [](JPServer& server) { server.ResetJobs(); }, true, nullptr},
        {"a job's locked keys",
         [](JPServer& server) {
             server.JPSetLockedKeys(&HostList{{L"PageSize", L""}}, 0);
         },
         true},
        {"the watermarks",
         [](JPServer& server) {
             server.JPSetWatermarks(&HostList{{L"1", L"Draft"}});
         },
         true},
        {"the server's data pushed again",
         [](JPServer& server) { server.SetServerData(pushed.c_str()); }, true},
        {"a constraint question",
         [](JPServer& server) {
             // Arrays, since the pair holds pointers to writable characters. The question is
             // answered with the server's model and outside a session, so the model can no longer
             // be taken as prepared for the jobs.
             wchar_t key[] = L"Duplex";
             wchar_t value[] = L"DuplexTumble";
             server.IsKeyValueConstrained(1, SDMKeyValue{key, value}, 0);
         },
         true},
        {"another unit", [](JPServer&) {}, true, L"Letter", 1, &millimetres},
        {"another scope", [](JPServer&) {}, true, L"Letter", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JPServer& server = BeginWithJobs();
        // Opens a session and deletes it without a change, which leaves the prepared model that
        // each case starts from.
        control.DeleteUISession(Open(1).m_nSessionID);
        ASSERT_EQ(server.GetJobsReadIntoModel(), 1);
        c.between(server);
        // Read after the step in between, which may have read the jobs itself; only the second
        // session's own reading is to be counted.
        const int32_t before = server.GetJobsReadIntoModel();

        const int32_t id = control.CreateUISession(m_handle, c.scope);
        const JPUIInfo plain{};
        control.BeginUISession(id, c.info != nullptr ? c.info : &plain);
        JPUISession& second = *control.GetUISession(id);
        // The count goes up by one for a reading of the whole list, however many jobs it has, so
        // two jobs still give 1.
        EXPECT_EQ(server.GetJobsReadIntoModel() - before, c.readAgain ? 1 : 0);
        QnControlInfo& model = *second.GetControlInfo();
        KeyValue pageSize(L"*PageSize", L"");
        if (c.pageSize == nullptr) {
            EXPECT_EQ(second.GetJobManager().GetJobCount(), 0);
        } else {
            ASSERT_EQ(second.GetJobManager().GetJobCount(), 2);
            EXPECT_GE(model.GetJobControlSetting(0, pageSize), 0);
            EXPECT_EQ(pageSize.value, c.pageSize);
        }
        EXPECT_EQ(model.GetDefaultUnit(), c.info == &millimetres ? L"MM" : L"Inch");
        // Each case begins its own server session, so the count and the prepared model start fresh
        // in the next one.
        control.DeleteServer(m_handle);
    }
}

// The prepared model stays with its server session: another server session over the same
// device reads its own jobs, and a deleted server session's model goes with it.
TEST_F(UISession, KeepsAPreparedModelToItsOwnServerSession)
{
    JPServer& first = BeginWithJobs();
    // The next BeginWithJobs puts its own handle into m_handle, so this one is kept to delete the
    // first server later.
    const int32_t firstHandle = m_handle;
    control.DeleteUISession(Open(1).m_nSessionID);

    JPServer& other = BeginWithJobs();
    control.DeleteUISession(Open(1).m_nSessionID);
    // Each server session counts for itself: the second had to read its jobs although a model was
    // prepared for the same device, and the first server's count stays at 1.
    EXPECT_EQ(other.GetJobsReadIntoModel(), 1);
    EXPECT_EQ(first.GetJobsReadIntoModel(), 1);

    control.DeleteServer(firstHandle);
    JPServer& again = BeginWithJobs();
    control.DeleteUISession(Open(1).m_nSessionID);
    // A count of 1 means the new server session read its jobs and did not pick up what the deleted
    // one had prepared.
    EXPECT_EQ(again.GetJobsReadIntoModel(), 1);
}

TEST_F(UISession, SetsTheConstraintCheckPairsWithoutShowingTheWindow)
{
    JPServer& server = Begin(HostOf({SessionDevice()}));
    // "accepts" is the window's answer when it is asked to resolve a conflict, and "code" is what
    // Run returns: 0 for pairs taken, 1 for refused.
    struct Case
    {
        const char* what;
        bool accepts;
        HostList pairs;
        JPRETURN_CODE code;
        std::vector<KeyValue> saved; // the job's settings afterwards: what changed, on OK
    };
    // In the first case choosing Letter also saves *CustomPageSize as "False", while "None" equals
    // the present value and is not saved. Heavyweight forbids DuplexTumble, so the second case
    // asks, is refused and leaves the job with its "ID". In the last two, Gloss and DuplexTumble
    // forbid each other too, yet both are set with code 0 although the window would refuse.
    const Case cases[] = {
        {"valid pairs, keys with and without a star (None is no change)",
         false,
         HostList{{L"PageSize", L"Letter"}, {L"*Duplex", L"None"}},
         0,
         {{L"*PageSize", L"Letter"}, {L"*CustomPageSize", L"False"}}},
        {"a value the job's media forbids, resolution refused: the job as it was",
         false,
         HostList{{L"Duplex", L"DuplexTumble"}},
         1,
         {{L"ID", L"1"}, {L"MediaType", L"Heavyweight"}}},
        {"a value the job's media forbids, resolution accepted (this window proposes nothing)",
         true,
         HostList{{L"Duplex", L"DuplexTumble"}},
         0,
         {}},
        {"pairs whose controls forbid each other are set together",
         false,
         HostList{{L"MediaType", L"Gloss"}, {L"Duplex", L"DuplexTumble"}},
         0,
         {{L"*Duplex", L"DuplexTumble"}, {L"*MediaType", L"Gloss"}}},
        {"the same with starred keys",
         false,
         HostList{{L"*MediaType", L"Gloss"}, {L"*Duplex", L"DuplexTumble"}},
         0,
         {{L"*Duplex", L"DuplexTumble"}, {L"*MediaType", L"Gloss"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Handed in again for every case, so each starts from Heavyweight whatever the case before
        // saved.
        server.AddJob(0, &HostList{{L"ID", L"1"}, {L"MediaType", L"Heavyweight"}}, nullptr);
        // The empty function means no answer is prepared for a shown window; the second value is
        // the reply to the question about resolving a conflict.
        FakeWindowFactory windows({{}, c.accepts});
        EXPECT_EQ(Run(Open(1), &c.pairs), c.code);
        const std::vector<std::string>& calls = windows.Calls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "ShowModal"), 0);
        // Compares the settings themselves and not their Pairs form, so the order of the saved
        // pairs counts.
        EXPECT_EQ(SettingsOf(server, 0), c.saved);
    }
}

// The constraint check with the window over the jobs of a server session, on a host without a
// window: the pair is set for every job when no job's settings forbid it, and each job then
// holds what changed; a refused pair leaves every job as it was. Locked keys stay either way.
TEST_F(UISession, SetsAConstraintCheckPairForEveryJobOrForNone)
{
    struct Case
    {
        const char* what;
        std::vector<PairList> jobs;
        const wchar_t* key;
        const wchar_t* value;
        bool taken;
        std::vector<PairList> saved; // when taken; else each job keeps its list
    };
    const PairList plain{{L"MediaType", L"Plain"}};
    const PairList heavy{{L"MediaType", L"Heavyweight"}};
    const PairList tumble{{L"*Duplex", L"DuplexTumble"}};
    // What is saved for a job is its own change. When one of two jobs already has DuplexTumble,
    // the first saves the pair and the second ends with an empty list. One Heavyweight job among
    // three is enough to refuse the pair for all, and so is a key without a control, while
    // "Sideways" is taken although it is no option.
    const Case cases[] = {
        {"no conflict", {plain, plain, plain}, L"Duplex", L"DuplexTumble", true,
         {tumble, tumble, tumble}},
        {"a conflict in one job of many", {plain, heavy, plain}, L"Duplex", L"DuplexTumble",
         false, {}},
        {"a conflict in every job", {heavy, heavy}, L"*Duplex", L"DuplexTumble", false, {}},
        {"the pair already held", {{{L"Duplex", L"DuplexTumble"}}, tumble}, L"Duplex",
         L"DuplexTumble", true, {{}, {}}},
        {"held by one job of two", {plain, {{L"Duplex", L"DuplexTumble"}}}, L"Duplex",
         L"DuplexTumble", true, {tumble, {}}},
        {"a value outside the options is kept as given", {plain, plain}, L"Duplex", L"Sideways",
         true, {{{L"*Duplex", L"Sideways"}}, {{L"*Duplex", L"Sideways"}}}},
        {"a key of no control", {plain, plain}, L"Stapling", L"On", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JPServer& server = Begin(HostOf({SessionDevice()}));
        for (std::size_t job = 0; job < c.jobs.size(); ++job) {
            // The entries point into the case's strings and into "id", and the list points at the
            // entries; all of them outlive the AddJob call. The casts are needed because
            // SDMKeyValue holds pointers to non-const characters.
            std::vector<SDMKeyValue> entries;
            const std::wstring id = std::to_wstring(job + 1);
            entries.push_back({const_cast<wchar_t*>(L"ID"), const_cast<wchar_t*>(id.c_str())});
            for (const auto& [key, value] : c.jobs[job])
                entries.push_back({const_cast<wchar_t*>(key.c_str()),
                                   const_cast<wchar_t*>(value.c_str())});
            const SDMKeyValueList list{entries.data(), static_cast<int32_t>(entries.size())};
            server.AddJob(0, &list, nullptr);
        }
        // Locks a key on the first job alone. It is given without a star and held with one, as the
        // last check in the loop shows.
        server.JPSetLockedKeys(&HostList{{L"MediaType", L""}}, 0);
        // Taken after all jobs are in, as the state a refused pair must leave behind.
        std::vector<PairList> before;
        for (int32_t job = 0; job < server.GetJobCount(); ++job)
            before.push_back(Pairs(SettingsOf(server, job)));

        const SDMKeyValue pair{const_cast<wchar_t*>(c.key), const_cast<wchar_t*>(c.value)};
        EXPECT_EQ(control.HandleConstraints(m_handle, nullptr, 1, pair, 0, /*showWindow=*/true),
                  c.taken);
        ASSERT_EQ(server.GetJobCount(), static_cast<int32_t>(c.jobs.size()));
        for (int32_t job = 0; job < server.GetJobCount(); ++job) {
            SCOPED_TRACE(job);
            const auto index = static_cast<std::size_t>(job);
            // When the pair is refused, "saved" is empty and must not be indexed, so the list from
            // before the call is used.
            EXPECT_EQ(Pairs(SettingsOf(server, job)), c.taken ? c.saved[index] : before[index]);
            EXPECT_EQ(server.GetJob(job)->m_lockedKeys,
                      job == 0 ? std::vector<CStdStr<wchar_t>>{L"*MediaType"}
                               : std::vector<CStdStr<wchar_t>>{});
        }
        control.DeleteServer(m_handle);
    }
}

// No FakeWindowFactory is installed here, so a window cannot be shown: a plain run ends like
// Cancel with 1, while the constraint check needs no window and succeeds.
TEST_F(UISession, RunsHeadlessWithoutAWindow)
{
    JPServer& server = BeginWithJobs();
    EXPECT_EQ(Run(Open(1)), 1); // nobody can accept it
    EXPECT_EQ(server.GetJobCount(), 2);
    const HostList pairs{{L"Duplex", L"DuplexNoTumble"}};
    EXPECT_EQ(Run(Open(1), &pairs), 0);
}

TEST_F(UISession, AnswersTheWindowsQuestionsAboutControls)
{
    Begin(HostOf({Device(L"lx6000")}));
    JPUISession& session = Open(4); // the hot-folder window: UI type 3
    QnControlInfo& model = *session.GetControlInfo();
    // Adds a control to the FPMedia group. Options are added when the control can hold them; for
    // the other kinds the cast gives null and the list is not used.
    auto add = [&model](const wchar_t* key, CTRL_UITYPE type, const wchar_t* flags,
                        std::initializer_list<const wchar_t*> options) {
        QnControl* control = model.CreateControl(L"FPMedia", type, flags, KeyValue(key, key),
                                                 false);
        if (auto* optionControl = QnControlInfo::ToOptionControl(control)) {
            for (const wchar_t* option : options)
                optionControl->AddOption(KeyValue(option, option), false);
        }
    };
    // *Staple and *QnSlipsheet get the same flag and options but different classes, 5 and 3, so
    // the key has a say. *QNSLIPSHEET, which differs in case alone, is a control of its own and
    // gets 7.
    add(L"*Staple", UITypePickOne, L"CheckBox", {L"False", L"True", L"Both"});
    add(L"*QnSlipsheet", UITypePickOne, L"CheckBox", {L"False", L"True", L"Both"});
    add(L"*QNSLIPSHEET", UITypePickOne, L"CheckBox", {L"False", L"True"});
    add(L"*Fold", UITypePickOne, L"", {L"None", L"Half"});
    add(L"*Punch", UITypePickOne, L"RadioButton", {L"None", L"Two", L"Three"});
    // The flags are one string, separated by bars; the minimum length has to be found among them
    // wherever it stands.
    add(L"*QnUserAuthName", UITypeNote, L"Command|MinLength12", {});
    add(L"*QnPassword", UITypeNote, L"Command|MinLength6|Password", {});
    add(L"*Hidden", UITypeBoolean, L"", {L"False", L"True"});
    model.SetControlHidden(L"*Hidden", true);

    struct Case
    {
        const wchar_t* key;
        int32_t type;
    };
    // A hidden control and a key the model does not have both give 1.
    const Case cases[] = {
        {L"*Staple", 5},   {L"*QnSlipsheet", 3},    {L"*QNSLIPSHEET", 7},
        {L"*Fold", 7},     {L"*Punch", 7},          {L"*PageSize", 17},
        {L"*Duplex", 7},   {L"*QnDuplex", 3},       {L"*QnUserAuthName", 11},
        {L"*Hidden", 1},   {L"*Unknown", 1},        {L"*QnPassword", 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.key)));
        EXPECT_EQ(session.GetControlUIType(c.key), c.type);
    }
    // The whole flag is returned with its number, not the number alone; a control without such a
    // flag gives an empty string.
    EXPECT_EQ(session.GetMinLengthPPDFlag(L"*QnPassword"), L"MinLength6");
    EXPECT_EQ(session.GetMinLengthPPDFlag(L"*QnUserAuthName"), L"MinLength12");
    EXPECT_EQ(session.GetMinLengthPPDFlag(L"*Fold"), L"");
    EXPECT_TRUE(session.IsUnknownSettingAllowed(L"*Fold")); // UI type 3

    std::vector<CStdStr<wchar_t>> keys;
    session.GetUIGroupControlKeys(L"FPMedia", keys, /*addMixedMedia=*/true);
    // A hidden control is left out of its group's keys, while *Staple must be there exactly once.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), L"*Hidden"), 0);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), L"*Staple"), 1);
}

TEST_F(UISession, TurnsEveryModelKindIntoItsControlClass)
{
    Begin(HostOf({Device(L"lx6000")}));
    JPUISession& session = Open(4);
    QnControlInfo& model = *session.GetControlInfo();
    // The control is created as one kind and then set to another, so its options come from the
    // first kind and its class from the second. A failing ASSERT ends this function, not the test.
    auto add = [&model](const wchar_t* key, CTRL_UITYPE created, int32_t kind,
                        std::initializer_list<const wchar_t*> options) {
        QnControl* control =
            model.CreateControl(L"FPMedia", created, L"", KeyValue(key, key), false);
        if (auto* optionControl = QnControlInfo::ToOptionControl(control)) {
            for (const wchar_t* option : options)
                optionControl->AddOption(KeyValue(option, option), false);
        }
        ASSERT_EQ(model.SetControlUIType(key, static_cast<CTRL_UITYPE>(kind), L""), 0) << kind;
    };
    struct Case
    {
        int32_t kind;
        int32_t type;
    };
    // Model kinds that decide alone; a boolean control stands for each.
    const Case plain[] = {
        {0, 0},   {2, 5},   {4, 3},   {5, 9},   {7, 51},  {8, 19},  {9, 6},   {10, 15}, {11, 22},
        {12, 17}, {13, 14}, {14, 18}, {15, 16}, {16, 7},  {17, 20}, {18, 24}, {19, 19}, {25, 25},
    };
    for (const Case& c : plain) {
        SCOPED_TRACE(c.kind);
        // The number in the key keeps the controls apart and gives each a name that no special
        // rule for a known key applies to.
        const std::wstring key = L"*Kind" + std::to_wstring(c.kind);
        add(key.c_str(), UITypeBoolean, c.kind, {L"False", L"True"});
        EXPECT_EQ(session.GetControlUIType(key), c.type);
    }

    // Pick lists by flags and size, integer ranges by key.
    add(L"*Three", UITypePickOne, UITypePickOne, {L"A", L"B", L"C"});
    // A pick list with a single option gets the same class as one with three.
    add(L"*One", UITypePickOne, UITypePickOne, {L"A"});
    add(L"*QnSets", UITypeIntegerRange, UITypeIntegerRange, {});
    // Four keys of the same kind as *QnSets, which are given class 10 where *QnSets gets 8: for
    // integer ranges the key decides.
    for (const wchar_t* shift :
         {L"*QnImageFrontX", L"*QnImageBackX", L"*QnImageFrontY", L"*QnImageBackY"})
        add(shift, UITypeIntegerRange, UITypeIntegerRange, {});
    const std::pair<const wchar_t*, int32_t> keyed[] = {
        {L"*Three", 3},          {L"*One", 3},           {L"*QnSets", 8},
        {L"*QnImageFrontX", 10}, {L"*QnImageBackX", 10}, {L"*QnImageFrontY", 10},
        {L"*QnImageBackY", 10},
    };
    for (const auto& [key, type] : keyed) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(key)));
        EXPECT_EQ(session.GetControlUIType(key), type);
    }
}

TEST_F(UISession, ShowsTheUserNameNoteOnlyInTheDriverWindow)
{
    Begin(HostOf({Device(L"lx6000")}));
    // The driver window (scope 3) has its own control class; any other hides the note.
    for (const auto& [scope, type] : {std::pair<JPUIScope, int32_t>{3, 68}, {1, 1}}) {
        // Each scope gets its own session, deleted at the end of the pass, so the note made for
        // one does not meet the other.
        JPUISession& session = Open(scope);
        session.GetControlInfo()->CreateControl(L"FPMedia", UITypeNote, L"",
                                                KeyValue(L"*QnUserAuthName", L"User"), false);
        EXPECT_EQ(session.GetControlUIType(L"*QnUserAuthName"), type) << scope;
        // Only tests the window of scope 1, where *PageSize may not show an unknown setting; for
        // scope 3 the left side is false and nothing is claimed.
        EXPECT_FALSE(scope == 1 && session.IsUnknownSettingAllowed(L"*PageSize"));
        control.DeleteUISession(session.m_nSessionID);
    }
}

TEST_F(UISession, ReadsJobsBackWithoutTheSimplexBoxAndWithTheBookletsPrintSize)
{
    // The booklet version comes from the server while the models load; the loader goes on to
    // read it for the pictures after the models are handed over, so it is not set here.
    FakeHost::Scenario scenario;
    scenario.features = {{L"BOOKLETVERSION", L"30"}};
    JPServer& server = Begin(HostOf({Device(L"lx6000")}, scenario));
    server.AddJob(0, &HostList{{L"ID", L"1"}}, nullptr);
    QnControlInfo& model = *server.GetModel(0);
    // These controls are created with their options by the test, so that the reading back has
    // something to leave out.
    for (const auto& [key, options] :
         {std::pair<const wchar_t*, std::vector<KeyValue>>{L"*DummySimplexKey",
                                                           {{L"OFF", L"Off"}, {L"ON", L"On"}}},
          {L"*QnSimulation", {{L"None", L"None"}, {L"Press", L"Press"}}},
          {L"*QnSimSpeed", {{L"Fast", L"Fast"}, {L"Slow", L"Slow"}}}}) {
        model.CreateControl(L"FPMedia", UITypePickOne, L"", KeyValue(key, key), false);
        model.CreateControlOptions(key, options, false);
    }
    // The print size is expected only with this booklet version, so the test stops here if the
    // server's value did not arrive.
    ASSERT_EQ(model.GetBookletVersion(), 30);
    model.InitMultiJobInfo();
    // One job, in place 0, is shared by all the cases; its values are set again in each.
    model.CreateJob();
    struct Case
    {
        JP_UI_TYPE type;
        bool printSize, simulationSpeed;
    };
    // The print size is read back for JPUITypeKRD alone, and the simulation speed for every type
    // here but JPUITypeVirtualPrinter. The simplex box is never read back, whatever the type.
    const Case cases[] = {
        {JPUITypeKRD, true, true},
        {JPUITypeVirtualPrinter, false, false},
        {JPUITypeHotFolder, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        JobManager jobs(&model, c.type);
        for (const KeyValue& setting :
             {KeyValue(L"*QnSimulation", L"None"), KeyValue(L"*QnSimSpeed", L"Fast"),
              KeyValue(L"*DummySimplexKey", L"ON"), KeyValue(L"*PageSize", L"A4")})
            model.SetJobControlSetting(0, setting);
        std::vector<KeyValue> saved;
        // Asks for all values and not just the changed ones, so a key that is absent was left out
        // by the rule for the type.
        jobs.GetJobPropertiesFromUI(0, saved, /*changedOnly=*/false);
        EXPECT_EQ(StrUtl::FindKey(saved, L"*DummySimplexKey", false), -1);
        // FindKey gives the index, or -1 for a key that is not there, so zero or more means found.
        EXPECT_EQ(StrUtl::FindKey(saved, L"*QnSimSpeed", false) >= 0, c.simulationSpeed);
        EXPECT_EQ(StrUtl::FindKey(saved, L"*QnPrintSize", false) >= 0, c.printSize);
        EXPECT_EQ(StrUtl::FindKey(saved, L"*CustomPrintSize", false) >= 0, c.printSize);
    }
}

TEST_F(UISession, RecomputesTheVDPFlagOfTheSelectedJobsForTheChosenMaster)
{
    JPServer& server = Begin(HostOf({Device(L"lx6000")}));
    // One job for each way the flag is decided: PostScript that names a master, PDF without one,
    // and a language that has the flag of its own accord.
    server.AddJob(0, &HostList{{L"ID", L"1"}, {L"pdl", L"postscript"}, {L"QnUseMaster", L"formU1"}},
                  nullptr);
    server.AddJob(0, &HostList{{L"ID", L"2"}, {L"pdl", L"pdf"}}, nullptr);
    server.AddJob(0, &HostList{{L"ID", L"3"}, {L"pdl", L"VIPP"}}, nullptr);
    JPUISession& session = Open(1);
    struct Case
    {
        bool masterChosen, noneChosen;
        std::vector<bool> vdp; // PostScript using a master, PDF, a VDP language
    };
    // A chosen master turns the flag on for the PDF job, choosing none turns it off for the
    // PostScript job, and the third job keeps it throughout. With both set each rule still
    // applies: false, true, true. The PDF job going from true to false between the first two rows
    // shows that the flag is worked out anew on each call.
    const Case cases[] = {
        {true, false, {true, true, true}},
        {false, false, {true, false, true}},
        {false, true, {false, false, true}},
        {true, true, {false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.masterChosen << c.noneChosen);
        session.UpdateJobVDPInfo(c.masterChosen, c.noneChosen);
        std::vector<bool> vdp;
        for (int32_t job = 0; job < 3; ++job)
            vdp.push_back(session.GetJobManager().GetJob(job)->m_bVDP);
        EXPECT_EQ(vdp, c.vdp);
    }
}

namespace {

// A language table of the fixtures and the names the model gave in English, as they read once
// translated; a name the table has no row for stays English.
struct Translation
{
    const wchar_t* locale;
    const char* table;
    const wchar_t* copies;  // a control the model made
    const wchar_t* noEntry; // an option of the paper catalog the model made
};

// Adds a locale and its expected texts to the fixture, so the one test body runs once for each
// language table.
class ModelTranslation : public RuntimeFixture, public testing::WithParamInterface<Translation>
{
};

} // namespace

TEST_P(ModelTranslation, TranslatesTheNamesOfWhatTheModelMadeItself)
{
    const Translation& t = GetParam();
    // Points the variable at a folder of the test's own while this object lives, so it must be in
    // place before the strings are localised and stay until the end.
    FolderInEnvironment library("DECK_LIBRARY_DIR");
    const std::filesystem::path lib = std::filesystem::path(library.Path()) / "lib";
    // The table is looked for in "lib" under that folder; only the one for this locale is copied
    // there.
    std::filesystem::create_directory(lib);
    std::filesystem::copy_file(std::filesystem::path(FixturesDir() + "/runtime/languages") / t.table,
                               lib / t.table);
    // The locale travels in the server's document, which is how the session learns which table to
    // use.
    Begin(HostOf({}, ServingDocument(ServerDocument({SessionDevice()}, t.locale))));
    const int32_t id = control.CreateUISession(m_handle, 1);
    // Begun without an info, which this call accepts.
    control.BeginUISession(id, nullptr);
    JPUISession& session = *control.GetUISession(id);
    const QnControlInfo& model = *session.GetControlInfo();
    CStdStr<wchar_t> copies;
    CStdStr<wchar_t> noEntry;
    ASSERT_EQ(session.KeyToDisplayString(L"*num copies", copies), kModelResultOk);
    ASSERT_EQ(model.GetControlOptionName(L"*QnPCMID", L"-1", noEntry), kModelResultOk);
    // Beginning the session does not translate: the names are checked in English first, so the
    // texts below can come only from the call that follows.
    ASSERT_EQ(copies, L"Copies");
    ASSERT_EQ(noEntry, L"none defined");

    session.LocalizeControlStrings();
    session.KeyToDisplayString(L"*num copies", copies);
    model.GetControlOptionName(L"*QnPCMID", L"-1", noEntry);
    EXPECT_EQ(copies, t.copies);
    EXPECT_EQ(noEntry, t.noEntry);
    // The model lists the controls it made until they are translated; an empty list afterwards
    // keeps a second call from translating them again.
    EXPECT_TRUE(model.GetAddedControls().empty()) << "translated once";
    CStdStr<wchar_t> mediaType;
    session.KeyToDisplayString(L"*MediaType", mediaType);
    EXPECT_EQ(mediaType, L"Media Type") << "the description file's names are its own";
}

// The German table has a row for both names. The Japanese one has none for "none defined", so that
// option keeps its English name while "Copies" is translated.
INSTANTIATE_TEST_SUITE_P(
    LanguageTables, ModelTranslation,
    testing::Values(Translation{L"de", "qnlangge.lan", L"Exemplare", L"Keine definiert"},
                    Translation{L"ja", "qnlangjp.lan", L"\u90E8\u6570", L"none defined"}));
