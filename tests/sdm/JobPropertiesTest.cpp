// A job's settings read and written (exported functions and slot 15), the clearing of its
// mixed-media settings, the job records and the server's job list, against a simulated server.
#include "ConnectedSessionFixture.h"

#include "SDMJobData.h"

#include "SDMHeap.h"
#include "StrFmt.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>

namespace {

using namespace sdmtest;

printsim::Attribute Attr(const char* name, const std::string& value)
{
    return printsim::Attribute{name, value, {}, 0};
}

// A job carrying four mixed-media settings, a look-alike and two plain settings.
std::vector<printsim::Attribute> MixedMediaJob()
{
    // RangeNum1, MM_A4, QnMMInUse and RangePropCover are the ones a save has to empty.
    // ChaptersOnce only begins like the key ChaptersOn and has to survive, as do title and Copies.
    return {Attr("title", "Report"),         Attr("RangeNum1", "1-3"),
            Attr("MM_A4", "Tabs"),           Attr("QnMMInUse", "True"),
            Attr("RangePropCover", "x"),     Attr("ChaptersOnce", "keep"),
            Attr("Copies", "2")};
}

// Both jobs start out the same, so a test can save one through the exported function and the other
// through the slot and expect equal results.
printsim::Scenario JobsServer()
{
    printsim::Scenario scenario = TwoPrinters();
    scenario.AddJob("J1", MixedMediaJob());
    scenario.AddJob("J2", MixedMediaJob());
    return scenario;
}

class JobProperties : public ConnectedSession
{
protected:
    JobProperties() : ConnectedSession(JobsServer()) {}

    void SetUp() override
    {
        ConnectedSession::SetUp();
        ASSERT_EQ(m_session.SDMFillFuncList(&m_table), kSDMOk);
    }

    // The value the server holds last for the key (attributes the server was sent come after the
    // job's own); nullopt when the job never had the key, "" for an emptied one.
    std::optional<std::string> ServerValue(const std::string& jobId, const std::string& key)
    {
        // The search does not stop at the first match: a later attribute of the same name
        // overwrites found. After Copies goes from 2 to 3, the job holds both entries and the
        // answer is 3.
        return Sim([&](printsim::ServerData& data) -> std::optional<std::string> {
            std::optional<std::string> found;
            for (const printsim::Job& job : data.scenario.jobs) {
                for (const printsim::Attribute& attribute : job.attributes) {
                    if (job.id == jobId && attribute.name == key)
                        found = attribute.value.value_or("");
                }
            }
            return found;
        });
    }

    // Counts since the simulator started, so calls made by the fixture's own connect are included.
    // A test that cares about those takes the count before and after.
    std::size_t CallCount(const std::string& operation)
    {
        const std::vector<std::string> calls = m_sim.State().Calls();
        return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), operation));
    }

    SDMFuncList m_table{};
};

// RangeNum and RangeProp match as prefixes, so RangeNum12 counts. ChaptersOn, Chapters and
// QnMMInUse must match whole, so ChaptersOnce, ChaptersX and QnMMInUse2 do not. A prefix counts
// only at the start of the key, which rules out XRangeNum, and the empty key matches nothing.
TEST(MixedMediaKey, PrefixesAndExactNamesAreCaseSensitive)
{
    const struct
    {
        const wchar_t* key;
        bool isMixedMedia;
    } cases[] = {
        {L"RangeNum", true},        {L"RangeNum12", true},     {L"RangeProp", true},
        {L"RangePropCover", true},  {L"MM_A", true},           {L"MM_A4", true},
        {L"ChaptersOn", true},      {L"ChaptersOnce", false},  {L"Chapters", true},
        {L"ChaptersX", false},      {L"SubsetFinishing", true}, {L"QnMMInUse", true},
        {L"QnMMInUse2", false},     {L"rangenum1", false},     {L"mm_a4", false},
        {L"XRangeNum", false},      {L"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.key).size() << " chars");
        EXPECT_EQ(CSDMToAP::IsMixedMediaKey(c.key), c.isMixedMedia);
    }
}

TEST_F(JobProperties, ASaveClearsTheJobsMixedMediaThenStoresTheList)
{
    // The interface's pair holds non-const pointers, hence the casts on the literals; the list
    // itself is handed over as const.
    SDMKeyValue pairs[] = {{const_cast<wchar_t*>(L"Copies"), const_cast<wchar_t*>(L"3")}};
    const SDMKeyValueList list{pairs, 1};
    // The exported function and slot 15 do the same.
    ASSERT_EQ(SDMSaveJobProperties(&m_session, L"J1", &list), kSDMOk);
    ASSERT_EQ(m_table.sdmFuncPtrPrintSave(&m_session, L"J2", &list), kSDMOk);
    for (const std::string job : {"J1", "J2"}) {
        SCOPED_TRACE(job);
        // Clearing sets the value to an empty text and does not remove the attribute, so the
        // expected answer is "" and not nullopt.
        for (const char* cleared : {"RangeNum1", "MM_A4", "QnMMInUse", "RangePropCover"})
            EXPECT_EQ(ServerValue(job, cleared), "") << cleared;
        EXPECT_EQ(ServerValue(job, "ChaptersOnce"), "keep");
        EXPECT_EQ(ServerValue(job, "Copies"), "3");
        EXPECT_EQ(ServerValue(job, "title"), "Report");
    }
    // Two saves, each with one call that empties the mixed-media keys and one that stores the
    // list, make 4.
    EXPECT_EQ(CallCount("JOBM_setJobAttributes"), 4u) << "a clearing and a store per save";
}

// With no pairs to store, the save still makes both calls: the first empties the mixed-media
// settings and the second carries an empty list. Copies keeps its 2 because it is not a
// mixed-media key.
TEST_F(JobProperties, AnEmptySaveStillClears)
{
    const SDMKeyValueList empty{nullptr, 0};
    ASSERT_EQ(SDMSaveJobProperties(&m_session, L"J1", &empty), kSDMOk);
    EXPECT_EQ(ServerValue("J1", "RangeNum1"), "");
    EXPECT_EQ(ServerValue("J1", "Copies"), "2");
    EXPECT_EQ(CallCount("JOBM_setJobAttributes"), 2u);
}

TEST_F(JobProperties, AFailedClearingIsNotRetriedAndTheStoreFollows)
{
    // The clearing has to read the job's attributes to learn which keys to empty. When that read
    // fails nothing is emptied, so RangeNum1 keeps 1-3 below, yet the save goes on to store Copies
    // and reports success.
    m_sim.SetSwitch("JOBM_getJobAttributes", -9);
    EXPECT_EQ(m_session.ResetCurrentMixedMediaAttributes(L"J1"), -9)
        << "the connection failure passes unconverted, with no connect tried";
    SDMKeyValue pairs[] = {{const_cast<wchar_t*>(L"Copies"), const_cast<wchar_t*>(L"5")}};
    const SDMKeyValueList list{pairs, 1};
    EXPECT_EQ(SDMSaveJobProperties(&m_session, L"J1", &list), kSDMOk);
    EXPECT_EQ(ServerValue("J1", "Copies"), "5");
    EXPECT_EQ(ServerValue("J1", "RangeNum1"), "1-3");
    EXPECT_TRUE(ProcessGateway().IsDataSurceConnected(Host));
}

TEST_F(JobProperties, ASaveGivesItsStoresOrItsArgumentsCode)
{
    const SDMKeyValueList empty{nullptr, 0};
    EXPECT_EQ(SDMSaveJobProperties(&m_session, nullptr, &empty), kSDMNullParameter);
    EXPECT_EQ(SDMSaveJobProperties(&m_session, L"J1", nullptr), kSDMNullParameter);
    EXPECT_EQ(m_table.sdmFuncPtrPrintSave(nullptr, L"J1", &empty), kSDMNullParameter);
    // The clearing and the store use the same operation, so both fail here. The save ignores the
    // first failure and returns the store's code, without ConvertResult.
    m_sim.SetSwitch("JOBM_setJobAttributes", -120);
    EXPECT_EQ(SDMSaveJobProperties(&m_session, L"J1", &empty), -120);
}

TEST_F(JobProperties, ReadingGivesTheJobsSettingsInTheServersOrder)
{
    SDMKeyValueList* list = nullptr;
    ASSERT_EQ(SDMGetJobProperties(&m_session, "J1", &list), kSDMOk);
    ASSERT_NE(list, nullptr);
    const std::vector<printsim::Attribute> expected = MixedMediaJob();
    ASSERT_EQ(list->nCount, static_cast<int32_t>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(StrFmt::String2string(list->pKeyValues[i].szKey, false), expected[i].name);
        // Dereferencing the optional is allowed because Attr gives each of these attributes a
        // value.
        EXPECT_EQ(StrFmt::String2string(list->pKeyValues[i].szValue, false), *expected[i].value);
    }
    // SDMFreeMemory takes the address of a void pointer, so the list goes into one first; passing
    // the address of the typed pointer would need a cast between unrelated pointer types. After
    // the call, list must not be used again.
    void* block = list;
    EXPECT_EQ(SDMFreeMemory(&m_session, &block), kSDMOk);
}

TEST_F(JobProperties, AFailedReadLeavesThePlaceAlone)
{
    SDMKeyValueList* list = nullptr;
    EXPECT_EQ(SDMGetJobProperties(&m_session, nullptr, &list), kSDMNullParameter);
    EXPECT_EQ(SDMGetJobProperties(&m_session, "J1", nullptr), kSDMNullParameter);
    // The code for an unknown job is kept instead of being spelled out, so that the malformed id
    // below can be checked to end the same way.
    const int32_t unknown = SDMGetJobProperties(&m_session, "J9", &list);
    EXPECT_NE(unknown, kSDMOk);
    EXPECT_EQ(SDMGetJobProperties(&m_session, "J\xff", &list), unknown)
        << "malformed UTF-8 asks for the empty job id";
    // Checked after all the failing calls at once: list started as null and none of them may have
    // written to it.
    EXPECT_EQ(list, nullptr);
    CSDMToAPTestAccess::SetState(m_session, CSDMToAP::kStateNotConnected);
    EXPECT_EQ(SDMGetJobProperties(&m_session, "J1", &list), kSDMNotConnected);
}

TEST_F(JobProperties, AReadOnALostConnectionLeavesTheSessionsConnectionUp)
{
    // The processor refuses the connect of a data source that is connected (-3006); the read
    // ends with that answer and nothing disconnects the session's data source.
    m_sim.SetSwitch("JOBM_getJobAttributes", -9);
    SDMKeyValueList* list = nullptr;
    EXPECT_EQ(SDMGetJobProperties(&m_session, "J1", &list), CSDMToAP::ConvertResult(-3006));
    EXPECT_EQ(list, nullptr);
    EXPECT_TRUE(ProcessGateway().IsDataSurceConnected(Host));
    // Taking the switch away lets the same session read again with no new connect, which shows
    // that the failed read left the connection usable.
    m_sim.SetSwitch("JOBM_getJobAttributes", std::nullopt);
    ASSERT_EQ(SDMGetJobProperties(&m_session, "J1", &list), kSDMOk);
    SDMFree(list);
}

// The session's state and the processor's connection are separate things. Here the session says
// connected while its data source is only registered, and the read has to bridge the gap: connect
// with the set's user name and password, read, and disconnect.
TEST_F(JobProperties, AReadOfADataSourceNotConnectedConnectsItForTheReadOnly)
{
    const CStdStr<wchar_t> other = L"localhost";
    m_dataSources.push_back(other);
    // Registers the data source without connecting it; the read below depends on finding it in
    // that state.
    ASSERT_EQ(ProcessGateway().AddDataSrc(other, /*asRequest=*/false, /*block=*/false), kApOk);
    CSDMToAP session("localhost");
    CSDMToAPTestAccess::SetState(session, CSDMToAP::kStateConnected);
    auto set = std::make_unique<CSDMData>();
    set->m_userName = L"admin";
    set->m_password = L"secret";
    session.SetSDMData(std::move(set));

    // The fixture's own connect may already be in the log, so only the difference counts: exactly
    // one more session opened for this read.
    const std::size_t connectsBefore = CallCount("ATTR_openSession");
    SDMKeyValueList* list = nullptr;
    ASSERT_EQ(session.SDMGetJobProperties("J2", &list), kSDMOk);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->nCount, static_cast<int32_t>(MixedMediaJob().size()));
    SDMFree(list);
    EXPECT_EQ(CallCount("ATTR_openSession"), connectsBefore + 1);
    EXPECT_FALSE(ProcessGateway().IsDataSurceConnected(other)) << "closed again by the read";
    EXPECT_TRUE(ProcessGateway().IsDataSurceConnected(Host));
    CSDMToAPTestAccess::SetState(session, CSDMToAP::kStateNotConnected);
}

TEST(JobRecord, FillsTheFieldsFromTheJobsAttributes)
{
    const std::wstring longTitle(200, L't');
    const std::vector<KeyValue> attributes = {
        {L"title", longTitle},        {L"username", L"ann"},   {L"calder", L"srv"},
        {L"time", L"10:00"},          {L"date", L"2026-01-02"}, {L"ID", L"77"},
        {L"size", L"42kB"},           {L"PQM ID", L"none"},    {L"QnImpLayout", L""},
        {L"status", L"done ripping"}, {L"other", L"x"},
    };
    _SDMJobData record;
    // Each byte starts as 0x7F, so a field that is neither cleared nor filled would show up as
    // garbage. The cast to void pointer tells the compiler that overwriting the raw record is
    // intended.
    std::memset(static_cast<void*>(&record), 0x7F, sizeof record);
    SDM_FillOutConcordData(attributes, L"J1", &record);
    // Of the 200 characters 127 remain, and the terminator takes the next place.
    EXPECT_EQ(std::wstring(record.szTitle), longTitle.substr(0, 127)) << "cut with its NUL";
    EXPECT_STREQ(record.szUserName, L"ann");
    EXPECT_STREQ(record.szServerName, L"srv");
    EXPECT_STREQ(record.szTime, L"10:00");
    EXPECT_STREQ(record.szDate, L"2026-01-02");
    EXPECT_STREQ(record.szJobID, L"77") << "the job's own ID replaces the listed one";
    // A number is read from the leading digits, so 42kB gives 42, and a text without digits such
    // as none gives 0.
    EXPECT_EQ(record.nSize, 42);
    EXPECT_EQ(record.nPQMID, 0);
    // QnImpLayout came with an empty value, so the key's presence is enough to set the flag.
    EXPECT_EQ(record.nDocumentFlags, SDMDocumentImposed);
    EXPECT_EQ(record.nStatusFlags, SDMStatusDoneRipping);

    // Reuses the filled record: with no attributes its old title has to vanish, and the job id
    // falls back to the one passed in.
    SDM_FillOutConcordData({}, L"J1", &record);
    EXPECT_STREQ(record.szJobID, L"J1");
    EXPECT_STREQ(record.szTitle, L"") << "cleared first";
    // A null record is accepted; the check is simply that the call returns.
    SDM_FillOutConcordData(attributes, L"J1", nullptr);
}

TEST(JobRecord, FlagsFollowTheExactValuesAndTheLaterAttribute)
{
    // Different status texts add up, so done printing and held? give both flags. For the
    // raster-or-held flag the last attribute wins: held=yes followed by has disk raster=no ends at
    // 0, and the reverse order ends with the flag set. Only the exact text no counts as no, so No
    // sets the flag.
    const struct
    {
        std::vector<KeyValue> attributes;
        uint32_t documentFlags;
        uint32_t statusFlags;
    } cases[] = {
        {{{L"pdl", L"pdf"}}, SDMDocumentPDF, 0},
        {{{L"pdl", L"PDF"}}, 0, 0},
        {{{L"pdl", L"postscript"}}, SDMDocumentPostScript, 0},
        {{{L"pdl", L"pcl"}}, SDMDocumentPCL, 0},
        {{{L"pdl", L"tiff"}}, SDMDocumentTIFF, 0},
        {{{L"pdl", L"ppml"}}, SDMDocumentOtherPDL, 0},
        {{{L"pdl", L"text"}}, SDMDocumentOtherPDL, 0},
        {{{L"status", L"done printing"}, {L"status", L"held?"}}, 0,
         SDMStatusDonePrinting | SDMStatusHeld},
        {{{L"status", L"held"}}, 0, 0},
        {{{L"held", L"yes"}, {L"has disk raster", L"no"}}, 0, 0},
        {{{L"has disk raster", L"no"}, {L"held", L"yes"}}, 0, SDMStatusRasterOrHeld},
        {{{L"has disk raster", L"No"}}, 0, SDMStatusRasterOrHeld},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // Left uninitialised, because SDM_FillOutConcordData clears the record before it fills it.
        _SDMJobData record;
        SDM_FillOutConcordData(cases[i].attributes, L"J", &record);
        EXPECT_EQ(record.nDocumentFlags, cases[i].documentFlags);
        EXPECT_EQ(record.nStatusFlags, cases[i].statusFlags);
    }
}

TEST_F(JobProperties, TheJobListHasARecordPerJob)
{
    Sim([](printsim::ServerData& data) {
        // The new attributes have no ID entry, so the record's job id has to come from the
        // server's job list.
        data.scenario.jobs[0].attributes = {Attr("title", std::string(200, 'a')),
                                            Attr("pdl", "pdf"), Attr("held", "yes"),
                                            Attr("size", "12")};
    });
    _SDMJobDataList* list = nullptr;
    ASSERT_EQ(m_session.SDMGetServerJobList(&list, nullptr), kSDMOk);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->nCount, 2);
    const _SDMJobData& first = list->pJobs[0];
    EXPECT_EQ(std::wstring(first.szTitle), std::wstring(127, L'a'));
    EXPECT_STREQ(first.szJobID, L"J1");
    EXPECT_EQ(first.nDocumentFlags, SDMDocumentPDF);
    EXPECT_EQ(first.nStatusFlags, SDMStatusRasterOrHeld);
    EXPECT_EQ(first.nSize, 12);
    EXPECT_STREQ(list->pJobs[1].szTitle, L"Report");
    EXPECT_STREQ(list->pJobs[1].szJobID, L"J2");
    SDMFree(list);
}

TEST_F(JobProperties, AJobWhoseAttributesFailKeepsAClearedRecord)
{
    m_sim.SetSwitch("JOBM_getJobAttributes", -120);
    _SDMJobDataList* list = nullptr;
    ASSERT_EQ(m_session.SDMGetServerJobList(&list, nullptr), kSDMOk);
    ASSERT_EQ(list->nCount, 2);
    // The comparison covers the whole record, so even the job id must be empty. That differs from
    // a job that answers with no attributes, whose record still gets the listed id.
    const _SDMJobData cleared{};
    for (int32_t i = 0; i < list->nCount; ++i)
        EXPECT_EQ(std::memcmp(&list->pJobs[i], &cleared, sizeof cleared), 0) << i;
    SDMFree(list);

    // A failure for one job costs only that job's record, but without the number of jobs there is
    // no list at all: the code comes back unconverted and the caller's pointer stays null.
    m_sim.SetSwitch("JOBM_getNumJobs", -120);
    list = nullptr;
    EXPECT_EQ(m_session.SDMGetServerJobList(&list, nullptr), -120);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(m_session.SDMGetServerJobList(nullptr, nullptr), kSDMNullParameter);
}

} // namespace
