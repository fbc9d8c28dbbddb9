// The control data: server slots and pushed server data, UI-session slots and their refusals,
// the module's language, units and folders.
#include "FolderInEnvironment.h"
#include "RuntimeFixture.h"

#include "JPUISession.h"
#include "QnControlInfo.h"
#include "UILanguageManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using ControlData = RuntimeFixture;

// The device matters as much as the locale: a server whose device did not load is refused a UI
// session, and the language is only fixed once one begins. Callers leave HostOf's own device list
// empty, because the device stands in this document.
FakeHost::Scenario InLocale(const std::wstring& locale)
{
    FakeHost::Scenario scenario;
    scenario.serverData = ServerDocument({Device(L"lx6000")}, locale);
    return scenario;
}

} // namespace

TEST_F(ControlData, ReusesTheFirstFreeServerSlot)
{
    // One host serves every slot here, so the handles differ by slot alone.
    FakeHost& host = HostOf({Device(L"lx6000")});
    EXPECT_EQ(control.AddServer(host.Table()), 0);
    EXPECT_EQ(control.AddServer(host.Table()), 1);
    EXPECT_EQ(control.AddServer(host.Table()), 2);
    control.DeleteServer(0);
    control.DeleteServer(0); // a second end of the same handle does nothing
    EXPECT_EQ(control.GetServer(0), nullptr);
    EXPECT_EQ(control.AddServer(host.Table()), 0);
    // Handle 7 was never given out. Ending it must leave the slots alone, which the next handle
    // shows: 0 to 2 are taken again, so it is 3, even for a null table.
    control.DeleteServer(7);
    EXPECT_EQ(control.AddServer(nullptr), 3);
    EXPECT_EQ(control.GetLastJPError(7), kJPErrorUnknownServer);
    // An unknown handle counts as ready, so readiness does not prove that a server exists; the
    // last error does.
    EXPECT_TRUE(control.IsServerReady(7));
}

TEST_F(ControlData, DeliversPushedServerDataOnlyToTheSessionThatRegistered)
{
    FakeHost& host = HostOf({Device(L"lx6000")});
    const int32_t first = control.AddServer(host.Table());
    ASSERT_NE(host.Callback(), nullptr);
    // Kept from before the session ends, because the host's record of it is replaced when the next
    // session registers.
    void* firstKey = host.CallbackUserData();
    const wchar_t pushed[] = L"<SDMData/>";
    EXPECT_EQ(host.Callback()(firstKey, pushed), 0);
    // This compares addresses, not text: the session hands back the very buffer that was pushed,
    // so that buffer has to outlive its use.
    EXPECT_EQ(control.GetServer(first)->GetPushedServerData(), pushed);

    control.DeleteServer(first);
    EXPECT_EQ(host.Callback(), nullptr); // unregistered when the session ended
    const int32_t reused = control.AddServer(host.Table());
    // The case needs the same handle to come back. If the callback's key were the handle itself,
    // late data for the old session would land in the new one.
    ASSERT_EQ(reused, first);
    // Called directly with the old key, as a host would that still had a call under way when the
    // session ended.
    ServerDataCallback(firstKey, pushed); // late data for the ended session
    EXPECT_EQ(control.GetServer(reused)->GetPushedServerData(), nullptr);
    EXPECT_NE(host.CallbackUserData(), firstKey);
}

TEST_F(ControlData, RefusesTheEleventhUISession)
{
    Begin(HostOf({Device(L"lx6000")}));
    // An assertion that ends the test, since the refusals below mean nothing unless every slot is
    // taken.
    for (int32_t expected = 0; expected < kJPUISessionSlots; ++expected)
        ASSERT_EQ(control.CreateUISession(m_handle, 1), expected);
    EXPECT_EQ(control.GetNewUISessionID(), kJPNoSession);
    EXPECT_EQ(control.CreateUISession(m_handle, 1), kJPNoSession);
    for (int32_t id = 0; id < kJPUISessionSlots; ++id)
        EXPECT_NE(control.GetUISession(id), nullptr);

    control.DeleteUISession(3);
    // Asking for the new ID only looks for the lowest free slot and does not take it: slot 3 is
    // still empty on the next line.
    EXPECT_EQ(control.GetNewUISessionID(), 3);
    EXPECT_EQ(control.GetUISession(3), nullptr);
    // The two IDs just outside the range, one below the first slot and one past the last.
    EXPECT_EQ(control.GetUISession(-1), nullptr);
    EXPECT_EQ(control.GetUISession(kJPUISessionSlots), nullptr);
}

TEST_F(ControlData, RefusesUISessionsOfServersWithoutDataModelsOrTheJobsDevice)
{
    struct Case
    {
        const char* what;
        FakeHost* host;
        const wchar_t* deviceIndex; // of the server's one job; null: no job
    };
    const Case cases[] = {
        {"server data not read", &HostWithoutData(), nullptr},
        {"device not loaded", &HostOf({Device(L"missing")}), nullptr},
        {"job's device beyond the devices", &HostOf({Device(L"lx6000")}), L"9"},
        {"job's device negative", &HostOf({Device(L"lx6000")}), L"-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Keeps what the server prints while loading out of the test's own output. Each capture
        // has to be fetched before the next round starts another, as googletest allows one at a
        // time.
        testing::internal::CaptureStdout();
        JPServer& server = Begin(*c.host);
        testing::internal::GetCapturedStdout();
        // The job is added after the device has loaded, so its index alone causes the refusal:
        // with one device only index 0 is valid, and both 9 and -2 fall outside.
        if (c.deviceIndex != nullptr) {
            SDMKeyValue entry{const_cast<wchar_t*>(L"device index"),
                              const_cast<wchar_t*>(c.deviceIndex)};
            const SDMKeyValueList job{&entry, 1};
            server.AddJob(0, &job, nullptr);
        }
        EXPECT_EQ(control.CreateUISession(m_handle, 1), kJPNoSession);
        // A refused session must not use up a slot, so the first one is still free.
        EXPECT_EQ(control.GetNewUISessionID(), 0);
        control.DeleteServer(m_handle);
    }
    EXPECT_EQ(control.CreateUISession(42, 1), kJPNoSession);
}

TEST_F(ControlData, EndsAServersUISessionsBeforeTheServer)
{
    Begin(HostOf({Device(L"lx6000")}));
    // Begin puts the newest server's handle in m_handle, so the first has to be saved before the
    // second call.
    const int32_t first = m_handle;
    Begin(HostOf({Device(L"lx6000")}));
    const int32_t second = m_handle;
    // The sessions are interleaved on purpose: the first server owns 0 and 2, the second owns 1.
    // Ending the first must search past a slot that is not its own and leave that one standing.
    ASSERT_EQ(control.CreateUISession(first, 1), 0);
    ASSERT_EQ(control.CreateUISession(second, 1), 1);
    ASSERT_EQ(control.CreateUISession(first, 1), 2);
    control.EndUISession(first); // no window open: nothing to close, the sessions stay
    EXPECT_NE(control.GetUISession(0), nullptr);

    control.DeleteServer(first);
    EXPECT_EQ(control.GetUISession(0), nullptr);
    EXPECT_EQ(control.GetUISession(2), nullptr);
    ASSERT_NE(control.GetUISession(1), nullptr);
    EXPECT_EQ(control.GetUISession(1)->GetServer(), control.GetServer(second));
}

TEST_F(ControlData, ShowsTheCorvaneModelsJobsAsChangedSettingsOnly)
{
    // The same server and device give both types, so the scope passed to CreateUISession makes the
    // difference: 1 gives the Corvane type, 3 the driver type.
    Begin(HostOf({Device(L"corvane")}));
    EXPECT_EQ(control.GetUISession(control.CreateUISession(m_handle, 1))->GetUIType(),
              JPUITypeKRDCorvane);
    EXPECT_EQ(control.GetUISession(control.CreateUISession(m_handle, 3))->GetUIType(),
              JPUITypeDriver);
}

TEST_F(ControlData, FixesTheLanguageWithTheFirstUISession)
{
    FolderInEnvironment library("DECK_LIBRARY_DIR");
    std::filesystem::create_directory(library.Path() + "/lib");
    // The table alternates lines: the English text, then its translation.
    std::ofstream(library.Path() + "/lib/qnlangfr.lan") << "Cancel\nAnnuler\n";

    Begin(HostOf({}, InLocale(L"fr")));
    const int32_t french = control.CreateUISession(m_handle, 1);
    control.BeginUISession(french, nullptr);
    EXPECT_EQ(control.GetLanguage(), wxLANGUAGE_FRENCH);
    EXPECT_EQ(control.GetLibraryFolder(), library.Path() + "/lib");
    EXPECT_EQ(control.GetDataFolder(), preferences.Path() + "/Quarn/JPData");
    EXPECT_TRUE(std::filesystem::is_directory(control.GetDataFolder()));
    // The lookup ignores the mnemonic mark, so "&Cancel" finds the entry "Cancel".
    EXPECT_EQ(UILanguageManager::Localize1("&Cancel"), "Annuler");
    EXPECT_EQ(toolkit.calls, (std::vector<std::string>{"InitLocale", "AddCatalog jp"}));

    // A second server in German changes nothing: the language stays French and the toolkit gets no
    // third call.
    Begin(HostOf({}, InLocale(L"de")));
    control.BeginUISession(control.CreateUISession(m_handle, 1), nullptr);
    EXPECT_EQ(control.GetLanguage(), wxLANGUAGE_FRENCH);
    EXPECT_EQ(toolkit.calls.size(), 2u);
}

TEST_F(ControlData, AddsTheCatalogOfTheServersLanguageNotTheToolkitsNameOfIt)
{
    // The toolkit names the module's simplified Chinese "zh"; its catalog's folder is "zh_CN".
    Begin(HostOf({}, InLocale(L"zh_CN")));
    control.BeginUISession(control.CreateUISession(m_handle, 1), nullptr);
    EXPECT_EQ(control.GetLanguage(), wxLANGUAGE_CHINESE);
    EXPECT_EQ(toolkit.catalogLanguages, (std::vector<std::string>{"zh_CN"}));
}

TEST_F(ControlData, LoadsNoTableForEnglish)
{
    Begin(HostOf({}, InLocale(L"en_US")));
    control.BeginUISession(control.CreateUISession(m_handle, 1), nullptr);
    EXPECT_EQ(control.GetLanguage(), wxLANGUAGE_ENGLISH);
    // Only the locale is set up; neither a catalog nor a string table is loaded, since the table's
    // keys are already the English texts.
    EXPECT_EQ(toolkit.calls, (std::vector<std::string>{"InitLocale"}));
    EXPECT_FALSE(UILanguageManager::HasStringTable());
}

TEST(ControlDataTables, MapsModelLanguagesToToolkitLanguagesByName)
{
    struct Case
    {
        int32_t language;
        wxLanguage toolkit;
    };
    // Values outside the known languages, here 15 and -1, fall back to English.
    const Case cases[] = {
        {0, wxLANGUAGE_ENGLISH},        {1, wxLANGUAGE_FRENCH},
        {2, wxLANGUAGE_ITALIAN},        {3, wxLANGUAGE_GERMAN},
        {4, wxLANGUAGE_SPANISH},        {5, wxLANGUAGE_PORTUGUESE_BRAZILIAN},
        {6, wxLANGUAGE_DUTCH},          {7, wxLANGUAGE_JAPANESE},
        {8, wxLANGUAGE_CHINESE},        {9, wxLANGUAGE_CHINESE_TRADITIONAL},
        {10, wxLANGUAGE_SWEDISH},       {11, wxLANGUAGE_NORWEGIAN_BOKMAL},
        {12, wxLANGUAGE_FINNISH},       {13, wxLANGUAGE_DANISH},
        {14, wxLANGUAGE_RUSSIAN},       {15, wxLANGUAGE_ENGLISH},
        {-1, wxLANGUAGE_ENGLISH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(JPCtrlData::eLanguageTowxLanguage(eLanguage(c.language)), c.toolkit);
    }
}

TEST(ControlDataTables, TakesTheUnitFromTheJobFlags)
{
    struct Case
    {
        JPJOBFLAGS flags;
        const wchar_t* unit;
    };
    // The bits 0x1000 and 0x2000 are read together as one value, not as separate flags: both set
    // gives Point, as does neither. Other bits have no say, so 0x11000 is still Inch and 0x0FFF is
    // Point.
    const Case cases[] = {{0x1000, L"Inch"}, {0x2000, L"MM"},   {0x3000, L"Point"},
                          {0, L"Point"},     {0x11000, L"Inch"}, {0x0FFF, L"Point"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(JPCtrlData::GetUnitFromFlag(c.flags), c.unit);
    }
}
