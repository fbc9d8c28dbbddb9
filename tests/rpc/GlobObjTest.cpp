// The GLOBOBJ interface against the simulated print server, connected through c10: the module's
// listing road, objects and paths, the file transfers between a per-test folder and the server's
// transfer directory, the archive and restore composites, the releases and the versions. Built
// twice: against cglobobj and against cquarn's copy of the same table and sources.
#include "../pde/TempFolder.h"
#include "C10Connection.h"
#include "FileContents.h"
#include "FullPath.h"
#include "TicketResult.h"
#include "globobj_stubs.h"
#include "printsim/PrintSim.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Copies the text out, so the result compares by value and stays valid after the path is released.
// A null slot becomes "<null>" because a std::string cannot be built from a null pointer; a count
// of 0 gives an empty vector without touching the elements.
std::vector<std::string> ElementsOf(const GlobObjPath& path)
{
    std::vector<std::string> elements;
    for (int32_t i = 0; i < path.count; ++i)
        elements.push_back(path.elements[i] != nullptr ? path.elements[i] : "<null>");
    return elements;
}

// A path record over strings it holds.
class PathOf
{
public:
    // The strings are moved into the member first and only then asked for their data. Pointers
    // taken from the parameter could dangle, since a short string keeps its characters inside the
    // string object itself.
    explicit PathOf(std::vector<std::string> elements) : m_texts(std::move(elements))
    {
        for (std::string& text : m_texts)
            m_elements.push_back(text.data());
        // Set only after the loop, as push_back may move the pointer array while it grows.
        m_path = {m_elements.data(), static_cast<int32_t>(m_elements.size())};
    }
    // A copy would keep pointers into the strings of the object it was copied from, so there is
    // none.
    PathOf(const PathOf&) = delete;
    PathOf& operator=(const PathOf&) = delete;

    // The record is lent: it points into this object, which must outlive the call it is passed to,
    // and it is not one to hand to GLOBOBJ_FreePath.
    GlobObjPath* Get() { return &m_path; }

private:
    std::vector<std::string> m_texts;
    std::vector<char*> m_elements;
    GlobObjPath m_path{};
};

TEST(FullPath, JoinsWithoutNormalisingAndRefusesWhatDoesNotFit)
{
    // 511 - 6 = 505 characters, so adding "/a.zip" gives a path of 511, the longest accepted here.
    // With "ab.zip" it is 512, and the terminator no longer fits.
    const std::string fits(511 - std::strlen("/a.zip"), 'd');
    struct Case
    {
        const char* directory;
        const char* name;
        std::optional<std::string> path;
    };
    // A nullopt path stands for a refusal. The joiner puts in one "/" whatever the directory ends
    // with, so "/tmp/" gives "/tmp//a.zip" and an empty directory gives "/a.zip".
    const Case cases[] = {
        {"/tmp", "a.zip", "/tmp/a.zip"},
        {"/tmp/", "a.zip", "/tmp//a.zip"},
        {"", "a.zip", "/a.zip"},
        {fits.c_str(), "a.zip", fits + "/a.zip"},
        {fits.c_str(), "ab.zip", std::nullopt},
        {nullptr, "a.zip", std::nullopt},
        {"/tmp", nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.value_or("refused"));
        // Filled afresh for each case, so that a refusal can be seen to leave the caller's buffer
        // as it was.
        char buffer[cglobobj::PathBufferBytes] = "untouched";
        const char* joined = cglobobj::getFullPath(c.directory, c.name, buffer);
        if (c.path) {
            ASSERT_EQ(joined, buffer);
            EXPECT_EQ(std::string(joined), *c.path);
        } else {
            EXPECT_EQ(joined, nullptr);
            EXPECT_STREQ(buffer, "untouched");
        }
    }
}

// Gives each test its own simulated server, connection, open session and temporary folder. Tests
// make blocking calls by passing a null ticket, then look at the server's side through Kept, Calls
// and IsOnServer.
class GlobalObjects : public testing::Test
{
protected:
    void SetUp() override
    {
        // Fatal on purpose: when SetUp fails this way, GoogleTest does not run the test body,
        // which relies on the handle and the session.
        ASSERT_EQ(connection.result, 0);
        ASSERT_EQ(GLOBOBJ_openSession(handle, &session, nullptr), 0);
        ASSERT_EQ(session.server, handle);
        // The transfers write into this folder, and it starts empty, which the test of refused zip
        // names checks again at its end.
        fs::create_directory(local);
    }

    void TearDown() override { EXPECT_EQ(GLOBOBJ_closeSession(&session, nullptr), 0); }

    // Runs the body on the server's global object data inside State().With and hands its result
    // back by value, since plain auto drops references. A test therefore compares a copy and not
    // the live data; a body that returns nothing works too.
    template <typename Body> auto Kept(Body&& body)
    {
        return sim.State().With(
            [&](printsim::ServerData& data) { return body(data.globalObjects); });
    }

    // The count runs for the whole life of the simulator, so tests that make several calls compare
    // it with a value taken before.
    int32_t Calls(const char* operation) { return sim.Server().CallCount(operation); }

    void PutOnServer(const std::string& name, const std::string& contents)
    {
        sim.Files().Put("/concord_user/" + name, contents);
    }

    // The host path is only looked at when Resolve answers 0, so a name that does not resolve
    // counts as absent.
    bool IsOnServer(const std::string& name)
    {
        fs::path host;
        return sim.Files().Resolve("/concord_user/" + name, host) == 0 && fs::exists(host);
    }

    std::vector<std::string> Removed()
    {
        return Kept([](printsim::GlobalObjectData& kept) { return kept.removed; });
    }

    // Members are built in this order and destroyed in reverse: the connection needs the
    // simulator's port, and the simulator must outlast the connection.
    printsim::PrintSim sim{printsim::Scenario()};
    C10Connection connection{sim.Port()};
    // A reference to the connection's own pointer. It cannot be reseated here, but the record
    // behind it can be changed, as the release test does with the transport.
    ConcordServerHandle* const& handle = connection.handle;
    ConcordSessionHandle session{};
    TempFolder folder;
    // Built from folder, so it has to be declared after it.
    const fs::path local = folder.Path() / "local";
};

// Every step on a ticket of its own, awaited before the next, as the module runs them.
TEST_F(GlobalObjects, TheModulesListingRoad)
{
    // Kept apart from the fixture's session, which TearDown still has to close.
    ConcordSessionHandle own{};
    ConcordNBTicket opening{};
    // With a ticket the returned 0 only tells that the call was started. The outcome comes from
    // ResultOf, and the output record is read after that.
    ASSERT_EQ(GLOBOBJ_openSession(handle, &own, &opening), 0);
    ASSERT_EQ(ResultOf(opening), 0);
    EXPECT_EQ(own.server, handle);

    GlobObjPath empty{nullptr, 0};
    GlobObjList* list = nullptr;
    ConcordNBTicket listing{};
    ASSERT_EQ(GLOBOBJ_GetObjList(&own, &empty, &list, &listing), 0);
    ASSERT_EQ(ResultOf(listing), 0);
    ASSERT_NE(list, nullptr);
    // Fatal, because the lines below index the objects and use the first one's name.
    ASSERT_EQ(list->count, 2);
    EXPECT_STREQ(list->objects[0].name, "Forms");
    const printsim::SentPath sent =
        Kept([](printsim::GlobalObjectData& kept) { return kept.listedPaths.back(); });
    EXPECT_FALSE(sent.hasArray) << "a path of no elements travels with a null array";
    EXPECT_EQ(sent.count, 0);

    GlobObjPath* titles = nullptr;
    ConcordNBTicket naming{};
    // The name belongs to the list, so the list is released only after this call is done.
    ASSERT_EQ(GLOBOBJ_GetGlobObjSubPathTitles(&own, list->objects[0].name, &titles, &naming), 0);
    ASSERT_EQ(ResultOf(naming), 0);
    ASSERT_NE(titles, nullptr);
    EXPECT_EQ(ElementsOf(*titles), (std::vector<std::string>{"Invoice", "Letter"}));

    ConcordNBTicket closing{};
    ASSERT_EQ(GLOBOBJ_closeSession(&own, &closing), 0);
    EXPECT_EQ(ResultOf(closing), 0);
    // The releases take the server handle and not the session, so they still work after the
    // session is closed.
    EXPECT_EQ(GLOBOBJ_FreeList(handle, list, nullptr), 0);
    EXPECT_EQ(GLOBOBJ_FreePath(handle, titles, nullptr), 0);
}

TEST_F(GlobalObjects, ObjectsCarryTheServersValuesAndFlags)
{
    PathOf forms({"Forms"});
    GlobObjList* list = nullptr;
    ASSERT_EQ(GLOBOBJ_GetObjList(&session, forms.Get(), &list, nullptr), 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ElementsOf(list->path), (std::vector<std::string>{"Forms"}));
    ASSERT_EQ(list->count, 2);
    // Refers into the received list, which therefore has to live until the checks below are done.
    const GlobObj& letter = list->objects[1];
    EXPECT_STREQ(letter.name, "Letter");
    EXPECT_EQ((std::vector<int64_t>{letter.value1, letter.value2, letter.value3}),
              (std::vector<int64_t>{10, 11, 12}));
    EXPECT_EQ((std::vector<int>{letter.flag1, letter.flag2, letter.flag3, letter.flag4}),
              (std::vector<int>{1, 1, 1, 1}));
    // The received list goes back unchanged as the selection. The server records one entry for the
    // call, holding both names in list order.
    EXPECT_EQ(GLOBOBJ_DelSelectedElements(&session, list, nullptr), 0);
    EXPECT_EQ(Kept([](printsim::GlobalObjectData& kept) { return kept.deletions; }),
              (std::vector<std::vector<std::string>>{{"Invoice", "Letter"}}));
    EXPECT_EQ(GLOBOBJ_FreeList(handle, list, nullptr), 0);

    GlobObjPath* archive = nullptr;
    ASSERT_EQ(GLOBOBJ_GetArchiveObjPath(&session, "2026-12", &archive, nullptr), 0);
    EXPECT_EQ(ElementsOf(*archive), (std::vector<std::string>{"archive", "2026-12"}));
    EXPECT_EQ(GLOBOBJ_FreePath(handle, archive, nullptr), 0);
}

// The file lands in the local directory under its own name and the server is asked to remove
// its copy; a removal that fails is not reported. A directory ending in "/" joins to "//".
TEST_F(GlobalObjects, GetFileFetchesIntoTheLocalDirectoryAndAsksForRemoval)
{
    struct Case
    {
        const char* what;
        std::string directory;
        std::optional<int32_t> removal;
    };
    // In the third case the removal answers -3, yet GetFile must still return 0.
    const Case cases[] = {
        {"plain", local.string(), std::nullopt},
        {"directory ending in /", local.string() + "/", std::nullopt},
        {"removal fails", local.string(), -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the file fetched by the case before could pass for this one's; the
        // contents also differ by case for that reason.
        fs::remove(local / "a.zip");
        PutOnServer("a.zip", std::string("zip bytes of ") + c.what);
        // A nullopt clears the switch, so the first two cases run with the normal removal.
        sim.SetSwitch("GLOBOBJ_RemoveZip", c.removal);
        const int32_t removals = Calls("GLOBOBJ_RemoveZip");
        EXPECT_EQ(GLOBOBJ_GetFile(&session, c.directory.c_str(), "a.zip", nullptr), 0);
        EXPECT_EQ(FileContents(local / "a.zip"), std::string("zip bytes of ") + c.what);
        EXPECT_EQ(Calls("GLOBOBJ_RemoveZip"), removals + 1);
        // Only the failed removal leaves the server's copy in place.
        EXPECT_EQ(IsOnServer("a.zip"), c.removal.has_value());
    }
    sim.SetSwitch("GLOBOBJ_RemoveZip", std::nullopt);
    const std::vector<printsim::FileRequest> reads =
        sim.State().With([](printsim::ServerData& data) { return data.fileRequests; });
    ASSERT_FALSE(reads.empty());
    // The first request shows how the server path is formed: the transfer directory, "/" and the
    // bare name, without the local directory.
    EXPECT_EQ(reads.front().path, "/concord_user/a.zip");
}

TEST_F(GlobalObjects, AFailedTransferClosesAndAsksForNoRemoval)
{
    // Taken first so that the check below shows one more close: the transfer session is closed
    // even though the file does not exist on the server.
    const int32_t closes = Calls("FT_closeSession");
    EXPECT_EQ(GLOBOBJ_GetFile(&session, local.c_str(), "missing.zip", nullptr), -5);
    EXPECT_EQ(Calls("FT_closeSession"), closes + 1);
    EXPECT_EQ(Calls("GLOBOBJ_RemoveZip"), 0);
    // The failure must not leave an empty or partial file behind.
    EXPECT_FALSE(fs::exists(local / "missing.zip"));
}

TEST_F(GlobalObjects, AFailedTransferSessionReturnsAtOnce)
{
    // Both files exist, on the local side and on the server, so the -3 can only come from the
    // switched open.
    folder.Write("local/b.zip", "bytes");
    PutOnServer("a.zip", "bytes");
    sim.SetSwitch("FT_openSession", -3);
    EXPECT_EQ(GLOBOBJ_GetFile(&session, local.c_str(), "a.zip", nullptr), -3);
    EXPECT_EQ(GLOBOBJ_PutFile(&session, local.c_str(), "b.zip", nullptr), -3);
    // The close belongs in this list too: no transfer session was opened, so there is none to
    // close.
    for (const char* operation : {"FT_read", "FT_write", "FT_closeSession", "GLOBOBJ_RemoveZip"})
        EXPECT_EQ(Calls(operation), 0) << operation;
}

TEST_F(GlobalObjects, PutFileSendsTheLocalFileAndNeverAsksToUnpack)
{
    folder.Write("local/b.zip", "restored bytes");
    EXPECT_EQ(GLOBOBJ_PutFile(&session, local.c_str(), "b.zip", nullptr), 0);
    fs::path host;
    ASSERT_EQ(sim.Files().Resolve("/concord_user/b.zip", host), 0);
    EXPECT_EQ(FileContents(host), "restored bytes");
    // Unpacking is a step of GLOBOBJ_RestoreElement, which puts the file first and then asks for
    // it.
    EXPECT_EQ(Calls("GLOBOBJ_UnzipElement"), 0);
    EXPECT_EQ(Calls("FT_closeSession"), 1);
}

// Both paths are joined before c10 is asked anything.
TEST_F(GlobalObjects, MissingArgumentsAndOverlongPathsAreRefused)
{
    const std::string longDirectory = "/" + std::string(400, 'd');
    const std::string longName(200, 'n');
    // With directory "/" the local path is 1 + 1 + 498 = 500 characters and fits, so only the
    // server path is too long. The longName case is the reverse: its server path has 14 + 200 =
    // 214 characters and only the local one overflows.
    const std::string serverLongName(498, 'n'); // "/concord_user/" and it: 512 characters
    struct Case
    {
        const char* what;
        const char* directory;
        const char* name;
    };
    const Case cases[] = {
        {"no directory", nullptr, "a.zip"},
        {"no name", local.c_str(), nullptr},
        {"local path of 601 characters", longDirectory.c_str(), longName.c_str()},
        {"server path of 512 characters", "/", serverLongName.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GLOBOBJ_GetFile(&session, c.directory, c.name, nullptr), -1);
        EXPECT_EQ(GLOBOBJ_PutFile(&session, c.directory, c.name, nullptr), -1);
        EXPECT_EQ(GLOBOBJ_RestoreElement(&session, c.directory, c.name, nullptr), -1);
    }
    EXPECT_EQ(Calls("FT_openSession"), 0);
    EXPECT_EQ(Calls("GLOBOBJ_UnzipElement"), 0);
}

TEST_F(GlobalObjects, ArchiveFetchesTheElementsZipAndRestoreUnpacksIt)
{
    PathOf forms({"Forms"});
    // Runs zip, fetch and removal in turn. The caller gives no file name: the zip is stored
    // locally under the name the server answered.
    EXPECT_EQ(GLOBOBJ_ArchiveElement(&session, forms.Get(), local.c_str(), nullptr), 0);
    EXPECT_EQ(FileContents(local / "Forms.zip"), "zip of Forms");
    EXPECT_EQ(Removed(), (std::vector<std::string>{"Forms.zip"}));
    EXPECT_FALSE(IsOnServer("Forms.zip"));

    ConcordNBTicket ticket{};
    // One ticket covers the whole composite, the put as well as the unpacking.
    ASSERT_EQ(GLOBOBJ_RestoreElement(&session, local.c_str(), "Forms.zip", &ticket), 0);
    EXPECT_EQ(ResultOf(ticket), 0);
    // The archive above had removed this file, so it is there again because of the restore, which
    // does not ask for its removal.
    EXPECT_TRUE(IsOnServer("Forms.zip"));
    EXPECT_EQ(Kept([](printsim::GlobalObjectData& kept) { return kept.unzipped; }),
              (std::vector<std::string>{"Forms.zip"}));
}

// A zip name that would leave the local directory fetches nothing; the name is still released
// (the sanitizer build's leak check).
TEST_F(GlobalObjects, ArchiveRefusesZipNamesOutsideTheLocalDirectory)
{
    PutOnServer("x.zip", "outside");
    PathOf forms({"Forms"});
    for (const char* name : {"../x.zip", "a/b.zip", "..", "."}) {
        SCOPED_TRACE(name);
        // Sets the name that the simulated zip operation answers with.
        Kept([&](printsim::GlobalObjectData& kept) { kept.zipName = name; });
        EXPECT_EQ(GLOBOBJ_ArchiveElement(&session, forms.Get(), local.c_str(), nullptr), -1);
    }
    // One call for each of the four names: the refusal can only come once the server has named the
    // zip, but it comes before a transfer session is opened.
    EXPECT_EQ(Calls("GLOBOBJ_ZipElement"), 4);
    EXPECT_EQ(Calls("FT_openSession"), 0);
    // This is where "../x.zip" would land when joined to the local directory.
    EXPECT_FALSE(fs::exists(folder.Path() / "x.zip"));
    EXPECT_TRUE(fs::is_empty(local));
}

// Each composite returns the first failure and runs no later step.
TEST_F(GlobalObjects, CompositesStopAtTheFirstFailure)
{
    folder.Write("local/b.zip", "bytes");
    PathOf forms({"Forms"});
    struct Case
    {
        const char* what;
        const char* failing; // switched to -3
        bool archive;
        ConcordResult result;
        const char* notCalled;
    };
    // The last case has no later step to watch, so its notCalled is null.
    const Case cases[] = {
        {"archive: zipping fails", "GLOBOBJ_ZipElement", true, -3, "FT_openSession"},
        {"archive: the fetch fails", "FT_read", true, -3, "GLOBOBJ_RemoveZip"},
        {"restore: the put fails", "FT_write", false, -3, "GLOBOBJ_UnzipElement"},
        {"restore: unpacking fails", "GLOBOBJ_UnzipElement", false, -3, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim.SetSwitch(c.failing, -3);
        const int32_t before = c.notCalled != nullptr ? Calls(c.notCalled) : 0;
        const ConcordResult result =
            c.archive ? GLOBOBJ_ArchiveElement(&session, forms.Get(), local.c_str(), nullptr)
                      : GLOBOBJ_RestoreElement(&session, local.c_str(), "b.zip", nullptr);
        // Cleared before the checks, so the next case meets only its own failure.
        sim.SetSwitch(c.failing, std::nullopt);
        EXPECT_EQ(result, c.result);
        if (c.notCalled != nullptr) {
            EXPECT_EQ(Calls(c.notCalled), before) << c.notCalled;
        }
    }
    // Runs with all switches cleared, so the -25 comes from reading the local file and not from
    // the server.
    EXPECT_EQ(GLOBOBJ_RestoreElement(&session, local.c_str(), "absent.zip", nullptr), -25)
        << "a local file that cannot be read";
}

// Releases walk the caller's own record, skipping null slots; a handle whose connection is
// down releases nothing (-9).
TEST_F(GlobalObjects, ReleasesSkipNullsAndNeedAUsableHandle)
{
    EXPECT_EQ(GLOBOBJ_FreePath(handle, nullptr, nullptr), 0);
    EXPECT_EQ(GLOBOBJ_FreeList(handle, nullptr, nullptr), 0);

    // Built with the library's own allocator because GLOBOBJ_FreePath releases the record, its
    // array and its strings; calloc also leaves slots 1 and 2 null.
    auto* path = static_cast<GlobObjPath*>(concord_core_calloc(1, sizeof(GlobObjPath)));
    path->count = 3;
    path->elements = static_cast<char**>(concord_core_calloc(3, sizeof(char*)));
    path->elements[0] = concord_core_strdup("kept");
    const int32_t transport = handle->transport;
    handle->transport = CONCORD_CORE_TRANSPORT_CLOSED;
    EXPECT_EQ(GLOBOBJ_FreePath(handle, path, nullptr), -9);
    // Put back before the second release, and TearDown's close needs the connection as well.
    handle->transport = transport;
    EXPECT_STREQ(path->elements[0], "kept") << "nothing released";
    EXPECT_EQ(GLOBOBJ_FreePath(handle, path, nullptr), 0);

    auto* list = static_cast<GlobObjList*>(concord_core_calloc(1, sizeof(GlobObjList)));
    // The count says two objects while the array stays null, so the release has to check the
    // pointer and not rely on the count.
    list->count = 2;
    list->path.count = 2;
    list->path.elements = static_cast<char**>(concord_core_calloc(2, sizeof(char*)));
    list->path.elements[1] = concord_core_strdup("element");
    EXPECT_EQ(GLOBOBJ_FreeList(handle, list, nullptr), 0) << "objects null, path released";

    list = static_cast<GlobObjList*>(concord_core_calloc(1, sizeof(GlobObjList)));
    list->count = 2;
    list->objects = static_cast<GlobObj*>(concord_core_calloc(2, sizeof(GlobObj)));
    list->objects[0].name = concord_core_strdup("named");
    EXPECT_EQ(GLOBOBJ_FreeList(handle, list, nullptr), 0) << "a null name and no path";
}

TEST_F(GlobalObjects, AnOpenWithoutSessionRecordStillCalls)
{
    // Not 0, since SetUp has already opened the fixture's session.
    const int32_t before = Calls("GLOBOBJ_openSession");
    EXPECT_EQ(GLOBOBJ_openSession(handle, nullptr, nullptr), 0);
    EXPECT_EQ(Calls("GLOBOBJ_openSession"), before + 1);
}

TEST_F(GlobalObjects, VersionsAreOneFive)
{
    int32_t major = 0;
    int32_t minor = 0;
    GLOBOBJ_client_api_version(&major, &minor, nullptr);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 5);
    // Reset before each query, so that values left by the one before cannot pass the check.
    major = minor = 0;
    ConcordNBTicket ticket{};
    GLOBOBJ_client_api_version(&major, &minor, &ticket);
    // Waits for the ticket before the numbers are read; the result itself is not checked.
    ResultOf(ticket);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 5);
    major = minor = 0;
    GLOBOBJ_query_api_version(handle, &major, &minor, nullptr);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 5);
}

} // namespace
