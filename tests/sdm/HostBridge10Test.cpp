// The version-1.0 host bridge over a recording stand-in of the module (headless): description
// files, settings, the window each flag and mode asks for, jobs handed over and the end order.
#include "BridgeDocuments.h"
#include "CJPLoaderWrapper.h"
#include "JPBridgeCodes.h"
#include "RecordingBridgeApi.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace bridge_documents;

namespace {

using Calls = std::vector<std::string>;
using Pairs = RecordingBridgeApi::Pairs;

// The tests begin a session from an XML document, open a window on it and end it, then look at
// what reached the recording module: settings, windows, jobs and the order of calls. Answers of
// the module, such as returnCode or serverJobs, have to be set before the call that uses them. The
// return value of an open and its result are separate: an open may return 0 while result says that
// nothing was accepted. A test that ends its last session itself sets handle to null, or the
// fixture would end it again.
std::wstring Document(const std::wstring& configuration, std::initializer_list<Job> jobs = {},
                      std::initializer_list<const wchar_t*> lockedKeys = {})
{
    return L"<JPData><Configuration" + Attribute(L"ServerIPAddress", L"printsim") +
           Attribute(L"UserID", L"uEFBBBF") + Attribute(L"WindowCaption", L"Jobs") + configuration +
           L"/>" + JobsAndKeys(jobs, lockedKeys) + L"</JPData>";
}

// A folder with capitals holding a PDD file "A.PDD" and a PPD file "Model.ppd".
class DescriptionFolder
{
public:
    DescriptionFolder()
        : m_folder(std::filesystem::temp_directory_path() / ("Bridge-" + std::to_string(getpid())) /
                   "Folder")
    {
        std::filesystem::create_directories(m_folder);
        // The four files have the same content, so only the name can tell a PDD file from a PPD
        // file.
        for (const char* name : {"A.PDD", "Model.ppd", "ab", "Later.ppd"})
            std::ofstream(m_folder / name) << "*PPD-Adobe: \"4.3\"\n";
    }
    // The parent carries the process id and was made for this folder, so it goes as well.
    ~DescriptionFolder() { std::filesystem::remove_all(m_folder.parent_path()); }

    std::wstring Path(const char* name) const { return (m_folder / name).wstring(); }
    std::string Narrow(const char* name) const { return (m_folder / name).string(); }

private:
    std::filesystem::path m_folder;
};

class HostBridge10 : public ::testing::Test
{
protected:
    ~HostBridge10() override
    {
        // The body of a destructor runs before the members are destroyed, so the recording module
        // is still there to take the calls of this end.
        if (handle != nullptr)
            JPEndSession(nullptr, handle);
    }

    int32_t Begin(const std::wstring& document)
    {
        return JPBeginSession(nullptr, document.c_str(), &handle);
    }

    int32_t Open(uint32_t mode) { return JPOpenUI(nullptr, handle, nullptr, mode, &result, &text); }

    RecordingBridgeApi api;
    void* handle = nullptr;
    int32_t result = 0;
    // A marker that is neither null nor empty, so a test can tell an open that left the pointer
    // alone from one that cleared it.
    const wchar_t* text = L"untouched";
};

} // namespace

TEST_F(HostBridge10, DescriptionFilesComeFromTheJobs)
{
    const DescriptionFolder folder;
    // Each path goes to the field its name asks for. The third job names a file that does not
    // exist, so it does not replace A.PDD although it comes later.
    ASSERT_EQ(Begin(Document(L"", {{L"1", {}, folder.Path("A.PDD")},
                                   {L"2", {}, folder.Path("Model.ppd")},
                                   {L"3", {}, folder.Path("missing.pdd")}})),
              0);
    EXPECT_EQ(std::string(api.settings.szPDDPath), folder.Narrow("A.PDD"));
    EXPECT_EQ(std::string(api.settings.szPPDPath), folder.Narrow("Model.ppd"));

    JPEndSession(nullptr, handle);
    ASSERT_EQ(Begin(Document(L"", {{L"1", {}, folder.Path("Model.ppd")},
                                   {L"2", {}, folder.Path("ab")},
                                   {L"3", {}, folder.Path("Later.ppd")}})),
              0);
    EXPECT_EQ(std::string(api.settings.szPPDPath), folder.Narrow("Later.ppd"))
        << "a later job overwrites";
    // The new session starts from empty settings: the PDD path of the session before is not
    // carried over.
    EXPECT_STREQ(api.settings.szPDDPath, "");

    JPEndSession(nullptr, handle);
    const std::string previous = std::filesystem::current_path().string();
    // The bare name is found only relative to the folder. The working directory belongs to the
    // whole process, so it is moved for the begin alone and put back right after it.
    std::filesystem::current_path(std::filesystem::path(folder.Narrow("ab")).parent_path());
    ASSERT_EQ(Begin(Document(L"", {{L"1", {}, L"ab"}})), 0);
    std::filesystem::current_path(previous);
    EXPECT_STREQ(api.settings.szPPDPath, "ab") << "a two-character name is a PPD file";
}

TEST_F(HostBridge10, SettingsAreUtf8WithoutPollingAndConnectedAtOnce)
{
    ASSERT_EQ(Begin(Document(Attribute(L"Locale", L"zh_GBK") +
                             Attribute(L"TemporaryPath", L"/tmp/EFBBBF"))),
              0);
    // The letters EFBBBF stay as they are here, whereas the version-1.1 bridge turns their first
    // occurrence into the bytes EF BB BF.
    EXPECT_STREQ(api.settings.szUser, "uEFBBBF");
    EXPECT_STREQ(api.settings.szTmpPath, "/tmp/EFBBBF");
    EXPECT_STREQ(api.settings.szLocale, "zh_CN");
    // 0xFFDF is 0xFFFF without 0x20; the version-1.1 bridge passes all sixteen bits.
    EXPECT_EQ(api.settings.nDataFlags, 0xFFDFu);
    EXPECT_EQ(api.settings.nDataFlags & 0x20u, 0u) << "no polling thread";
    EXPECT_EQ(api.settings.nTimeout, 20);
    // The module session is begun within the begin itself, straight after the connection. In
    // version 1.1 the begin stops after starting the connection.
    EXPECT_EQ(api.calls, (Calls{"QnwxInit", "SDMInitialize", "JP1_1BeginSession"}));
}

TEST_F(HostBridge10, EmptyOrNullDocumentConnectsNothing)
{
    ASSERT_EQ(Begin(L""), 0);
    EXPECT_EQ(Open(0), 0);
    // The open itself returns 0, so result is the only sign to the host that nothing was accepted.
    EXPECT_EQ(result, kJPWNotAccepted);
    EXPECT_TRUE(api.windows.empty());
    JPEndSession(nullptr, handle);

    EXPECT_EQ(JPBeginSession(nullptr, nullptr, &handle), kJPWFailed);
    JPEndSession(nullptr, handle);
    EXPECT_EQ(JPBeginSession(nullptr, L"<JPData><Configuration", &handle), kJPWFailed);
    for (const std::string& call : api.calls)
        EXPECT_NE(call, "SDMInitialize");
}

// A flag word beyond its 32 bits, of the configuration or of a job, is a malformed document.
TEST_F(HostBridge10, FlagsBeyondTheirFieldConnectNothing)
{
    // The first value exceeds even 64 bits, the second is one below the smallest 32-bit number, so
    // a check of the parsed number alone would let the second through.
    for (const wchar_t* flags : {L"99999999999999999999", L"-2147483649"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(flags)));
        EXPECT_EQ(Begin(Document(Attribute(L"Flags", flags))), kJPWFailed);
        JPEndSession(nullptr, handle);
        EXPECT_EQ(Begin(Document(L"", {{L"1", {}, L"", flags}})), kJPWFailed);
        JPEndSession(nullptr, handle);
    }
    handle = nullptr;
    for (const std::string& call : api.calls)
        EXPECT_NE(call, "SDMInitialize");
}

TEST_F(HostBridge10, FlagsAndModeChooseTheWindow)
{
    struct Case
    {
        const wchar_t* flags;
        uint32_t mode;
        bool isMixedMedia;
        int32_t scope;
        bool kind;
        int32_t unit;
    };
    // A scope bit in Flags decides alone: 8388608 gives scope 5 whatever the mode, and the unit
    // then comes from Flags too, so the first row has unit 0 although its first job says 4096.
    // With Flags 0 the mode decides: 1, 2, 3 and 6 open the mixed-media window, 2 and 6 with scope
    // 6, and 6 alone sets kind. The unit is then the first job's 4096; the second job's 8192 has
    // no effect.
    const Case cases[] = {
        {L"8388608", 1, false, 5, false, 0},      // 0x800000: the mode is ignored
        {L"8392704", 0, false, 5, false, 0x1000}, // 0x800000 | 0x1000: unit from Flags
        {L"524288", 2, false, 4, false, 0},       // 0x80000
        {L"0", 0, false, 1, false, 0x1000},       // unit from the first job's 4096
        {L"0", 1, true, 1, false, 0x1000},        {L"0", 2, true, 6, false, 0x1000},
        {L"0", 6, true, 6, true, 0x1000},         {L"0", 3, true, 1, false, 0x1000},
    };
    // The module's answer 1 stands for a cancelled window, 0 for an accepted one. The rows look
    // only at how the window was asked for.
    api.returnCode = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.flags)) + " mode " +
                     std::to_string(c.mode));
        ASSERT_EQ(Begin(Document(Attribute(L"Flags", c.flags),
                                 {{L"1", {}, L"", L"4096"}, {L"2", {}, L"", L"8192"}})),
                  0);
        ASSERT_EQ(Open(c.mode), 0);
        const auto& window = api.windows.back();
        EXPECT_EQ(window.isMixedMedia, c.isMixedMedia);
        EXPECT_EQ(window.scope, c.scope);
        EXPECT_EQ(window.kind, c.kind);
        EXPECT_EQ(window.info.nJobFlags, c.unit);
        EXPECT_EQ(window.parent, nullptr);
        EXPECT_STREQ(window.info.szCaption, "Jobs");
        JPEndSession(nullptr, handle);
        handle = nullptr;
    }
}

TEST_F(HostBridge10, JobsThatCannotBeFetchedAreSkipped)
{
    api.serverJobs["1"] = {{L"Copies", L"1"}};
    api.serverJobs["3"] = {{L"Copies", L"3"}};
    // Job 2 fails with 7099, yet jobs 1 and 3 are handed over and the window opens. The
    // version-1.1 bridge gives up the open in the same case.
    api.fetchErrors["2"] = 7099;
    api.returnCode = 1;
    ASSERT_EQ(Begin(Document(L"", {{L"1", {}}, {L"2", {}}, {L"3", {}}}, {L"Duplex"})), 0);
    ASSERT_EQ(Open(0), 0);
    EXPECT_EQ(api.jobsHandedOver, (std::vector<Pairs>{{{L"Copies", L"1"}}, {{L"Copies", L"3"}}}));
    EXPECT_EQ(api.lockedKeysHandedOver, (std::vector<std::wstring>{L"Duplex"}));
    EXPECT_EQ(api.windows.size(), 1u);
    // The lists fetched from the server have to be released by the bridge; none may be left after
    // the open.
    EXPECT_EQ(api.OpenBlocks(), 0u);
}

TEST_F(HostBridge10, MixedMediaHandsOverTheFirstJobOnly)
{
    api.returnCode = 1;
    ASSERT_EQ(Begin(Document(L"", {{L"1", {{L"Copies", L"1"}}}, {L"2", {{L"Copies", L"2"}}}})), 0);
    ASSERT_EQ(Open(1), 0);
    EXPECT_EQ(api.jobsHandedOver, (std::vector<Pairs>{{{L"Copies", L"1"}}}));
    // The job's settings come from the document, so the server is not asked for them.
    EXPECT_TRUE(api.fetchedIds.empty());
}

TEST_F(HostBridge10, CancelKeepsTheTextAndAcceptSavesNothing)
{
    api.moduleJobs = {{L"1", {{L"Copies", L"4"}}}};
    ASSERT_EQ(Begin(Document(Attribute(L"PropertiesWriteToServer", L"true"))), 0);
    api.returnCode = 1;
    ASSERT_EQ(Open(1), 0);
    EXPECT_EQ(result, kJPWNotAccepted);
    // A cancelled window does not write the caller's pointer; the version-1.1 bridge sets it to
    // null.
    EXPECT_STREQ(text, L"untouched");

    api.returnCode = 0;
    ASSERT_EQ(Open(1), 0);
    EXPECT_EQ(result, kJPWAccepted);
    ASSERT_NE(text, nullptr);
    EXPECT_NE(std::wstring(text).find(L"value=\"4\""), std::wstring::npos) << text;
    // The document asks for writing to the server, and the accepted change of Copies to 4 is still
    // only returned as text.
    EXPECT_TRUE(api.saved.empty());
    EXPECT_EQ(api.OpenBlocks(), 0u);
}

TEST_F(HostBridge10, ForwardersNapWhileTheServerLoads)
{
    api.notReadyPolls = 4;
    api.returnCode = 1;
    ASSERT_EQ(Begin(Document(L"", {{L"1", {}}})), 0);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(Open(1), 0);
    // Four polls that find the server not ready, with a nap of 50 ms after each, give the 200 ms.
    // A sleep may last longer, so there is no upper bound.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_EQ(api.readyPolls, 4 + 2) << "the open's wait, then one poll per forwarder";
}

TEST_F(HostBridge10, OnlyTheLastSessionEndsTheModule)
{
    void* first = nullptr;
    ASSERT_EQ(JPBeginSession(nullptr, Document(L"").c_str(), &first), 0);
    ASSERT_EQ(Begin(Document(L"")), 0);
    api.calls.clear();
    api.returnCode = 1;
    // The first session ends from inside the window of the second, when two sessions are still
    // open.
    api.whileWindowOpen = [&] { EXPECT_EQ(JPEndSession(nullptr, first), 0); };
    ASSERT_EQ(Open(0), 0);
    // Only the session and its connection are ended; the module stays up because the second
    // session still needs it.
    EXPECT_EQ(api.calls, (Calls{"JP1_1OpenUI 3", "JP1_1EndSession 3", "SDMTerminate"}));

    api.calls.clear();
    EXPECT_EQ(JPEndSession(nullptr, handle), 0);
    handle = nullptr;
    // With no session left, the end goes on to the module-wide ends, and the toolkit is stopped
    // last.
    EXPECT_EQ(api.calls, (Calls{"JP1_1EndSession 3", "SDMTerminate", "SDMDllEnd", "JP1_1DllEnd",
                                "QnwxTerminate started"}));
}

TEST_F(HostBridge10, NullHandlesAreHarmless)
{
    int32_t result = 42;
    EXPECT_EQ(JPOpenUI(nullptr, nullptr, nullptr, 0, &result, nullptr), 0);
    // With a null handle the open returns 0 but does not write result, so a caller cannot read an
    // outcome from it.
    EXPECT_EQ(result, 42);
    EXPECT_EQ(JPEndSession(nullptr, nullptr), 0);
    EXPECT_TRUE(api.calls.empty());
}
