// The server's Looseleaf master jobs in a set's master map and in the document of slot 23.
#include "JPConnectedSessionFixture.h"

#include "XmlLint.h"

#include "SDMHeap.h"

#include <string>

namespace {

using namespace sdmtest;

// The name, number and title are built from the id, so a value found later can be traced to its
// job: id 12 gives Master 12, N12 and Title 12. A job that is no master has the same attributes
// and differs only in the first one.
printsim::Job MasterJob(const std::string& id, bool isMaster)
{
    printsim::Job job;
    job.id = id;
    job.attributes = {{"is looseleaf master?", isMaster ? "yes" : "no", {}, 0},
                      {"ID", id, {}, 0},
                      {"looseleaf master name", "Master " + id, {}, 0},
                      {"looseleaf master number", "N" + id, {}, 0},
                      {"title", "Title " + id, {}, 0}};
    return job;
}

// Jobs 3 and 12 are masters, job 7 is not.
printsim::Scenario ServerWithMasters()
{
    printsim::Scenario scenario = AdminServer();
    scenario.jobs = {MasterJob("3", true), MasterJob("7", false), MasterJob("12", true)};
    return scenario;
}

// The id old belongs to no job on the simulated server, so finding it after an update means that
// the map was not replaced. The fields are name, number and title, in that order.
const CSDMToAP::LooseleafMasterMap OldMasters = {{L"old", {L"Old", L"0", L"Old title"}}};

std::string Narrow(const CStdStr<wchar_t>& text)
{
    return StrFmt::String2string(text, false);
}

class LooseleafMasters : public JPConnectedSession
{
protected:
    LooseleafMasters() : JPConnectedSession(ServerWithMasters()) {}

    void SetUp() override
    {
        JPConnectedSession::SetUp();
        ASSERT_EQ(m_session.SDMFillFuncList(&m_table), kSDMOk);
    }

    // Job 7 stays, so the server still has a job to look at and the empty result has to come from
    // its no, not from an empty job list.
    void DropMasters()
    {
        Sim([](printsim::ServerData& data) {
            data.scenario.jobs = {MasterJob("7", false)};
            return 0;
        });
    }

    // Slot 23's result and its text ("<null>" without one), the block released through slot 17.
    std::pair<int32_t, std::wstring> Slot23()
    {
        wchar_t* text = nullptr;
        const int32_t result = m_table.smdFuncPtrUpdateLooseleafMasters(&m_session, &text);
        // The text is copied before the block is released, as the pointer is of no use afterwards.
        std::wstring answer = text != nullptr ? text : L"<null>";
        if (text != nullptr)
            m_table.sdmFuncPtrFree(reinterpret_cast<void**>(&text));
        return {result, answer};
    }

    SDMFuncList m_table{};
};

TEST_F(LooseleafMasters, ReplaceTheMapWithTheServersMastersInTextOrderOfTheJobId)
{
    CSDMToAP::LooseleafMasterMap masters = OldMasters;
    ASSERT_EQ(m_session.UpdateLooseleafMasters(DataSource, masters), kApOk);
    ASSERT_EQ(masters.size(), 2u);
    // The keys compare as text, character by character, and '1' sorts before '3'.
    EXPECT_EQ(masters.begin()->first, L"12") << "12 before 3";
    const LLMasterInfo& twelve = masters.at(L"12");
    EXPECT_EQ(twelve.m_name, L"Master 12");
    EXPECT_EQ(twelve.m_number, L"N12");
    EXPECT_EQ(twelve.m_title, L"Title 12");

    // The map now holds two masters from the first update, and the second one has to remove them.
    DropMasters();
    ASSERT_EQ(m_session.UpdateLooseleafMasters(DataSource, masters), kApOk);
    EXPECT_TRUE(masters.empty()) << "a server without masters empties the map";
}

TEST_F(LooseleafMasters, AFailedQueryKeepsTheOldMapAndGivesItsCode)
{
    CSDMToAP::LooseleafMasterMap masters = OldMasters;
    m_sim.SetSwitch("JOBM_getJobListWithSelectedAttributes", -9);
    EXPECT_EQ(m_session.UpdateLooseleafMasters(DataSource, masters), -9);
    EXPECT_EQ(masters.size(), 1u);
    // Lifting the switch makes sure that the next failure comes from the unknown server name
    // alone.
    m_sim.SetSwitch("JOBM_getJobListWithSelectedAttributes", std::nullopt);

    EXPECT_EQ(m_session.UpdateLooseleafMasters(L"elsewhere", masters), kApDataSourceNotFound);
    ASSERT_EQ(masters.size(), 1u);
    EXPECT_EQ(masters.begin()->second.m_name, L"Old");
}

TEST_F(LooseleafMasters, Slot23HandsOutTheMastersAloneAndLeavesTheCurrentSet)
{
    // The current set gets a master that the server does not have. If the slot used or updated
    // this set, the old entry would turn up in the document or be missing from the set afterwards.
    std::unique_ptr<CSDMData> current = NewSet();
    current->m_masters = OldMasters;
    m_session.SetSDMData(std::move(current));

    const auto [result, text] = Slot23();
    ASSERT_EQ(result, kSDMOk);
    const CStdStr<wchar_t> document(text.c_str());
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // document begins with the declaration.
    EXPECT_EQ(document.rfind(L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>", 0), 0u);
    const std::size_t twelve = document.find(L"jobID=\"12\"");
    const std::size_t three = document.find(L"jobID=\"3\"");
    ASSERT_NE(twelve, CStdStr<wchar_t>::npos) << Narrow(document);
    ASSERT_NE(three, CStdStr<wchar_t>::npos);
    EXPECT_LT(twelve, three);
    EXPECT_NE(document.find(L"llName=\"Master 12\" llNumber=\"N12\" llTitle=\"Title 12\""),
              CStdStr<wchar_t>::npos)
        << Narrow(document);
    EXPECT_EQ(document.find(L"<Device"), CStdStr<wchar_t>::npos);
    EXPECT_EQ(document.find(L"jobID=\"old\""), CStdStr<wchar_t>::npos);
    EXPECT_NE(document.find(L"Checksum=\"-1\""), CStdStr<wchar_t>::npos);
    EXPECT_TRUE(XmlLintAccepts(document));

    // CopyLooseleafData reads the current set, which still has its one old entry although the slot
    // fetched two masters.
    CSDMData copy;
    ASSERT_EQ(m_session.CopyLooseleafData(&copy), kSDMOk);
    EXPECT_EQ(copy.m_masters.size(), 1u) << "the current set keeps its masters";

    DropMasters();
    const auto [emptyResult, emptyText] = Slot23();
    ASSERT_EQ(emptyResult, kSDMOk);
    // The search text does not match the enclosing LooseleafMasters element, which is still
    // written when there is nothing to put in it.
    EXPECT_EQ(emptyText.find(L"<LLMaster"), std::wstring::npos);
    EXPECT_NE(emptyText.find(L"<LooseleafMasters"), std::wstring::npos);
}

TEST_F(LooseleafMasters, Slot23RefusesWithoutTextSetOrConnection)
{
    wchar_t* text = nullptr;
    EXPECT_EQ(m_table.smdFuncPtrUpdateLooseleafMasters(nullptr, &text), kSDMNullParameter);
    EXPECT_EQ(m_table.smdFuncPtrUpdateLooseleafMasters(&m_session, nullptr), kSDMNullParameter);

    // Only the processor's view changes; the session still counts as connected and has its set, so
    // the call gets as far as the processor.
    DataMgr().SetDataSurceConnectionState(DataSource, kDataSourceDisconnecting);
    EXPECT_EQ(Slot23(), std::make_pair(kApDataSourceNotFound, std::wstring(L"<null>")))
        << "the processor's code unconverted, and no text";

    // The data source is still disconnecting, yet the answer changes, so the missing set is
    // noticed before the processor is asked.
    m_session.SetSDMData(nullptr);
    EXPECT_EQ(Slot23(), std::make_pair(kSDMNullParameter, std::wstring(L"<null>")));
}

} // namespace
