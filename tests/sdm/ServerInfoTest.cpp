// The about panel's server facts and the feature questions (slots 26, 9, 10, 22) against a
// simulated server.
#include "ConnectedSessionFixture.h"

#include "SDMHeap.h"

namespace {

using namespace sdmtest;

// The features cover each form of value the tests judge: a word in either case, 1, 0, an empty
// text, and a number behind a blank. No feature names an operating system, which the table below
// relies on.
printsim::Scenario ServerWithFacts()
{
    printsim::Scenario scenario = TwoPrinters();
    scenario.server.name = "Calder";
    scenario.server.version = "7.2";
    scenario.server.location = "Hall";
    scenario.server.majorVersion = 7;
    scenario.server.minorVersion = 2;
    // 2^32 + 5 is 4294967301; an answer cut to 32 bits would read 5.
    scenario.server.capabilities = (int64_t{1} << 32) + 5;
    scenario.server.uptimeSeconds = 86400;
    scenario.AddFeature("product family", "Calder")
        .AddFeature("pcl support", "")
        .AddFeature("postscript support", "yes")
        .AddFeature("Tintwell", "2")
        .AddFeature("caps", "YES")
        .AddFeature("one", "1")
        .AddFeature("zero", "0")
        .AddFeature("no", "no")
        .AddFeature("blank", " 7");
    return scenario;
}

// Calls the slots through the filled table on a connected session. Unlike the answers of the other
// slots tested with a result code, these use 1 for yes and 0 for no.
class ServerInfo : public ConnectedSession
{
protected:
    ServerInfo() : ConnectedSession(ServerWithFacts()) {}

    // Slot 26's answer: the text, or "<false>".
    std::wstring Info(JPSERVERINFO kind)
    {
        wchar_t* text = nullptr;
        // A zero answer must also leave the caller's pointer null. One that set a text would read
        // "<false with a text>" and fail the comparison.
        if (m_table.sdmFuncPtrGetServerInfo(&m_session, kind, &text) == 0)
            return text == nullptr ? L"<false>" : L"<false with a text>";
        std::wstring answer = text != nullptr ? text : L"<null>";
        SDMFree(text);
        return answer;
    }

    void SetUp() override
    {
        ConnectedSession::SetUp();
        ASSERT_EQ(m_session.SDMFillFuncList(&m_table), kSDMOk);
    }

    SDMFuncList m_table{};
};

TEST_F(ServerInfo, AnswersEachKindFromTheServersRecordAndFeatures)
{
    // An empty answer and no answer are different things here: kinds 2 and 16 succeed with an
    // empty text, while 12 and 13 fail. Kinds 17 and -1 show that unknown numbers are refused at
    // both ends.
    const struct
    {
        JPSERVERINFO kind;
        const wchar_t* answer;
    } cases[] = {
        {0, L"Calder"},
        {1, L"7.2"},
        {2, L""},
        {4, L"Hall"},
        {5, L"7"},
        {6, L"2"},
        {8, L"2"}, // device count
        {9, L"4294967301"}, // above 2^32: the whole number, not its low word
        {10, L"86400"},
        {11, L"Calder"},
        {12, L"<false>"}, // the server names no operating system
        {13, L"<false>"}, // named with an empty value
        {14, L"yes"},
        {15, L"2"},
        {16, L""}, // before the first run has ended
        {17, L"<false>"},
        {-1, L"<false>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(Info(c.kind), c.answer);
    }
    // A null handle or a null place gives 0, the same as a kind without an answer, and not an
    // error code.
    EXPECT_EQ(m_table.sdmFuncPtrGetServerInfo(nullptr, 0, nullptr), 0);
    EXPECT_EQ(m_table.sdmFuncPtrGetServerInfo(&m_session, 0, nullptr), 0);
}

TEST_F(ServerInfo, NothingIsAnsweredOnceTheConnectionIsLostOrTheRunFailed)
{
    // A first run that is still under way through every wait and then reports a failure.
    CSDMToAPTestAccess::SetState(m_session, CSDMToAP::kStateConnecting, 1);
    // Naps and yields do nothing, so the wait for the unfinished run passes at once.
    CSDMToAPTestAccess::SetWaiting(m_session, {[](int32_t) {}, [] {}});
    EXPECT_EQ(Info(0), L"<false>");
    // Back to a connected state, so that the next refusal can only come from the lost connection.
    CSDMToAPTestAccess::SetState(m_session, CSDMToAP::kStateConnected);
    LoseConnection();
    EXPECT_EQ(Info(0), L"<false>");
}

// The value is judged without regard to case ("YES" counts) and past a leading blank (" 7"
// counts), while the name must match exactly. A feature named with an empty value is not
// supported.
TEST_F(ServerInfo, FeaturesAreSupportedByYesOneOrANumberAboveZero)
{
    const struct
    {
        const wchar_t* feature;
        int32_t supported;
    } cases[] = {
        {L"caps", 1},  {L"one", 1},   {L"Tintwell", 1}, {L"blank", 1},
        {L"zero", 0},  {L"no", 0},    {L"pcl support", 0},
        {L"absent", 0}, {L"CAPS", 0}, // names compare exactly
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.feature)));
        EXPECT_EQ(m_table.sdmFuncPtrIsServerFeatureSupported(&m_session, c.feature), c.supported);
    }
    EXPECT_EQ(m_table.sdmFuncPtrIsServerFeatureSupported(&m_session, nullptr), 0);
    EXPECT_EQ(m_table.sdmFuncPtrIsServerFeatureSupported(nullptr, L"caps"), 0);

    // Comes last because it turns the answer around: "absent" gave 0 in the table above and gives
    // 1 once the connection is lost.
    LoseConnection();
    EXPECT_EQ(m_table.sdmFuncPtrIsServerFeatureSupported(&m_session, L"absent"), 1)
        << "every feature counts while the server's record cannot be read";
}

// Being named is enough here: "pcl support" counts as unsupported in the test above, yet its empty
// value is handed out with 1.
TEST_F(ServerInfo, FeatureValuesAreHandedOutWhenTheServerNamesThem)
{
    wchar_t* value = nullptr;
    ASSERT_EQ(m_table.sdmFuncPtrGetServerFeatureValue(&m_session, L"pcl support", &value), 1);
    EXPECT_STREQ(value, L"");
    // Each text belongs to the caller and has to be released before the same variable takes the
    // next one.
    m_table.sdmFuncPtrFree(reinterpret_cast<void**>(&value));
    ASSERT_EQ(m_table.sdmFuncPtrGetServerFeatureValue(&m_session, L"Tintwell", &value), 1);
    EXPECT_STREQ(value, L"2");
    m_table.sdmFuncPtrFree(reinterpret_cast<void**>(&value));

    EXPECT_EQ(m_table.sdmFuncPtrGetServerFeatureValue(&m_session, L"absent", &value), 0);
    EXPECT_EQ(value, nullptr);
    EXPECT_EQ(m_table.sdmFuncPtrGetServerFeatureValue(&m_session, nullptr, &value), 0);
    EXPECT_EQ(m_table.sdmFuncPtrGetServerFeatureValue(&m_session, L"Tintwell", nullptr), 0);
    LoseConnection();
    // With the connection lost there is no value to give, so the answer is 0, whereas the support
    // question answers 1 in that state.
    EXPECT_EQ(m_table.sdmFuncPtrGetServerFeatureValue(&m_session, L"Tintwell", &value), 0);
}

TEST_F(ServerInfo, TheLocalHostIsTheProcessorsAnswer)
{
    // The expected answer is taken from the processor itself, since the slot should pass that on.
    // The address in the next check is from a range reserved for documentation, so it is not this
    // host.
    EXPECT_EQ(m_table.sdmFuncPtrIsLocalHost(&m_session, L"localhost"),
              ProcessGateway().IsLocalHost(L"localhost") ? 1 : 0);
    EXPECT_EQ(m_table.sdmFuncPtrIsLocalHost(&m_session, L"192.0.2.7"), 0);
    EXPECT_EQ(m_table.sdmFuncPtrIsLocalHost(&m_session, nullptr), 0);
    EXPECT_EQ(m_table.sdmFuncPtrIsLocalHost(nullptr, L"localhost"), 0);
}

} // namespace
