// Device attributes, trays, toners and message texts (slots 19 to 21) against a simulated server
// with two devices; the second device's attributes are the ones asked for.
#include "ConnectedSessionFixture.h"

#include "SDMHeap.h"

#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace sdmtest;

// Plants attribute values in a simulated print server and checks what a connected session makes of
// them: single texts and numbers, percent levels, list lengths and message texts. The fixture
// fills a function table from the session; a test writes server data through Sim, then calls the
// session's methods directly or the table's slots with the session as handle. Tray lists are
// copied into plain records before they are freed, so a whole list compares in one step. Server
// data builds up within a test, so loops that need a key to be absent clear the attributes first.
constexpr uint32_t Device = 1;
// The result expected when a read names a key that the server does not list, as opposed to a
// listed key without values, which reads as success.
constexpr int32_t KeyNotFound = -18;

using Values = std::vector<std::pair<std::string, int32_t>>;

// A tray's attributes as the server holds them; an absent one is not listed.
struct TraySpec
{
    std::string name;
    // Absent and empty are different inputs: absent leaves the key unlisted, while an empty string
    // is listed as a value.
    std::optional<std::string> mediaName;
    // Kept as text because the server holds text; this lets a test give codes such as "-2" as well
    // as plain amounts.
    std::optional<std::string> level;
    std::optional<std::string> capacity;
};

// What a tray record holds.
struct TrayRecord
{
    // Owned copies, so a record stays valid after the list it came from has been freed.
    std::wstring name;
    std::wstring displayName;
    std::wstring mediaName;
    std::wstring mediaDisplayName;
    std::wstring mediaType;
    // A percentage of the capacity, or a negative code that was passed through, such as -2.
    int32_t level;
    int32_t maximum;
    int bypass;

    // EXPECT_EQ on vectors of records needs this. A field added to the record must also be added
    // here, in PrintTo and in RecordsOf, or a difference in it goes unnoticed.
    bool operator==(const TrayRecord& other) const
    {
        return name == other.name && displayName == other.displayName &&
               mediaName == other.mediaName && mediaDisplayName == other.mediaDisplayName &&
               mediaType == other.mediaType && level == other.level &&
               maximum == other.maximum && bypass == other.bypass;
    }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TrayRecord; otherwise a failed comparison prints the record's raw bytes.
void PrintTo(const TrayRecord& tray, std::ostream* out)
{
    *out << testing::PrintToString(tray.name) << " / " << testing::PrintToString(tray.displayName)
         << ", media " << testing::PrintToString(tray.mediaName) << " / "
         << testing::PrintToString(tray.mediaDisplayName) << " / "
         << testing::PrintToString(tray.mediaType) << ", level " << tray.level << " of "
         << tray.maximum << ", bypass " << tray.bypass;
}

// Building a std::wstring from a null pointer is undefined, so null gets a text of its own, which
// also keeps it distinct from an empty string in comparisons.
std::wstring TextOf(const wchar_t* text)
{
    return text == nullptr ? L"<null>" : text;
}

std::vector<TrayRecord> RecordsOf(const SDMTrayInfoArray& list)
{
    std::vector<TrayRecord> records;
    for (int32_t i = 0; i < list.nCount; ++i) {
        const SDMTrayInfo& tray = list.pTrays[i];
        records.push_back({TextOf(tray.szTrayName), TextOf(tray.szTrayDisplayName),
                           TextOf(tray.szMediaName), TextOf(tray.szMediaDisplayName),
                           TextOf(tray.szMediaType), tray.nLevel, tray.nMaximum, tray.bBypass});
    }
    return records;
}

// For example, Key("vidInput", 2, "Name") gives "vidInput2Name". Numbers in keys start at 1, so
// callers pass their index plus one.
std::string Key(const std::string& prefix, std::size_t number, const std::string& field)
{
    return prefix + std::to_string(number) + field;
}

class DeviceAttributes : public ConnectedSession
{
protected:
    void SetUp() override
    {
        // The base goes first because the table is filled from the session it prepares. A failed
        // assertion here keeps the test body from running with an unfilled table.
        ConnectedSession::SetUp();
        ASSERT_EQ(m_session.SDMFillFuncList(&m_table), kSDMOk);
    }

    // Replaces the values held under the key for the tested device. An empty list still creates
    // the key, which is how a test gets an attribute that is listed but has no values.
    void SetValues(const std::string& key, Values values)
    {
        Sim([&](printsim::ServerData& data) {
            data.jobRequests.attributeValues[{static_cast<int32_t>(Device), key}] =
                std::move(values);
        });
    }

    // The flag is 0, so the value is picked for being the first, not for being flagged.
    void SetValue(const std::string& key, const std::string& value) { SetValues(key, {{value, 0}}); }

    // The display text of `word` in the context of the attribute `key`.
    void SetDisplayText(const std::string& key, const std::string& word, const std::string& text)
    {
        Sim([&](printsim::ServerData& data) {
            data.scenario.devices[Device].strings["en"][key][word] = text;
        });
    }

    // Tray n + 1 for each entry.
    void SetTrays(const std::vector<TraySpec>& trays)
    {
        // Writes just the attributes that are given and removes none, so values from an earlier
        // call in the same test stay in place.
        for (std::size_t i = 0; i < trays.size(); ++i) {
            const TraySpec& tray = trays[i];
            SetValue(Key("vidInput", i + 1, "Name"), tray.name);
            if (tray.mediaName)
                SetValue(Key("vidInput", i + 1, "MediaName"), *tray.mediaName);
            if (tray.level)
                SetValue(Key("vidInput", i + 1, "CurrentLevel"), *tray.level);
            if (tray.capacity)
                SetValue(Key("vidInput", i + 1, "MaxCapacity"), *tray.capacity);
        }
    }

    // Colorant n + 1 for each (name, level, maximum).
    void SetToners(const std::vector<std::tuple<std::string, std::string, std::string>>& toners)
    {
        // Toners are announced by a count, unlike trays, which have none and are found by asking
        // for one name after another.
        SetValue("vidMarkerColorantNumOfColorants", std::to_string(toners.size()));
        for (std::size_t i = 0; i < toners.size(); ++i) {
            // The name is stored under the colorant prefix, the level and capacity under the
            // supply prefix; the shared number ties the three together.
            SetValue(Key("vidMarkerColorant", i + 1, "Value"), std::get<0>(toners[i]));
            SetValue(Key("vidMarkerSupply", i + 1, "Level"), std::get<1>(toners[i]));
            SetValue(Key("vidMarkerSupply", i + 1, "MaxCapacity"), std::get<2>(toners[i]));
        }
    }

    std::vector<TrayRecord> Trays()
    {
        SDMTrayInfoArray* list = nullptr;
        EXPECT_EQ(m_table.sdmFuncPtrGetTrayInfo(&m_session, Device, &list), kSDMOk);
        // A failed call has already been recorded by the expectation above; returning early avoids
        // reading through a null list.
        if (list == nullptr)
            return {};
        // The texts must be copied before the free below, since the list's pointers are not usable
        // after it.
        std::vector<TrayRecord> records = RecordsOf(*list);
        EXPECT_EQ(m_table.sdmFuncPtrFree(reinterpret_cast<void**>(&list)), kSDMOk);
        return records;
    }

    SDMFuncList m_table{};
};

TEST_F(DeviceAttributes, TextTakesTheFirstFlaggedValueElseTheFirst)
{
    // In the first case "glossy" and "matt" both carry 1 and the earlier one wins over the
    // unflagged "plain". In the second no value carries 1, so the first is expected. With no
    // values the text is empty and the read still succeeds.
    const struct
    {
        Values values;
        const wchar_t* text;
    } cases[] = {
        {{{"plain", 0}, {"glossy", 1}, {"matt", 1}}, L"glossy"},
        {{{"plain", 2}, {"glossy", 0}}, L"plain"},
        {{}, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        SetValues("Media", c.values);
        // Starts non-empty so that a read which leaves the text untouched fails the comparison,
        // above all in the case that expects an empty text.
        CStdStr<wchar_t> text = L"earlier";
        EXPECT_EQ(m_session.GetAttributeSingleAsString(L"Media", Device, text), kSDMOk);
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(DeviceAttributes, AFailedTextReadIsEmptyWithTheConvertedCode)
{
    CStdStr<wchar_t> text = L"earlier";
    EXPECT_EQ(m_session.GetAttributeSingleAsString(L"Missing", Device, text), KeyNotFound);
    EXPECT_EQ(text, L"");

    SetValue("Media", "plain");
    text = L"earlier";
    EXPECT_EQ(m_session.GetAttributeSingleAsString(L"localhost", L"Media", Device, text),
              CSDMToAP::ConvertResult(kApDataSourceNotFound))
        << "a server the processor does not hold";
    EXPECT_EQ(text, L"");
    // The same key succeeds under the connected host's name, so the failure above came from the
    // server name and not from the attribute.
    EXPECT_EQ(m_session.GetAttributeSingleAsString(Host, L"Media", Device, text), kSDMOk);
    EXPECT_EQ(text, L"plain");
}

TEST_F(DeviceAttributes, NumberIsTheLeadingDecimalNumberOrLeftAsItWas)
{
    // Leading blanks are skipped and reading stops at the first character that is no digit, so "
    // -2 sheets" gives -2. Text without a number gives 0, and 99999999999 is held at 2147483647.
    // An empty value succeeds without writing the number.
    const struct
    {
        std::optional<std::string> value; // absent: the key is not listed
        int32_t result;
        int32_t number;
    } cases[] = {
        {"42", kSDMOk, 42},
        {" -2 sheets", kSDMOk, -2},
        {"sheets", kSDMOk, 0},
        {"99999999999", kSDMOk, std::numeric_limits<int32_t>::max()},
        {"", kSDMOk, 7},
        {std::nullopt, KeyNotFound, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.value.value_or("<not listed>")));
        // Without this the "Size" of the previous case would still be listed when the last case
        // expects it to be missing.
        Sim([](printsim::ServerData& data) { data.jobRequests.attributeValues.clear(); });
        if (c.value)
            SetValue("Size", *c.value);
        // No case's text reads as 7, so finding 7 afterwards shows that the number was not
        // written.
        int32_t number = 7;
        EXPECT_EQ(m_session.GetAttributeSingleAsInt(L"Size", Device, number), c.result);
        EXPECT_EQ(number, c.number);
    }
}

TEST_F(DeviceAttributes, TrayLevelsArePercentsOfTheCapacity)
{
    // 250 of 500 gives 50; 600 of 500 would be 120 and is capped at 100. A capacity of 0 gives 0
    // instead of a division. Level -2 passes through, while -3 and a missing level become 0. Of
    // these names just "Main Bypass" sets the bypass mark; "Manual" does not.
    SetTrays({{"Tray 1", "A4", "250", "500"},
              {"Tray 2", "A4", "600", "500"},
              {"Tray 3", "A4", "10", "0"},
              {"Tray 4", "A4", "-2", "500"},
              {"Main Bypass", "A4", "-3", "500"},
              {"Manual", "A4", "-3", "500"},
              {"Tray 7", "A4", std::nullopt, std::nullopt}});
    const std::vector<TrayRecord> expected = {
        {L"Tray 1", L"Tray 1", L"A4", L"A4", L"", 50, 100, 0},
        {L"Tray 2", L"Tray 2", L"A4", L"A4", L"", 100, 100, 0},
        {L"Tray 3", L"Tray 3", L"A4", L"A4", L"", 0, 100, 0},
        {L"Tray 4", L"Tray 4", L"A4", L"A4", L"", -2, 100, 0},
        {L"Main Bypass", L"Main Bypass", L"A4", L"A4", L"", 0, 100, 1},
        {L"Manual", L"Manual", L"A4", L"A4", L"", 0, 100, 0},
        {L"Tray 7", L"Tray 7", L"A4", L"A4", L"", 0, 100, 0},
    };
    EXPECT_EQ(Trays(), expected);
}

TEST_F(DeviceAttributes, TraysEndAtTheFirstNameTheServerCannotGive)
{
    SetTrays({{"Tray 1", "A4", "1", "2"}, {"Tray 2", "A3", "1", "2"}, {"Tray 3", "A5", "1", "2"}});
    // Leaves a gap at number 4, so tray 5 exists on the server but is not reached.
    SetValue("vidInput5Name", "Tray 5");
    EXPECT_EQ(Trays().size(), 3u);

    // Number 4 is now listed without values: its name reads as empty with success, so the walk
    // goes on to 5 and ends at the unlisted 6.
    SetValues("vidInput4Name", {});
    const std::vector<TrayRecord> trays = Trays();
    ASSERT_EQ(trays.size(), 5u) << "an empty name still counts";
    EXPECT_EQ(trays[3].name, L"");
    EXPECT_EQ(trays[4].name, L"Tray 5");
}

TEST_F(DeviceAttributes, TrayTextsAreTranslatedInTheContextOfTheirKeys)
{
    // Tray 2 has an empty media name and tray 3 has none at all; both are expected to fall back to
    // the tray's own name.
    SetTrays({{"Tray 1", "Plain", "1", "1"}, {"Tray 2", "", "1", "1"}, {"Tray 3", {}, "1", "1"}});
    SetValue("vidInput1Mediatype", "stationery");
    SetDisplayText("vidInput1Name", "Tray 1", "First tray");
    SetDisplayText("vidInput1MediaName", "Plain", "Plain paper");
    SetDisplayText("vidInput2Name", "Tray 2", "Second tray");
    // A decoy: media text that fell back to the tray's name must be translated under the key of
    // the name, giving "Second tray", not under the media key.
    SetDisplayText("vidInput2MediaName", "Tray 2", "not this context");
    const std::vector<TrayRecord> expected = {
        {L"Tray 1", L"First tray", L"Plain", L"Plain paper", L"stationery", 100, 100, 0},
        {L"Tray 2", L"Second tray", L"Tray 2", L"Second tray", L"", 100, 100, 0},
        {L"Tray 3", L"Tray 3", L"Tray 3", L"Tray 3", L"", 100, 100, 0},
    };
    EXPECT_EQ(Trays(), expected);
}

TEST_F(DeviceAttributes, TonerLevelsFollowTheDeviceConventionsUncapped)
{
    // 30 of 60 gives 50 and 90 of 60 gives 150, where a tray would stop at 100. Level -3 gives 5.
    // With capacity -2, level 1 gives 25 and level 40 gives 100; capacity 0 gives -2 and capacity
    // -1 gives 100.
    SetToners({{"Cyan", "30", "60"},
               {"Magenta", "90", "60"},
               {"Yellow", "-3", "60"},
               {"Black", "1", "-2"},
               {"Black 2", "40", "-2"},
               {"Clear", "40", "0"},
               {"White", "40", "-1"}});
    SDMTonerInfoArray* list = nullptr;
    ASSERT_EQ(m_table.sdmFuncPtrGetTonerInfo(&m_session, Device, &list), kSDMOk);
    ASSERT_NE(list, nullptr);
    const std::vector<std::pair<std::wstring, int32_t>> expected = {
        {L"Cyan", 50}, {L"Magenta", 150}, {L"Yellow", 5}, {L"Black", 25},
        {L"Black 2", 100}, {L"Clear", -2}, {L"White", 100}};
    std::vector<std::pair<std::wstring, int32_t>> toners;
    for (int32_t i = 0; i < list->nCount; ++i) {
        toners.emplace_back(TextOf(list->pToners[i].szColorant), list->pToners[i].nLevel);
        // The maximum stays 100 even for the entry whose level is 150, so a reader of the list
        // cannot take it as an upper limit.
        EXPECT_EQ(list->pToners[i].nMaximum, 100);
    }
    EXPECT_EQ(toners, expected);
    SDMFree(list);
}

TEST_F(DeviceAttributes, NoTraysOrColorantsLeaveTheListNull)
{
    // Its address serves as a non-null starting value that is never read through; a null pointer
    // afterwards proves that the slot wrote to the place.
    int marker = 0;
    auto* trays = reinterpret_cast<SDMTrayInfoArray*>(&marker);
    EXPECT_EQ(m_table.sdmFuncPtrGetTrayInfo(&m_session, Device, &trays), kSDMNoEntries);
    EXPECT_EQ(trays, nullptr);
    // The null entry stands for a count that is not listed at all; the element type is spelled out
    // because literals and nullptr do not deduce to one type.
    for (const char* count : std::initializer_list<const char*>{"0", "-1", nullptr}) {
        SCOPED_TRACE(count == nullptr ? "not listed" : count);
        Sim([](printsim::ServerData& data) { data.jobRequests.attributeValues.clear(); });
        if (count != nullptr)
            SetValue("vidMarkerColorantNumOfColorants", count);
        auto* toners = reinterpret_cast<SDMTonerInfoArray*>(&marker);
        EXPECT_EQ(m_table.sdmFuncPtrGetTonerInfo(&m_session, Device, &toners), kSDMNoEntries);
        EXPECT_EQ(toners, nullptr);
    }
}

TEST_F(DeviceAttributes, ListsStopAtTheirBoundWhateverTheServerClaims)
{
    // Only the count is given, so the entries that are made have no data behind them and are
    // expected with an empty name and level 0.
    SetValue("vidMarkerColorantNumOfColorants", "2000000000");
    SDMTonerInfoArray* toners = nullptr;
    ASSERT_EQ(m_table.sdmFuncPtrGetTonerInfo(&m_session, Device, &toners), kSDMOk);
    ASSERT_NE(toners, nullptr);
    EXPECT_EQ(toners->nCount, CSDMToAP::kMaxListEntries);
    EXPECT_EQ(TextOf(toners->pToners[0].szColorant), L"");
    EXPECT_EQ(toners->pToners[0].nLevel, 0);
    SDMFree(toners);

    // One name more than the bound, so the walk is stopped by the bound and not by a missing key.
    for (int32_t i = 1; i <= CSDMToAP::kMaxListEntries + 1; ++i)
        SetValue("vidInput" + std::to_string(i) + "Name", "Tray");
    EXPECT_EQ(Trays().size(), static_cast<std::size_t>(CSDMToAP::kMaxListEntries));
}

TEST_F(DeviceAttributes, MessagesPassTheServersTextsAndCodesThrough)
{
    Sim([](printsim::ServerData& data) {
        data.scenario.devices[Device].firstMessage = "Ready";
        data.scenario.devices[Device].secondMessage = "Toner low";
    });
    CStdStr<wchar_t> first;
    CStdStr<wchar_t> second;
    // The expected texts are read through the gateway, so the slot is compared with what the
    // processor delivers rather than with the literals above.
    ASSERT_EQ(ProcessGateway().BlockGetServerMessages(Host, Device, first, second), 0);
    wchar_t* firstText = nullptr;
    wchar_t* secondText = nullptr;
    ASSERT_EQ(m_table.sdmFuncPtrGetServerMessages(&m_session, Device, &firstText, &secondText),
              kSDMOk);
    EXPECT_EQ(TextOf(firstText), first);
    EXPECT_EQ(TextOf(secondText), second);
    // If both texts were equal, a slot that swapped them would still pass.
    EXPECT_NE(first, second);
    SDMFree(firstText);
    SDMFree(secondText);

    // A null place yields the kAp code here, whereas a null handle yields kSDMNullParameter in the
    // last test.
    EXPECT_EQ(m_table.sdmFuncPtrGetServerMessages(&m_session, Device, &firstText, nullptr),
              kApNullParameter);
    constexpr int32_t ProcessorCode = -3010; // one that ConvertResult would map
    Sim([](printsim::ServerData& data) {
        data.scenario.devices[Device].messagesStatus = ProcessorCode;
    });
    EXPECT_EQ(m_table.sdmFuncPtrGetServerMessages(&m_session, Device, &firstText, &secondText),
              ProcessorCode);
}

TEST_F(DeviceAttributes, EmptyMessagesLeaveTheCallersPlaces)
{
    // The scenario sets no messages here. The call succeeds without touching the pointers, so a
    // caller must initialise them to tell an empty message from a new text, and must not free one
    // that was left alone.
    wchar_t callers[] = L"caller's";
    wchar_t* firstText = callers;
    wchar_t* secondText = callers;
    EXPECT_EQ(m_table.sdmFuncPtrGetServerMessages(&m_session, Device, &firstText, &secondText),
              kSDMOk);
    EXPECT_EQ(firstText, callers);
    EXPECT_EQ(secondText, callers);
}

TEST_F(DeviceAttributes, SlotsRefuseANullHandleOrPlaceAndWaitForTheConnection)
{
    SDMTrayInfoArray* trays = nullptr;
    SDMTonerInfoArray* toners = nullptr;
    wchar_t* text = nullptr;
    // The null checks run while the session is still connected, so these codes cannot stem from
    // the connection state.
    EXPECT_EQ(m_table.sdmFuncPtrGetTrayInfo(nullptr, Device, &trays), kSDMNullParameter);
    EXPECT_EQ(m_table.sdmFuncPtrGetTonerInfo(nullptr, Device, &toners), kSDMNullParameter);
    EXPECT_EQ(m_table.sdmFuncPtrGetServerMessages(nullptr, Device, &text, &text),
              kSDMNullParameter);
    EXPECT_EQ(m_table.sdmFuncPtrGetTrayInfo(&m_session, Device, nullptr), kSDMNullParameter);
    EXPECT_EQ(m_table.sdmFuncPtrGetTonerInfo(&m_session, Device, nullptr), kSDMNullParameter);

    // Forces the state directly; the arguments are valid from here on, which leaves the missing
    // connection as the reason for refusal.
    CSDMToAPTestAccess::SetState(m_session, CSDMToAP::kStateNotConnected);
    EXPECT_EQ(m_table.sdmFuncPtrGetTrayInfo(&m_session, Device, &trays), kSDMNotConnected);
    EXPECT_EQ(m_table.sdmFuncPtrGetTonerInfo(&m_session, Device, &toners), kSDMNotConnected);
    EXPECT_EQ(m_table.sdmFuncPtrGetServerMessages(&m_session, Device, &text, &text),
              kSDMNotConnected);
}

} // namespace
