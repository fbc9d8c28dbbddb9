// The data manager's records, queries, local files and string pool.
#include "ApplicationProcessorTestAccess.h"
#include "comm/requests/import/CDataImportJobFeature.h"
#include "comm/requests/fonts/CDataTransFonts.h"
#include "jobs/CDataViewInfo.h"
#include "gateway/CPPDFileSelectionRule.h"
#include "DataMgrTestAccess.h"
#include "DataModelRecords.h"
#include "JobRecords.h"

#include "gateway/ApResultCodes.h"
#include "gateway/SingletonHolderMod.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>

namespace {

using namespace quarn_ap_internal_framework;
namespace fs = std::filesystem;

// Gives a test its own manager with one listed source, "srv". The source carries no connect data
// until the test calls Connect(), so tests that only need a listed name leave that call out.
class DataManager : public testing::Test
{
protected:
    // A fatal failure here makes the framework skip the test body, so the bodies can take "srv" as
    // listed.
    void SetUp() override
    {
        // The queue is attached before the first source is added, so no call on the manager comes
        // ahead of it.
        CDataMgrTestAccess::QueueInto(m_manager, m_queue);
        ASSERT_EQ(m_manager.AddDataSrc(L"srv"), kApOk);
    }

    // The assertion leaves only this helper: after a failed connect the test is marked as failed,
    // but its body goes on.
    void Connect(const wchar_t* name = L"srv")
    {
        CDataTransConnect payload;
        FillConnectPayload(payload);
        ASSERT_EQ(m_manager.UpdateDataSource(name, &payload), kApOk);
    }

    // Declared before the manager and so destroyed after it, because the manager has been pointed
    // at this queue since SetUp().
    QueuedEvents m_queue;
    CDataMgr m_manager;
};

// Adding a name twice is refused with a code that tells the present state. The record must survive
// the attempt, which is why state and device count are both read back afterwards.
TEST_F(DataManager, AddingAListedSourceAnswersItsStateAndChangesNothing)
{
    // The results are written as plain numbers, so renumbering the constants breaks this table
    // even though the code would still compile.
    const struct
    {
        enumDataSourceConnectionState state;
        int32_t result;
    } cases[] = {{kDataSourceNotConnected, -3005}, {kDataSourceConnecting, -3007},
                 {kDataSourceConnected, -3006},    {kDataSourceDisconnecting, -3008},
                 {kDataSourceDisconnected, -3009}};
    Connect();
    for (const auto& c : cases) {
        // The setter takes the states in table order, with no check that one may follow another:
        // here a connecting source becomes connected, then disconnecting.
        ASSERT_EQ(m_manager.SetDataSurceConnectionState(L"srv", c.state), kApOk);
        EXPECT_EQ(m_manager.AddDataSrc(L"srv"), c.result);
        enumDataSourceConnectionState state = kDataSourceNotConnected;
        ASSERT_EQ(m_manager.GetDataSurceConnectionState(L"srv", state), kApOk);
        EXPECT_EQ(state, c.state);
    }
    // The two devices come from the connect payload. Had one of the five refused adds replaced the
    // record, they would be gone. The count is read into an unsigned variable here and a signed
    // one in later tests, so both forms must stay callable.
    uint32_t devices = 0;
    ASSERT_EQ(m_manager.GetDeviceCount(L"srv", devices), kApOk);
    EXPECT_EQ(devices, 2u);
}

// Verifying is a check and a claim in one step: an idle source passes and is moved to connecting,
// so that a second caller is turned away.
TEST_F(DataManager, VerifyMovesIdleSourcesToConnecting)
{
    // Disconnected and not connected are the two idle states. The other three keep their state and
    // answer with the same codes that AddDataSrc gives for them, for example -3006 when connected.
    const struct
    {
        enumDataSourceConnectionState state;
        int32_t result;
        enumDataSourceConnectionState after;
    } cases[] = {
        {kDataSourceDisconnected, kApOk, kDataSourceConnecting},
        {kDataSourceConnecting, -3007, kDataSourceConnecting},
        {kDataSourceNotConnected, kApOk, kDataSourceConnecting},
        {kDataSourceConnected, -3006, kDataSourceConnected},
        {kDataSourceDisconnecting, -3008, kDataSourceDisconnecting},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(m_manager.SetDataSurceConnectionState(L"srv", c.state), kApOk);
        EXPECT_EQ(m_manager.VerifyDataSourceNotInDB(L"srv", L"u", L"p"), c.result);
        enumDataSourceConnectionState state = kDataSourceNotConnected;
        ASSERT_EQ(m_manager.GetDataSurceConnectionState(L"srv", state), kApOk);
        EXPECT_EQ(state, c.after);
    }
    // With no state set in between, the first call returns kApOk and leaves the source connecting,
    // so the identical second call gets -3007. Empty user and password are accepted.
    ASSERT_EQ(m_manager.SetDataSurceConnectionState(L"srv", kDataSourceDisconnected), kApOk);
    EXPECT_EQ(m_manager.VerifyDataSourceNotInDB(L"srv", L"", L""), kApOk);
    EXPECT_EQ(m_manager.VerifyDataSourceNotInDB(L"srv", L"", L""), -3007);
}

// The jobs live in a model of their own, keyed by source name, so they can outlast or precede a
// source's record. Cleaning them up must therefore not depend on finding that record.
TEST_F(DataManager, DisconnectingAnAbsentNameStillRemovesItsJobs)
{
    // The job model takes a job for "gone" although no such source was added to the manager.
    m_manager.GetJobModel().AddJob(L"gone", L"j1", MakeJob({{"title", "a"}}));
    m_manager.GetJobModel().AddJob(L"srv", L"j2", MakeJob({{"title", "b"}}));
    // This is SetDataSrcConnectionState, a different method from the SetDataSurceConnectionState
    // used by the other tests. It reports the absent record, but only after the jobs under that
    // name have been dropped.
    EXPECT_EQ(m_manager.SetDataSrcConnectionState(L"gone", kDataSourceDisconnected),
              kApDataSourceNotFound);
    std::vector<KeyValue> properties;
    // The codes separate two cases: a source with nothing under its name, and a known source that
    // lacks the job, as with "j9" below.
    EXPECT_EQ(m_manager.GetJobProperties(L"gone", L"j1", properties), kApDataSourceNotFound);
    EXPECT_EQ(m_manager.GetJobProperties(L"srv", L"j2", properties), kApOk);
    EXPECT_EQ(m_manager.GetJobProperties(L"srv", L"j9", properties), kApJobIdNotFound);

    // Another state leaves the jobs.
    EXPECT_EQ(m_manager.SetDataSrcConnectionState(L"srv", kDataSourceConnected), kApOk);
    EXPECT_EQ(m_manager.GetJobProperties(L"srv", L"j2", properties), kApOk);
}

// A failed lookup must not half-fill its outputs, because callers may keep using the values they
// passed in.
TEST_F(DataManager, AbsentSourcesAnswerNotFoundAndLeaveTheirArguments)
{
    // The outputs start with recognisable values, such as a count of 9 or the text "untouched", so
    // that even resetting one to zero or empty would be noticed.
    CDataSourceUserInfo record;
    record.m_strDisplayName = L"untouched";
    CDataSourceUserInfo* pointer = nullptr;
    CStdStr<wchar_t> text = L"untouched";
    enumDataSourceConnectionState state = kDataSourceDisconnecting;
    int32_t count = 9;
    std::vector<std::vector<stFontInfo>> fonts;
    CDataImportJobFeature feature;
    CDataTransFonts payload;
    std::string path;
    // Wrapping the calls as functions lets one loop hold them to the same result, whatever
    // arguments they take.
    const std::function<int32_t()> calls[] = {
        [&] { return m_manager.RemoveDataSource(L"x"); },
        [&] { return m_manager.VerifyDataSourceNotInDB(L"x", L"", L""); },
        [&] { return m_manager.GetDataSourceUserInfo(L"x", pointer); },
        [&] { return m_manager.GetDataSourceInfo(L"x", record); },
        [&] { return m_manager.GetDataSurceDisplayName(L"x", text); },
        [&] { return m_manager.GetDataSurceConnectionState(L"x", state); },
        [&] { return m_manager.SetDataSurceConnectionState(L"x", kDataSourceConnected); },
        [&] { return m_manager.GetDeviceCount(L"x", count); },
        [&] { return m_manager.GetFonts(L"x", fonts); },
        [&] { return m_manager.UpdateDataFonts(L"x", &payload); },
        [&] { return m_manager.UpdateLogoFile(L"x", L"/logo"); },
        [&] { return m_manager.GetDataImportJobFeature(L"x", feature); },
        [&] { return m_manager.GetFilePath(L"x", "f", path); },
    };
    // The expectation is not fatal, so one wrong answer does not hide the rest. The printed index
    // counts from 0 in the order above: "call 10" is UpdateLogoFile.
    for (std::size_t i = 0; i < std::size(calls); ++i)
        EXPECT_EQ(calls[i](), kApDataSourceNotFound) << "call " << i;
    EXPECT_EQ(pointer, nullptr);
    EXPECT_EQ(record.m_strDisplayName, L"untouched");
    EXPECT_EQ(text, L"untouched");
    EXPECT_EQ(state, kDataSourceDisconnecting);
    EXPECT_EQ(count, 9);
    EXPECT_TRUE(fonts.empty());
    EXPECT_TRUE(path.empty());
    // Unlike the calls above, this one names a source that is listed. It answers with a negative
    // number in place of an index.
    EXPECT_EQ(m_manager.GetIndexForDataSrcKey(L"srv", L"key"), -2);
}

TEST_F(DataManager, HandsOutIndependentCopiesInNameOrder)
{
    Connect();
    // Added after "srv" but expected before it, which shows that the order follows the names and
    // not the time of adding.
    ASSERT_EQ(m_manager.AddDataSrc(L"alpha"), kApOk);
    // One record is already present, so the results land at 1 and 2. A caller that wants only the
    // current sources must pass an empty vector.
    std::vector<CDataSourceUserInfo> records(1);
    ASSERT_EQ(m_manager.GetDataSourcesInfo(records), kApOk);
    ASSERT_EQ(records.size(), 3u);  // appended to what was there
    EXPECT_EQ(records[1].GetID(), L"alpha");
    EXPECT_EQ(records[2].GetID(), L"srv");
    EXPECT_EQ(records[2].GetState(), kDataSourceConnected);

    CDataSourceUserInfo copy;
    ASSERT_EQ(m_manager.GetDataSourceInfo(L"srv", copy), kApOk);
    // Emptying the copy must leave the manager's record alone, so the count read next is still 2.
    copy.m_vDevices.clear();
    int32_t count = 0;
    ASSERT_EQ(m_manager.GetDeviceCount(L"srv", count), kApOk);
    EXPECT_EQ(count, 2);

    // GetDataSourceUserInfo hands out a pointer, not a copy, so the lock is held for as long as
    // the pointer is used. The manager is called again on this thread meanwhile, and those calls
    // must not block on the lock.
    const auto lock = m_manager.GetLock();
    CDataSourceUserInfo* record = nullptr;
    ASSERT_EQ(m_manager.GetDataSourceUserInfo(L"srv", record), kApOk);
    EXPECT_EQ(record->m_vDevices.size(), 2u);
    // Removes the other source, so the record pointed to above stays in place.
    EXPECT_EQ(m_manager.RemoveDataSource(L"alpha"), kApOk);
    EXPECT_EQ(m_manager.GetDataSourceInfo(L"alpha", copy), kApDataSourceNotFound);
}

// Discovery reports what is on the network and knows nothing of connections, so it may change a
// display name but not the state of a source already in use.
TEST_F(DataManager, DiscoveryMakesOrRefreshesRecordsKeepingTheirState)
{
    // Set away from the state a new record has, so that a record rebuilt by discovery would show.
    ASSERT_EQ(m_manager.SetDataSurceConnectionState(L"srv", kDataSourceConnected), kApOk);
    // One entry matches a listed source and the other is new, covering refresh and creation in a
    // single call. The narrow identifiers are matched against the manager's wide names.
    std::vector<CDiscoveredDataSrcInfo> found(2);
    found[0].m_sID = "srv";
    found[0].m_sDisplayName = "Calder";
    found[1].m_sID = "10.1.2.3";
    found[1].m_sDisplayName = "Lobby";
    found[1].m_vNamePairs = {{"model", "C-1"}};
    ASSERT_EQ(m_manager.UpdateDataSrcUserInfo(found), kApOk);

    CDataSourceUserInfo record;
    ASSERT_EQ(m_manager.GetDataSourceInfo(L"srv", record), kApOk);
    EXPECT_EQ(record.GetState(), kDataSourceConnected);
    EXPECT_EQ(record.m_strDisplayName, L"Calder");
    CStdStr<wchar_t> display;
    ASSERT_EQ(m_manager.GetDataSurceDisplayName(L"10.1.2.3", display), kApOk);
    EXPECT_EQ(display, L"Lobby");
    // Held while the stored record is read through a pointer, as the name pairs are compared on
    // the record itself.
    const auto lock = m_manager.GetLock();
    CDataSourceUserInfo* stored = nullptr;
    ASSERT_EQ(m_manager.GetDataSourceUserInfo(L"10.1.2.3", stored), kApOk);
    EXPECT_EQ(stored->GetState(), kDataSourceNotConnected);
    EXPECT_EQ(stored->m_Discovered.m_vNamePairs, found[1].m_vNamePairs);
}

// A font list is tied to its device by position alone, so a device without fonts must still
// contribute an empty list.
TEST_F(DataManager, FontsComeAsOneListPerDevice)
{
    Connect();
    // Starts with one list to show that results are appended: one old list plus two devices gives
    // three, with the first device at index 1.
    std::vector<std::vector<stFontInfo>> fonts(1);
    ASSERT_EQ(m_manager.GetFonts(L"srv", fonts), kApOk);
    ASSERT_EQ(fonts.size(), 3u);
    ASSERT_EQ(fonts[1].size(), 1u);
    EXPECT_EQ(fonts[1][0].m_sName, "Courier");
    EXPECT_TRUE(fonts[2].empty());

    CDataTransFonts payload;
    // The position in the payload is the device: none for the first, one font for the second. This
    // replaces the earlier lists, so the first device loses its Courier.
    payload.m_vDeviceFonts = {{}, {stFontInfo()}};
    ASSERT_EQ(m_manager.UpdateDataFonts(L"srv", &payload), kApOk);
    // Cleared because GetFonts appends; otherwise the size below would be five instead of two.
    fonts.clear();
    ASSERT_EQ(m_manager.GetFonts(L"srv", fonts), kApOk);
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_TRUE(fonts[0].empty());
    EXPECT_EQ(fonts[1].size(), 1u);
}

// The caller's feature is filled partly: the drives are replaced, while the virtual printers are
// left as the caller set them.
TEST_F(DataManager, ImportFeatureTakesTheLanguagesAndACopyOfTheDrives)
{
    Connect();
    CDataImportJobFeature feature;
    feature.m_vVirtualPrinters = {L"vp1"};
    // A placeholder drive that must disappear. If drives were appended, the size below would be 2
    // and the first name would not be "C:". The vector owns its drives through unique pointers, so
    // the manager has to make new objects for the caller and keep its own.
    feature.m_vDrives.push_back(std::make_unique<CCalderDriveInfo>());
    ASSERT_EQ(m_manager.GetDataImportJobFeature(L"srv", feature), kApOk);
    EXPECT_EQ(feature.m_nSupportedPDLTypes, 0x21);
    ASSERT_EQ(feature.m_vDrives.size(), 1u);
    EXPECT_EQ(feature.m_vDrives[0]->m_strName, L"C:");
    EXPECT_EQ(feature.m_vVirtualPrinters.size(), 1u);
}

// Covers the text lookups, the pool of shared strings and the choice between active and logged
// jobs.
TEST_F(DataManager, StringsAndViews)
{
    CStdStr<wchar_t> display = L"kept";
    // With no translation at hand the word itself is returned, and the old content of the output
    // is overwritten.
    EXPECT_EQ(m_manager.GetDisplayString(L"srv", L"ctx", L"word", display), kApOk);
    EXPECT_EQ(display, L"word");
    // The overload that takes a number fails, as does the dictionary lookup after it. Both must
    // leave the word from the first call in place.
    EXPECT_EQ(m_manager.GetDisplayString(L"srv", 3, display), kApNotImplemented);
    EXPECT_EQ(m_manager.GetDisplayStringFromDictionary(L"srv", L"k", display),
              kApDictionaryWordNotFound);
    EXPECT_EQ(display, L"word");

    const CStdStr<wchar_t>* first = nullptr;
    const CStdStr<wchar_t>* second = nullptr;
    // Starts as a valid pointer so that the null expected for an empty text can only come from the
    // call.
    const CStdStr<wchar_t>* empty = &display;
    // Equal texts share one pooled string, even when the second comes from a separate object.
    // Callers can thus compare pointers instead of characters.
    m_manager.AddStringToDictionary(L"Plain", first);
    m_manager.AddStringToDictionary(CStdStr<wchar_t>(L"Plain"), second);
    m_manager.AddStringToDictionary(L"", empty);
    EXPECT_EQ(first, second);
    EXPECT_EQ(*first, L"Plain");
    EXPECT_EQ(empty, nullptr);

    // The same source gets one job in the model and one in the log, with different contents, so
    // the rows reveal which store a view has read.
    m_manager.GetJobModel().AddJob(L"srv", L"j1", MakeJob({{"id", "active"}}));
    m_manager.GetJobLog().AddJob(L"srv", L"1", MakeJob({{"id", "logged"}}));
    const CDataViewInfo log{L"id", L"ViewTypeJobLog", true};
    const CDataViewInfo all{L"id", L"ViewTypeAllJobs", true};
    // The rows are reused without clearing. Their size stays 1 after the second query, so GetJobs
    // replaces the contents, unlike GetFonts and GetDataSourcesInfo, which append.
    CDataJobs::Rows rows;
    ASSERT_EQ(m_manager.GetJobs(L"srv", {L"id"}, rows, &log), kApOk);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], L"logged");
    ASSERT_EQ(m_manager.GetJobs(L"srv", {L"id"}, rows, &all), kApOk);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], L"active");
    // The view decides which store is read, so leaving it out is an error and not a default.
    EXPECT_EQ(m_manager.GetJobs(L"srv", {L"id"}, rows, nullptr), kApNullParameter);
    EXPECT_EQ(m_manager.RefreshJobLogData(L"srv"), kApOk);
}

// The data manager over the process's gateway, which queues update events: the local files below
// its temporary folder, the description files fetched into them by a "GetPPDFile" transaction of
// the test's own, and the publication of the data manager's update events.
class DataManagerWithGateway : public DataManager
{
protected:
    // Runs once for the suite. The gateway is shared by the whole process, so another suite may
    // have initialized it already, and that answer is accepted too.
    static void SetUpTestSuite()
    {
        CApplicationProcessor& gateway = Gateway();
        stAppSettings settings;
        settings.m_nFlags |= kAppFlagUpdateEvents;
        const int32_t started = gateway.Initialize(kCommProtocolConcord, &settings);
        ASSERT_TRUE(started == kApOk || started == kApAlreadyInitialized);
        // Puts FetchPPD in place of a real transfer, so a request of this name writes a local file
        // and no device is needed. The other two steps do nothing.
        CApplicationProcessorTestAccess::AddRequestName(gateway, L"GetPPDFile", FetchPPD,
                                                        &NoStep, &NoStep);
    }

    void SetUp() override
    {
        DataManager::SetUp();
        // mkdtemp writes the final name over the six X characters, so it needs a writable string
        // and not a literal. The unique folder keeps parallel runs apart.
        std::string pattern = (fs::temp_directory_path() / "datamgr-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        CApplicationProcessorTestAccess::SetTmpPath(Gateway(), m_root.wstring());
        // The manager works in this subfolder of the configured path. It is only named here, not
        // created, so tests can check who makes it.
        m_folder = m_root / "ap_tmp";
    }
    // The gateway outlives the test, so its path is reset before the folder goes; a later test
    // would otherwise inherit a path that no longer exists. Removing the tree deletes symbolic
    // links themselves and does not follow them.
    void TearDown() override
    {
        CApplicationProcessorTestAccess::SetTmpPath(Gateway(), L"");
        fs::remove_all(m_root);
    }

    static CApplicationProcessor& Gateway()
    {
        return *SingletonHolderMod<CApplicationProcessor>::GetInstance();
    }

    // Writes the requested file and remembers what was asked.
    static int32_t FetchPPD(CUserRequest& request)
    {
        // The cast gives null both for a request without data and for data of another type, so one
        // check covers the two.
        const auto* payload = dynamic_cast<const CDataTransFileTransfer*>(request.m_pTransData.get());
        if (payload == nullptr)
            return kApRequestDataNull;
        {
            // The mutex guards the copy because the step may run on a thread other than the one
            // that reads it in Fetched(). It is released before the file is written.
            std::lock_guard<std::mutex> lock(s_mutex);
            s_fetched = *payload;
        }
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the step reports success.
        std::ofstream(payload->m_sLocalPath) << "*PPD-Adobe";
        request.m_nProgress = 100;
        return kApOk;
    }

    // Returns a copy made under the lock, so a later fetch cannot change what the test is
    // comparing.
    static CDataTransFileTransfer Fetched()
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        return s_fetched;
    }

    // Registered by address with a gateway that outlives the single test, hence static and not a
    // local of the setup.
    static inline const StepFunctor NoStep = [](CUserRequest&) { return kApOk; };
    static inline std::mutex s_mutex;
    static inline CDataTransFileTransfer s_fetched;
    fs::path m_root;
    fs::path m_folder;
};

// A caller asks for a path in order to write a new file there. An old file left under that name
// could be mistaken for the new one, so it is deleted when the path is handed out.
TEST_F(DataManagerWithGateway, DeletesAStaleFileOfTheRequestedName)
{
    std::string path;
    ASSERT_EQ(m_manager.GetFilePath(L"srv", "logo.bmp", path), kApOk);
    EXPECT_EQ(path, (m_folder / "srv" / "logo.bmp").string());
    // Writing works without further preparation because GetFilePath has already made the source's
    // folder.
    std::ofstream(path) << "old";
    std::string again;
    // The logo path is the general path for "logo.bmp", so this second request meets the file
    // written above and removes it.
    ASSERT_EQ(m_manager.GetLogoFilePath(L"srv", again), kApOk);
    EXPECT_EQ(again, path);
    EXPECT_FALSE(fs::exists(path));
    // Only the owner may read, write or enter the folder. The mask drops special bits such as
    // set-group-ID, which a parent folder can pass on.
    EXPECT_EQ(fs::status(m_folder / "srv").permissions() & fs::perms::all, fs::perms::owner_all);
}

// Source and file names can contain separators or dots. Whatever they are turned into, the result
// must be one folder directly below the manager's own, with the file directly inside it.
TEST_F(DataManagerWithGateway, NamesFromTheNetworkStayInsideTheFolder)
{
    for (const wchar_t* name : {L"../x", L"a/b", L"..", L"."}) {
        ASSERT_EQ(m_manager.AddDataSrc(name), kApOk);
        std::string path;
        ASSERT_EQ(m_manager.GetFilePath(name, "../f", path), kApOk);
        const fs::path made(path);
        // Going up twice from the file must arrive at the manager's folder. Joined unchanged,
        // "a/b" and "../f" would give a path whose second parent is "a/b" below it, and the check
        // would fail.
        EXPECT_EQ(made.parent_path().parent_path(), m_folder) << path;
        EXPECT_TRUE(fs::is_directory(made.parent_path())) << path;
    }
    // The root may hold nothing but the manager's folder. A name such as "../x" used as it stands
    // would have made a second entry beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_root), fs::directory_iterator()), 1);
}

// Covers a link in both places where one could lead outside: as the source's folder, and as the
// file inside a real folder. The first is refused, while the second is simply deleted.
TEST_F(DataManagerWithGateway, NeverFollowsALink)
{
    const fs::path outside = m_root / "outside";
    fs::create_directory(outside);
    std::ofstream(outside / "logo.bmp") << "keep";
    // Made by the test this time, because the link has to be in place before the manager first
    // looks for the folder.
    fs::create_directories(m_folder);
    fs::create_directory_symlink(outside, m_folder / "srv");
    std::string path;
    EXPECT_EQ(m_manager.GetLogoFilePath(L"srv", path), kApFileSystemFailed);
    // On failure the path still gets a value: the part reached before the link, without the
    // source's name.
    EXPECT_EQ(path, m_folder.string());

    // Removes the link and not the folder it points to, so the outside file is still there for the
    // second half.
    fs::remove(m_folder / "srv");
    fs::create_directory(m_folder / "srv");
    fs::create_symlink(outside / "logo.bmp", m_folder / "srv" / "logo.bmp");
    ASSERT_EQ(m_manager.GetLogoFilePath(L"srv", path), kApOk);
    // symlink_status looks at the entry itself; a plain existence check would follow a link and
    // report on its target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(path)));  // the link went, its target stays
    EXPECT_TRUE(fs::exists(outside / "logo.bmp"));
}

// Two different codes tell a missing setting from an unusable one. A relative path is refused
// because its place would depend on the process's working directory.
TEST_F(DataManagerWithGateway, WithoutAFolderNothingIsMade)
{
    CApplicationProcessorTestAccess::SetTmpPath(Gateway(), L"");
    std::string path = "kept";
    EXPECT_EQ(m_manager.GetFilePath(L"srv", "f", path), kApTmpPathNotSet);
    CApplicationProcessorTestAccess::SetTmpPath(Gateway(), L"relative-folder");
    EXPECT_EQ(m_manager.GetFilePath(L"srv", "f", path), kApTmpPathNotComplete);
    // Looked up from the working directory, which is where a folder would have appeared had the
    // relative path been used.
    EXPECT_FALSE(fs::exists("relative-folder"));
}

// Asking for a job's properties also fetches the description file for its device, so the one call
// leads through the gateway's transaction to FetchPPD and back.
TEST_F(DataManagerWithGateway, FetchesAJobsDescriptionFileNamedByItsNumberAndLanguage)
{
    // The number becomes part of the name and the language picks the ending: device 2 with "pcl"
    // gives "ppd2.pdd". A job that names no language is treated as "postscript", which is the last
    // row.
    const struct
    {
        const char* pdl;
        const char* number;
        const char* file;
    } cases[] = {{"pcl", "2", "ppd2.pdd"}, {"postscript", "0", "ppd0.ppd"}, {nullptr, "1", "ppd1.ppd"}};
    for (const auto& c : cases) {
        // In the last row the attribute is left out altogether, which is not the same as an empty
        // value.
        const CJobInfo job = c.pdl != nullptr
                                 ? MakeJob({{"device index", c.number}, {"pdl", c.pdl}})
                                 : MakeJob({{"device index", c.number}});
        m_manager.GetJobModel().AddJob(L"srv", L"job", job);
        CStdStr<wchar_t> ppdPath;
        std::vector<KeyValue> properties;
        std::vector<CPPDFileSelectionRule> info;
        // The file is checked right after this returns, so the call has to wait until the
        // transaction has finished.
        ASSERT_EQ(m_manager.GetJobProperties(L"srv", L"job", ppdPath, properties, info), kApOk);
        const fs::path expected = m_folder / "srv" / c.file;
        EXPECT_EQ(fs::path(ppdPath.c_str()), expected);
        EXPECT_TRUE(fs::exists(expected));
        const CDataTransFileTransfer fetched = Fetched();
        EXPECT_EQ(fetched.m_sLocalPath, expected.string());
        EXPECT_EQ(fetched.m_sPDL, c.pdl != nullptr ? c.pdl : "postscript");
        EXPECT_EQ(fetched.m_sLocale, "en");
        EXPECT_EQ(fetched.m_nDevice, std::stoi(c.number));
        EXPECT_EQ(fetched.m_strDataSrc, L"srv");
        // The job's own attributes come back and nothing is added: the language assumed for the
        // request does not appear among them.
        EXPECT_EQ(properties.size(), c.pdl != nullptr ? 2u : 1u);
        EXPECT_TRUE(info.empty());
        // The next row uses the same job name, so the old attributes have to go first.
        m_manager.GetJobModel().RemoveJob(L"srv", L"job");
    }
    CStdStr<wchar_t> ppdPath;
    std::vector<KeyValue> properties;
    std::vector<CPPDFileSelectionRule> info;
    EXPECT_EQ(m_manager.GetJobProperties(L"srv", L"none", ppdPath, properties, info),
              kApJobIdNotFound);
}

// Follows one event the whole way, from the manager through the gateway to a subscriber that is
// called on its own time.
TEST_F(DataManagerWithGateway, UpdateEventsReachTheGatewaysSubscribers)
{
    // A second manager is needed because the fixture's own has been redirected to the test's
    // queue; this one keeps its normal route to the gateway.
    CDataMgr manager;
    std::mutex mutex;
    std::condition_variable published;
    std::vector<std::wstring> sources;
    // The callback refers to the locals above and is handed over by address, so the subscription
    // has to end before they go out of scope.
    const SubscriberCallback callback = [&](CEvent& event) {
        std::lock_guard<std::mutex> lock(mutex);
        sources.push_back(event.GetSourceID());
        published.notify_all();
    };
    // Subscribed before the event is raised, since the test relies on this very event being
    // delivered.
    const int32_t id = Gateway().Subscribe(kSubscriptionConnectionLost, &callback);
    ASSERT_GT(id, 0);
    ASSERT_EQ(manager.AddDataSrc(L"10.1.2.3"), kApOk);
    manager.OnConcordServerConnectionLost("10.1.2.3");
    {
        // The inner scope releases the mutex before unsubscribing, so a callback still waiting for
        // it can finish.
        std::unique_lock<std::mutex> lock(mutex);
        // The condition is tested before waiting, so an event that arrived early is not missed.
        // The limit turns a lost event into a failure instead of a hang.
        ASSERT_TRUE(published.wait_for(lock, std::chrono::seconds(10),
                                       [&] { return !sources.empty(); }));
        EXPECT_EQ(sources[0], L"10.1.2.3");
    }
    EXPECT_EQ(Gateway().UnSubscribe(id), kApOk);
}

} // namespace
