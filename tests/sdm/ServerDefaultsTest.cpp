// The server's defaults and the options outside the PPD (slots 3 to 5) against a simulated
// server with three devices.
#include "ConnectedSessionFixture.h"

#include "SDMHeap.h"

#include <algorithm>
#include <functional>

namespace {

using namespace sdmtest;

// The first device gets everything the tests ask for: two defaults, and a group "extra" in which
// *KeyB has the options On and Off while *KeyA has none.
printsim::Scenario ThreePrinters()
{
    printsim::Scenario scenario = TwoPrinters();
    AddDevice(scenario, "Side_3");
    printsim::Device& first = scenario.devices[0];
    first.defaults = {{"Copies", "3"}, {"Duplex", "None"}};
    first.keyGroups["extra"] = {"*KeyA", "*KeyB"};
    first.attributeKeys["*KeyB"] = {{}, {{"On"}, {"Off"}}};
    // Only On has a text. Off has none, and the tests see it come back as "+++Off+++".
    first.strings["en"]["*KeyB"]["On"] = "Staple on";
    return scenario;
}

// Flattens pairs to "key=value" texts in their given order, so that one comparison covers keys,
// values, order and count.
std::vector<std::wstring> Texts(const std::vector<KeyValue>& pairs)
{
    std::vector<std::wstring> texts;
    for (const KeyValue& pair : pairs)
        texts.push_back(pair.key + L"=" + pair.value);
    return texts;
}

// The value texts of a caller's list, freed as the caller frees them.
class PairList
{
public:
    // The key pointers are kept, not copied, so the keys must outlive the list; the tests pass
    // literals. Each value starts as null, which is how an unfilled pair is recognised later.
    explicit PairList(std::vector<const wchar_t*> keys)
    {
        for (const wchar_t* key : keys)
            m_pairs.push_back(SDMKeyValue{const_cast<wchar_t*>(key), nullptr});
        // Taken only after the loop, because push_back can move the vector's storage. The vector
        // must not grow from here on, or the list would point at freed memory.
        m_list.pKeyValues = m_pairs.data();
        m_list.nCount = static_cast<int32_t>(m_pairs.size());
    }
    ~PairList()
    {
        // Each value is freed on its own, so two pairs with the same key must not share one text.
        // The keys are not freed, as the list does not own them.
        for (SDMKeyValue& pair : m_pairs)
            SDMFree(pair.szValue);
    }
    // A copy would point into the first object's pairs and free the same values a second time.
    PairList(const PairList&) = delete;
    PairList& operator=(const PairList&) = delete;

    SDMKeyValueList* List() { return &m_list; }
    // The values, "<null>" for a pair without one.
    std::vector<std::wstring> Values() const
    {
        std::vector<std::wstring> values;
        for (const SDMKeyValue& pair : m_pairs)
            values.push_back(pair.szValue != nullptr ? pair.szValue : L"<null>");
        return values;
    }

private:
    std::vector<SDMKeyValue> m_pairs;
    SDMKeyValueList m_list{};
};

// A connected session against three simulated devices, with its data set put in by hand and the
// slots called through the filled function table, as a caller of the module would call them.
class ServerDefaults : public ConnectedSession
{
protected:
    ServerDefaults() : ConnectedSession(ThreePrinters()) {}

    void SetUp() override
    {
        ConnectedSession::SetUp();
        auto set = std::make_unique<CSDMData>();
        set->m_userName = L"admin";
        set->m_password = L"secret";
        // The number of devices in the set and the count given to the session below must agree;
        // valid indices are then 0 to 2.
        set->InitDeviceData(3);
        m_session.SetSDMData(std::move(set));
        CSDMToAPTestAccess::SetDeviceCount(m_session, 3);
        ASSERT_EQ(m_session.SDMFillFuncList(&m_table), kSDMOk);
    }

    // The reference points into the session's current set, so it must not be kept once another set
    // is stored. An index out of range throws.
    SDMDeviceData& Device(std::size_t index)
    {
        return CSDMToAPTestAccess::Set(m_session)->m_devices.at(index);
    }

    // Counts in a copy of the simulator's call log. The log also holds what the fixture's own
    // connecting asked, so tests compare with a count taken earlier.
    std::size_t CallCount(const std::string& operation)
    {
        const std::vector<std::string> calls = m_sim.State().Calls();
        return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), operation));
    }

    // Sessions of the attribute service that the simulator still holds open; zero shows that a
    // query's own connection has been closed.
    std::size_t OpenAttributeSessions()
    {
        return Sim([](printsim::ServerData& data) {
            return static_cast<std::size_t>(
                std::count_if(data.sessions.begin(), data.sessions.end(), [](const auto& entry) {
                    return entry.second.service == printsim::Service::Attributes;
                }));
        });
    }

    // Slot 5's options of a keyword as "key=value" texts, or the slot's code.
    std::vector<std::wstring> Options(uint32_t device, const wchar_t* keyword)
    {
        SDMKeyValueList* list = nullptr;
        const int32_t code =
            m_table.sdmFuncPtrGetOutsidePPDOptions(&m_session, device, keyword, &list);
        // A refusal becomes a single text such as "code 6108", so callers compare options and
        // codes in the same way.
        if (code != kSDMOk)
            return {L"code " + std::to_wstring(code)};
        std::vector<KeyValue> options;
        // The texts are copied out before the list is released through the table's own free slot,
        // which takes the address of the pointer.
        for (int32_t i = 0; i < list->nCount; ++i)
            options.emplace_back(list->pKeyValues[i].szKey, list->pKeyValues[i].szValue);
        m_table.sdmFuncPtrFree(reinterpret_cast<void**>(&list));
        return Texts(options);
    }

    SDMFuncList m_table{};
};

TEST_F(ServerDefaults, KnownKeysAreFilledWithoutAQueryAndTheDocumentIsRewritten)
{
    // These values differ from the server's (Copies 3, Duplex None), so an answer fetched from the
    // server would show up as a wrong value.
    Device(0).m_serverDefaults = {{L"Copies", L"2"}, {L"Duplex", L"Long"}};
    wchar_t* document = nullptr;
    // Reading the document once gets it written without Staple. Staple is then added straight to
    // the set, so its appearance in the text below comes from the defaults query.
    ASSERT_EQ(m_table.sdmFuncPtrGetServerData(&m_session, &document), kSDMOk);
    SDMFree(document);
    Device(0).m_serverDefaults.emplace_back(L"Staple", L"Corner");
    const std::size_t callsBefore = m_sim.State().Calls().size();

    // Copies is asked for twice: a repeated key has every one of its pairs filled, not just the
    // first.
    PairList pairs({L"Copies", L"Staple", L"Copies"});
    ASSERT_EQ(m_table.sdmFuncPtrGetPPDDefaults(&m_session, 0, pairs.List()), kSDMOk);
    EXPECT_EQ(pairs.Values(), (std::vector<std::wstring>{L"2", L"Corner", L"2"}));
    EXPECT_EQ(m_sim.State().Calls().size(), callsBefore) << "nothing asked of the server";
    EXPECT_NE(CSDMToAPTestAccess::ServerDataText(m_session).find(L"Corner"), std::wstring::npos)
        << "the document was written again with the default added since";
}

TEST_F(ServerDefaults, MissingKeysAreFetchedAndStoredEvenWithoutAServerDefault)
{
    // The set holds no defaults yet. The server knows Duplex but not Absent, which is answered
    // with an empty text instead of null and is stored like any other.
    PairList pairs({L"Duplex", L"Absent", L"Duplex"});
    ASSERT_EQ(m_table.sdmFuncPtrGetPPDDefaults(&m_session, 0, pairs.List()), kSDMOk);
    EXPECT_EQ(pairs.Values(), (std::vector<std::wstring>{L"None", L"", L"None"}));
    EXPECT_EQ(Texts(Device(0).m_serverDefaults),
              (std::vector<std::wstring>{L"Absent=", L"Duplex=None"}))
        << "each key once, in key order, nothing else";

    // Absent is now stored as an empty value. Were empty taken for missing, this second query
    // would go to the server again and the call count would grow.
    const std::size_t callsBefore = m_sim.State().Calls().size();
    PairList again({L"Absent"});
    ASSERT_EQ(m_table.sdmFuncPtrGetPPDDefaults(&m_session, 0, again.List()), kSDMOk);
    EXPECT_EQ(again.Values(), std::vector<std::wstring>{L""});
    EXPECT_EQ(m_sim.State().Calls().size(), callsBefore) << "an empty default is a known one";
}

TEST_F(ServerDefaults, ADisconnectedDataSourceIsAskedOverALightConnectionClosedAfterwards)
{
    LoseConnection();
    // The fixture's log-ins are counted first, so that exactly one more can be expected for the
    // query's own connection.
    const std::size_t logInsBefore = CallCount("trpc_authenticate_user");
    PairList pairs({L"Copies"});
    ASSERT_EQ(m_table.sdmFuncPtrGetPPDDefaults(&m_session, 0, pairs.List()), kSDMOk);
    EXPECT_EQ(pairs.Values(), std::vector<std::wstring>{L"3"});
    EXPECT_EQ(CallCount("trpc_authenticate_user"), logInsBefore + 1);
    // The query's connection does not bring the data source back: the processor still reports it
    // as disconnected.
    EXPECT_FALSE(ProcessGateway().IsDataSurceConnected(Host));
    // Waits for the count to reach zero, because the simulator may notice the closing a little
    // after the slot has returned.
    EXPECT_TRUE(WaitFor([this] { return OpenAttributeSessions() == 0; }));
}

TEST_F(ServerDefaults, ALightConnectionThatFailsEndsTheQueryWithNothingWritten)
{
    LoseConnection();
    // Makes the opening of the attribute session answer -5. The slot must then fail, leave the
    // pair's value null and store no default, so that the key is not mistaken for a known one
    // later.
    m_sim.SetSwitch("ATTR_openSession", -5);
    PairList pairs({L"Copies"});
    const int32_t code = m_table.sdmFuncPtrGetPPDDefaults(&m_session, 0, pairs.List());
    EXPECT_NE(code, kSDMOk);
    EXPECT_EQ(pairs.Values(), std::vector<std::wstring>{L"<null>"});
    EXPECT_TRUE(Device(0).m_serverDefaults.empty());
}

TEST_F(ServerDefaults, OnlyKeywordsWithOptionsAreKept)
{
    // Planted under a keyword the query does not ask for, to show that a successful query replaces
    // the whole map and does not merge into it.
    Device(0).m_outsidePPDOptions[L"*Old"] = {{L"x", L"X"}};
    // The keywords form one run of null-terminated texts ended by an empty one. The literal writes
    // a null after *KeyB and the language adds another, which gives that empty end.
    ASSERT_EQ(m_table.smdFuncPtrUpdateOutsidePPDOptions(&m_session, L"extra", 0, L"*KeyA\0*KeyB\0"),
              kSDMOk);
    EXPECT_EQ(Options(0, L"*KeyB"), (std::vector<std::wstring>{L"On=Staple on", L"Off=+++Off+++"}));
    // *KeyA was asked for but has no options, so it is not stored and reads the same as a keyword
    // never queried.
    EXPECT_EQ(Options(0, L"*KeyA"), std::vector<std::wstring>{L"code 6108"});
    EXPECT_EQ(Options(0, L"*Old"), std::vector<std::wstring>{L"code 6108"})
        << "a successful query replaces the stored options";
}

TEST_F(ServerDefaults, AFailedOptionsQueryKeepsTheStoredOptions)
{
    ASSERT_EQ(m_table.smdFuncPtrUpdateOutsidePPDOptions(&m_session, L"extra", 0, L"*KeyB\0"),
              kSDMOk);
    // The first query has filled *KeyB; now the server's answer is -18. The slot passes that code
    // on unchanged, and the stored options must survive it.
    m_sim.SetSwitch("ATTR_getAttributeKeysEx", -18);
    EXPECT_EQ(m_table.smdFuncPtrUpdateOutsidePPDOptions(&m_session, L"extra", 0, L"*KeyB\0"), -18);
    EXPECT_EQ(Options(0, L"*KeyB"), (std::vector<std::wstring>{L"On=Staple on", L"Off=+++Off+++"}));
}

TEST_F(ServerDefaults, ArgumentsDeviceIndexAndConnectionAreCheckedFirst)
{
    PairList pairs({L"Copies"});
    SDMKeyValueList* options = nullptr;
    // Each case holds its call as a function rather than a result, so the same table can be run
    // twice: with the session connected and again with it failed.
    const struct
    {
        const char* call;
        std::function<int32_t()> slot;
        int32_t code;
    } cases[] = {
        {"3, null handle",
         [&] { return m_table.sdmFuncPtrGetPPDDefaults(nullptr, 0, pairs.List()); },
         kSDMNullParameter},
        {"3, null list", [&] { return m_table.sdmFuncPtrGetPPDDefaults(&m_session, 0, nullptr); },
         kSDMNullParameter},
        {"3, device 3 of 3",
         [&] { return m_table.sdmFuncPtrGetPPDDefaults(&m_session, 3, pairs.List()); },
         kSDMBadDeviceIndex},
        {"4, null handle",
         [&] {
             return m_table.smdFuncPtrUpdateOutsidePPDOptions(nullptr, L"extra", 0, L"*KeyB\0");
         },
         kSDMNullParameter},
        {"4, null name",
         [&] {
             return m_table.smdFuncPtrUpdateOutsidePPDOptions(&m_session, nullptr, 0, L"*KeyB\0");
         },
         kSDMNullParameter},
        {"4, null keywords",
         [&] {
             return m_table.smdFuncPtrUpdateOutsidePPDOptions(&m_session, L"extra", 0, nullptr);
         },
         kSDMNullParameter},
        {"4, device 3 of 3",
         [&] {
             return m_table.smdFuncPtrUpdateOutsidePPDOptions(&m_session, L"extra", 3, L"*KeyB\0");
         },
         kSDMBadDeviceIndex},
        {"5, null handle",
         [&] { return m_table.sdmFuncPtrGetOutsidePPDOptions(nullptr, 0, L"*KeyB", &options); },
         kSDMNullParameter},
        {"5, null keyword",
         [&] { return m_table.sdmFuncPtrGetOutsidePPDOptions(&m_session, 0, nullptr, &options); },
         kSDMNullParameter},
        {"5, null place",
         [&] { return m_table.sdmFuncPtrGetOutsidePPDOptions(&m_session, 0, L"*KeyB", nullptr); },
         kSDMNullParameter},
        {"5, device 3 of 3",
         [&] { return m_table.sdmFuncPtrGetOutsidePPDOptions(&m_session, 3, L"*KeyB", &options); },
         kSDMBadDeviceIndex},
    };
    const std::size_t callsBefore = m_sim.State().Calls().size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(c.slot(), c.code);
    }
    // Not one of the refused calls may have reached the server.
    EXPECT_EQ(m_sim.State().Calls().size(), callsBefore);

    // In the failed state the cases with device index 3 answer kSDMConnectFailed instead of
    // kSDMBadDeviceIndex, which shows that the connection is checked before the index. The
    // null-argument cases are not run again.
    CSDMToAPTestAccess::SetState(m_session, CSDMToAP::kStateFailed);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        if (c.code == kSDMBadDeviceIndex) {
            EXPECT_EQ(c.slot(), kSDMConnectFailed);
        }
    }
    // No refused call wrote to the caller's list, in either state.
    EXPECT_EQ(pairs.Values(), std::vector<std::wstring>{L"<null>"});
}

} // namespace
