// The tab-template requests against a simulated server's templates, and the read's collecting
// step on delivered records of the test's own.
#include "comm/requests/tabs/CDataActionConcordTabTemplates.h"
#include "comm/requests/tabs/CDataTabTemplates.h"
#include "FamilyRequestFixture.h"

#include <ccore/ccore.h>

#include <cstring>

namespace {

using namespace servercomm;
using printsim::TabTemplateEntry;

// Runs the tab-template read, add, modify and delete against a simulated server seeded with three
// templates, and checks both ends: the record or status the caller gets, and the template list and
// TAB_ calls on the server side. The fixture tests go through m_gateway, so opening and closing
// the session is part of what they observe. The progress test and the last one call the
// transaction steps directly instead, with a hand-set m_nStep. The last one needs no server,
// because it supplies the delivered records itself.
class TabTemplateRequests : public FamilyRequestTest
{
protected:
    void SetUp() override
    {
        FamilyRequestTest::SetUp();
        WithServer([](printsim::ServerData& data) {
            // The three entries differ in what they leave out: A is complete, B has no second text
            // and no lists, and C has a value list but no fixed values.
            data.scenario.tab.templates = {
                TabTemplateEntry{"A", "first", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {7, 8}},
                TabTemplateEntry{"B", std::nullopt, {}, {}},
                TabTemplateEntry{"C", "third", {}, {1, 2, 3}}};
        });
        Connect(1);
    }

    // Lists the first text of each template the server holds now, in order, so a test can show
    // that a refused request left the list alone. An absent text becomes "(null)", which keeps the
    // entry visible in the comparison.
    std::vector<std::string> ServerKeys()
    {
        return WithServer([](printsim::ServerData& data) {
            std::vector<std::string> keys;
            for (const TabTemplateEntry& entry : data.scenario.tab.templates)
                keys.push_back(entry.string1.value_or("(null)"));
            return keys;
        });
    }
};

TEST_F(TabTemplateRequests, ReadEveryTemplateAfterThoseTheRecordHolds)
{
    CDataTabTemplates record;
    // The read appends and does not clear: this entry stays at index 0, so the server's three
    // templates land at 1 to 3 and the size is 4.
    record.m_vTemplates.push_back(std::make_unique<CDataTabTemplate>());
    ASSERT_EQ(m_gateway.GetDataTabTemplates(Server, &record, true), kApOk);
    ASSERT_EQ(record.m_vTemplates.size(), 4u);
    const CDataTabTemplate& first = *record.m_vTemplates[1];
    EXPECT_EQ(first.m_sText1, "A");
    EXPECT_EQ(first.m_sText2, "first");
    EXPECT_EQ(first.m_nValues, (std::array<int32_t, 12>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(first.m_vValueList, (std::vector<int32_t>{7, 8}));
    // B's absent second text arrives as an empty string, so the caller cannot tell absent from
    // empty.
    EXPECT_EQ(record.m_vTemplates[2]->m_sText2, "");
    EXPECT_TRUE(record.m_vTemplates[2]->m_vValueList.empty());
    EXPECT_EQ(record.m_vTemplates[3]->m_vValueList, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(Calls("TAB_"), (std::vector<std::string>{"TAB_openSession", "TAB_getTemplatesEx",
                                                       "TAB_closeSession"}));
}

TEST_F(TabTemplateRequests, AddSendsTheCurrentTemplateOrNone)
{
    CDataTabTemplate added;
    added.m_sText1 = "D";
    added.m_sText2 = "fourth";
    // Index 11 is the last of the twelve fixed values, so a copy that stopped early would lose it.
    added.m_nValues[11] = 12;
    added.m_vValueList = {5, 4, 3, 2, 1};
    CDataTabTemplates record;
    record.m_pTemplate = &added;
    ASSERT_EQ(m_gateway.AddTabTemplate(Server, &record, true), kApOk);
    // Takes a copy of the entry, so the checks below don't depend on the server's list.
    const TabTemplateEntry sent = WithServer(
        [](printsim::ServerData& data) { return data.scenario.tab.templates.back(); });
    EXPECT_EQ(sent.string1, "D");
    EXPECT_EQ(sent.string2, "fourth");
    EXPECT_EQ(sent.values[11], 12);
    EXPECT_EQ(sent.valueList, (std::vector<int32_t>{5, 4, 3, 2, 1}));

    // Without a current template the add sends no record, which the server refuses (-1).
    record.m_pTemplate = nullptr;
    EXPECT_EQ(m_gateway.AddTabTemplate(Server, &record, true), -1);
    EXPECT_EQ(ServerKeys(), (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST_F(TabTemplateRequests, ModifyAndDeleteAreNotOfferedAfterTheSessionOpened)
{
    CDataTabTemplates record;
    const struct
    {
        const char* what;
        std::function<int32_t()> request;
    } cases[] = {
        {"modify", [&] { return m_gateway.ModifyTabTemplate(Server, &record, true); }},
        {"delete", [&] { return m_gateway.DeleteTabTemplate(Server, &record, true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The call log keeps growing across cases, so the size before the request marks where its
        // own calls begin.
        const auto before = Calls("TAB_").size();
        EXPECT_EQ(c.request(), kApNotImplemented);
        const auto calls = Calls("TAB_");
        // The one new call is the open: the request ends with kApNotImplemented without any
        // further TAB_ call, whether change or close.
        EXPECT_EQ(std::vector<std::string>(calls.begin() + static_cast<std::ptrdiff_t>(before),
                                           calls.end()),
                  std::vector<std::string>{"TAB_openSession"});
    }
    EXPECT_EQ(ServerKeys(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(TabTemplateRequests, AFailedReadIsReportedOnceTheSessionIsClosed)
{
    const struct
    {
        // The caller sees status -15 unchanged, while -5 is turned into kApOk with an empty
        // record.
        int32_t status;
        int32_t result;
    } cases[] = {{-15, -15}, {-5, kApOk}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        m_sim.State().SetSwitch("TAB_getTemplatesEx", c.status);
        CDataTabTemplates record;
        // Counted per case, since the log also holds the previous case's close. Exactly one more
        // close must follow even when the fetch fails.
        const auto before = Calls("TAB_closeSession").size();
        EXPECT_EQ(m_gateway.GetDataTabTemplates(Server, &record, true), c.result);
        EXPECT_TRUE(record.m_vTemplates.empty());
        EXPECT_EQ(Calls("TAB_closeSession").size(), before + 1);
    }
}

TEST_F(TabTemplateRequests, ProgressGrowsInSixths)
{
    CUserRequest request;
    request.m_nStep = 6;
    EXPECT_EQ(m_comm->GetDataTabTemplatesTransaction(request), kApOk);
    EXPECT_EQ(request.m_nProgress, 100);
    // Step 3 counts as three whole sixths, 50 percent; the half-done step progress adds half a
    // sixth, about 8.33, and the fraction is dropped, giving 58.
    request.m_nStep = 3;
    request.m_nStepProgress = 50;
    EXPECT_EQ(m_comm->TransactionProgressCalculation(request), kApOk);
    EXPECT_EQ(request.m_nProgress, 58);
}

// Delivered records as the runtime hands them out: blocks the read's release returns.
char* RuntimeText(const char* text)
{
    // The extra byte is for the terminator that strcpy writes.
    auto* copy = static_cast<char*>(concord_core_malloc(static_cast<int64_t>(std::strlen(text) + 1)));
    std::strcpy(copy, text);
    return copy;
}

TEST(TabTemplateRead, SkipsAbsentRecordsAndFillsAMissingListWithZeros)
{
    CComm_Concord comm;
    CDataTabTemplates record;
    CUserRequest request;
    auto payload = std::make_unique<CDataTransGeneric>();
    // The payload gets just the address of the record, which is declared before the request and so
    // outlives it.
    payload->m_pData = &record;
    request.m_pTransData = std::move(payload);
    // Step 3 is the collecting step; when it succeeds, it moves the request on to step 4.
    request.m_nStep = 3;
    auto action = std::make_unique<CDataActionConcordTabTemplates>();
    // The count covers the array's slots, including the one that stays null, so the loop over them
    // must test each pointer.
    action->m_nTemplates = 3;
    action->m_ppTemplates = static_cast<ConcordTabTemplateEx**>(
        concord_core_calloc(3, sizeof(ConcordTabTemplateEx*)));
    // Slot 1 keeps the null from calloc and must be skipped, which leaves two templates. In the
    // filled records the second text and the value list stay null as well.
    for (int32_t i : {0, 2}) {
        auto* delivered = static_cast<ConcordTabTemplateEx*>(
            concord_core_calloc(1, sizeof(ConcordTabTemplateEx)));
        delivered->string1 = RuntimeText(i == 0 ? "first" : "third");
        // Four values are announced but no list is delivered, so the template must get four zeros
        // and the missing list must not be read.
        delivered->valueCount = 4;
        action->m_ppTemplates[i] = delivered;
    }
    request.m_pActionData = std::move(action);

    EXPECT_EQ(comm.GetDataTabTemplatesTransaction(request), kApOk);
    EXPECT_EQ(request.m_nStep, 4);
    ASSERT_EQ(record.m_vTemplates.size(), 2u);
    EXPECT_EQ(record.m_vTemplates[0]->m_sText1, "first");
    EXPECT_EQ(record.m_vTemplates[1]->m_sText1, "third");
    EXPECT_EQ(record.m_vTemplates[1]->m_sText2, "");
    EXPECT_EQ(record.m_vTemplates[1]->m_vValueList, (std::vector<int32_t>{0, 0, 0, 0}));
    // LeakSanitizer sees that the records and their array went back.
}

} // namespace
