// What the PPD lookup may and may not do with its files: the temporary file it makes for an
// empty local path, no fixed file name when no temporary file can be made, names from the
// server that would leave the device directory, the existence check a bridge cannot make, and
// handles and tickets that end the call. This executable exports the bridge functions of the
// c10 calls the lookup makes (they forward to the remote sets) and a mkstemp that can be made
// to fail.
#include "PpdLookupServer.h"
#include "ScopedEnvironment.h"
#include "TicketResult.h"
#include "support/ResultCodes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The tests fetch PPDs through the lookup and check what it leaves behind as well as what it
// returns: files made, paths asked for and the caller's buffer. The mkstemp below takes its
// permits from this counter and records names in g_made; TemporaryFilesRunOut sets the counter and
// TakeMadeNames empties the list. The bridge functions come into play only where a test marks its
// handle as bridged. A test that alters a handle or its extension record restores it before the
// server object goes.
std::atomic<int> g_temporaryFilesAllowed{-1}; // -1: no limit
std::mutex g_madeMutex;
std::vector<std::string> g_made; // the names of the temporary files made; guarded by g_madeMutex

} // namespace

// How many temporary files may still be made; the rest fail as in a full or read-only folder.
// The name of every file made is kept.
extern "C" __attribute__((visibility("default"))) int mkstemp(char* name)
{
    using Mkstemp = int (*)(char*);
    // Finds the next definition in the search order, the C library's own; calling mkstemp by name
    // would come back here. The static keeps the address after the first call.
    static const auto next = reinterpret_cast<Mkstemp>(dlsym(RTLD_NEXT, "mkstemp"));
    int allowed = g_temporaryFilesAllowed.load();
    // Takes one permit. A failed exchange loads the current count into allowed and tries again, so
    // two threads cannot use the same permit. With -1 the loop is skipped and nothing is counted.
    while (allowed > 0 && !g_temporaryFilesAllowed.compare_exchange_weak(allowed, allowed - 1)) {
    }
    // After a successful exchange allowed still holds the old count, so the call that takes the
    // last permit (1 to 0) goes on and makes its file. Only a call that finds 0 ends here.
    if (allowed == 0) {
        // The real function reports its reason in errno too, so a caller that reads it finds one.
        errno = EACCES;
        return -1;
    }
    const int fd = next(name);
    // Recorded after the call, because mkstemp writes the final name over the template in place.
    std::lock_guard<std::mutex> lock(g_madeMutex);
    g_made.push_back(name);
    return fd;
}

// A bridge that carries every c10 call of the lookup over the connection but has no existence
// check, so FT_fileExists answers -100 on a bridged handle.
extern "C" __attribute__((visibility("default"))) ConcordResult
NEW_BRIDGE_DEV_getDeviceNameList(ConcordServerHandle* handle, char*** list, int32_t* count,
                                 ConcordNBTicket* ticket)
{
    // Calls the remote function directly. The public function is what leads a bridged handle here,
    // so going through it would come back to this one.
    return trpc_retry_trpc_blocking_DEV_getDeviceNameList(handle, list, count, ticket);
}

// C linkage keeps the name unmangled and default visibility keeps it exported, so that it can be
// found by name at run time. The other bridge functions need the same.
extern "C" __attribute__((visibility("default"))) ConcordResult
NEW_BRIDGE_DEV_getPrettyDeviceNameList(ConcordServerHandle* handle, char*** list, int32_t* count,
                                       ConcordNBTicket* ticket)
{
    return trpc_retry_trpc_blocking_DEV_getPrettyDeviceNameList(handle, list, count, ticket);
}

extern "C" __attribute__((visibility("default"))) ConcordResult
NEW_BRIDGE_FT_openSession(ConcordServerHandle* handle, ConcordSessionHandle* session,
                          ConcordNBTicket* ticket)
{
    return trpc_retry_trpc_blocking_FT_openSession(handle, session, ticket);
}

extern "C" __attribute__((visibility("default"))) ConcordResult
NEW_BRIDGE_FT_closeSession(ConcordSessionHandle* session, ConcordNBTicket* ticket)
{
    return trpc_retry_trpc_blocking_FT_closeSession(session, ticket);
}

extern "C" __attribute__((visibility("default"))) ConcordResult
NEW_BRIDGE_FT_getFile(ConcordSessionHandle* session, const char* serverPath, const char* localPath,
                      ConcordNBTicket* ticket)
{
    return trpc_retry_trpc_blocking_FT_getFile(session, serverPath, localPath, ticket);
}

extern "C" __attribute__((visibility("default"))) ConcordResult
NEW_BRIDGE_FT_read(ConcordSessionHandle* session, const char* path, uint8_t* buffer, int64_t offset,
                   int32_t* byteCount, ConcordNBTicket* ticket)
{
    return trpc_retry_trpc_blocking_FT_read(session, path, buffer, offset, byteCount, ticket);
}

namespace {

using namespace ppdlookup;

// The start of the caller's file name. CopiesIn looks for the same file name without the folder,
// since the search's copies may be made elsewhere.
constexpr const char* TemporaryPrefix = "/tmp/quarnm.get_file.tmp.";

// Limits the temporary files for one scope and lifts the limit on every way out of it, including a
// failed ASSERT. Ending a guard always means no limit, so guards must not be nested.
class TemporaryFilesRunOut
{
public:
    explicit TemporaryFilesRunOut(int allowed) { g_temporaryFilesAllowed = allowed; }
    ~TemporaryFilesRunOut() { g_temporaryFilesAllowed = -1; }
    // A copy would lift the limit as soon as it was destroyed, while the original was still in
    // use.
    TemporaryFilesRunOut(const TemporaryFilesRunOut&) = delete;
    TemporaryFilesRunOut& operator=(const TemporaryFilesRunOut&) = delete;
};

// Stops each test with an instruction when the sample PPD has not been extracted. Each test makes
// its own server, since the files on the device differ.
class PpdLookupFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_GE(Sample().size(), 300u) << "extract the sample first: ctest -R ppd_sample_extract";
    }

    // Initialised with the fixture object, so before SetUp has checked the sample.
    const std::string french = InLanguage("French");
};

// With copied inputs the caller's buffer must still receive the name.
TEST_F(PpdLookupFiles, AnEmptyLocalPathReceivesANewOwnerOnlyFile)
{
    LookupServer server(DeviceWith("Printer", "Printer", {{"Printer.ppd", french}}));
    ASSERT_TRUE(server.IsConnected());
    cshx* extension = concord_get_cshx(server.Handle());
    ASSERT_NE(extension, nullptr);
    // Copied inputs are the harder case: the name must reach the caller's own buffer and not just
    // the copy.
    for (int32_t copyInputs : {0, 1}) {
        SCOPED_TRACE(copyInputs == 1 ? "inputs copied" : "inputs used in place");
        extension->copyInputs = copyInputs;
        // Lives for one round; the unlink at the end of the round runs before its destructor.
        NothingLeftBehind check;
        // The empty text is what asks for a temporary file, and the array has the size that its
        // name needs.
        char localPath[QUARNM_PPD_TEMPORARY_NAME_BYTES] = "";
        ASSERT_EQ(QUARNM_getPPDEx(server.Handle(), 0, "ps", "fr", localPath, nullptr), 0);
        EXPECT_EQ(std::string(localPath).rfind(TemporaryPrefix, 0), 0u) << localPath;
        // The name fills the buffer exactly, with one byte left for the terminating null.
        EXPECT_EQ(std::strlen(localPath), QUARNM_PPD_TEMPORARY_NAME_BYTES - 1u);
        EXPECT_EQ(FileContents(localPath), french);
        struct stat status = {};
        // lstat does not follow links, so a symbolic link would fail the check for a regular file.
        ASSERT_EQ(::lstat(localPath, &status), 0);
        EXPECT_TRUE(S_ISREG(status.st_mode));
        // The mask keeps the permission bits only; 0600 lets the owner read and write and gives
        // nobody else access.
        EXPECT_EQ(status.st_mode & 0777, 0600u);
        ::unlink(localPath);
    }
    extension->copyInputs = 0;
}

// The mapping file names a folder: it exists, but its transfers to the caller's file fail.
TEST_F(PpdLookupFiles, AFailedLookupTakesBackTheCallersTemporaryFile)
{
    // The file "inside" is what makes Printer_fr.ppd a folder. The mapping also names Printer.ppd,
    // but the device has no such file, so the later attempts fail as well.
    LookupServer server(DeviceWith("Printer", "Printer",
                                   {{"lang.French", "Printer_fr.ppd=Printer.ppd\n"},
                                    {"Printer_fr.ppd/inside", "a folder's file"}}));
    ASSERT_TRUE(server.IsConnected());
    NothingLeftBehind check;
    char localPath[QUARNM_PPD_TEMPORARY_NAME_BYTES] = "";
    EXPECT_EQ(QUARNM_getPPDEx(server.Handle(), 0, "ps", "fr", localPath, nullptr), FileNotFound);
    // The name is taken out of the buffer again, so the caller is not left with the path of a
    // removed file.
    EXPECT_STREQ(localPath, "");
    // Four attempts of two transfers each, the mapping file and then the PPD: twice for French and
    // then twice for English.
    const std::vector<std::string> transfers = {"lang.French",    "Printer_fr.ppd", "lang.French",
                                                "Printer_fr.ppd", "lang.English",   "Printer.ppd",
                                                "lang.English",   "Printer.ppd"};
    EXPECT_EQ(server.Transfers(), transfers);
}

TEST_F(PpdLookupFiles, WithoutTemporaryFilesNothingIsWrittenUnderAFixedName)
{
    // Not the prefix of the real temporary names: this one lacks the m and the random ending, so
    // it can be known in advance.
    constexpr const char* FixedName = "/tmp/quarn.get_file.tmp";
    TempFolder folder;
    const std::filesystem::path target = folder.Write("target", "");
    std::error_code linkError;
    // With an error code instead of an exception, a file that already has this name does not end
    // the test; what is there is then compared before and after.
    std::filesystem::create_symlink(target, FixedName, linkError);
    struct stat before = {};
    // lstat describes the link itself, so a link that was replaced by a file would show.
    const bool existed = ::lstat(FixedName, &before) == 0;

    struct Row
    {
        const char* name;
        int allowed;
        const char* locale;
        ConcordResult result;
        std::size_t transfers;
    };
    // With 0 permits not even the first copy can be made, so nothing is transferred. With 2 the
    // search uses both for its copies, and the third request, for the caller's file, fails: two
    // transfers and SystemError.
    const Row rows[] = {
        {"no temporary file at all: nothing is read", 0, "fr", FileNotFound, 0},
        {"the caller's file cannot be made after the search found the file", 2, "en", SystemError,
         2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Made before the limit is set, so the simulated server's own files do not use up permits.
        LookupServer server(DeviceWith("Printer", "Printer", {{"Printer.ppd", french}}));
        ASSERT_TRUE(server.IsConnected());
        NothingLeftBehind check;
        char localPath[QUARNM_PPD_TEMPORARY_NAME_BYTES] = "";
        {
            // The inner block keeps the limit to this one call.
            TemporaryFilesRunOut runOut(row.allowed);
            EXPECT_EQ(QUARNM_getPPDEx(server.Handle(), 0, "ps", row.locale, localPath, nullptr),
                      row.result);
        }
        EXPECT_STREQ(localPath, "");
        EXPECT_EQ(server.Transfers().size(), row.transfers);
    }

    EXPECT_EQ(FileContents(target), "") << "nothing written through a planted link";
    struct stat after = {};
    EXPECT_EQ(::lstat(FixedName, &after) == 0, existed);
    if (existed) {
        // The same inode means that the entry was not replaced, and the same size below that it
        // was not written to.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, before.st_size);
    }
    // Removes the link only if this test made it; a file that was there before stays.
    if (!linkError)
        ::unlink(FixedName);
}

// Hands over the names and leaves an empty list in one step under the lock, so each call returns
// only what was made since the last one.
std::vector<std::string> TakeMadeNames()
{
    std::lock_guard<std::mutex> lock(g_madeMutex);
    return std::exchange(g_made, {});
}

// The lookup's named temporary files in the folder (the simulated server keeps its own files
// there too).
std::size_t CopiesIn(const std::filesystem::path& folder)
{
    // rfind from position 0 tests for a beginning: it finds the text only at the very start of the
    // file name.
    std::size_t copies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        copies += entry.path().filename().string().rfind("quarnm.get_file.tmp.", 0) == 0 ? 1 : 0;
    return copies;
}

// The copies the search reads are made in $TMPDIR and have no name while their bytes travel, so
// a process that dies during a transfer leaves none behind; the caller's file stays in /tmp,
// whose name fits the caller's buffer.
TEST_F(PpdLookupFiles, CopiesAreMadeInTheTemporaryFolderAndLoseTheirNamesAtOnce)
{
    // Declared before the environment change, so TMPDIR is put back before this object is
    // destroyed.
    TempFolder folder;
    const ScopedEnvironment temporaryFolder("TMPDIR", folder.Path().string());
    // Made after TMPDIR was changed, so the simulated server's files may be in the same folder;
    // CopiesIn tells them apart by name.
    LookupServer server(
        DeviceWith("Printer", "Printer",
                   {{"lang.French", "Printer_fr.ppd=Printer.ppd\n"}, {"Printer_fr.ppd", french}}));
    ASSERT_TRUE(server.IsConnected());
    std::mutex readsMutex;
    std::vector<std::size_t> namesDuringReads; // guarded by readsMutex
    const printsim::FileStore& files = server.Sim().Files();
    // Replaces the simulation's own FT_read. It serves the same files but first counts the named
    // copies, at a moment when the client is waiting for bytes.
    server.Sim().Server().Handle("FT_read", [&](loopback::ServerCall& call) {
        int32_t* capacity = nullptr;
        int64_t offset = 0;
        char* path = nullptr;
        int32_t sessionId = 0;
        call.Read("%08n%l%O%08s%n", &capacity, &offset, nullptr, nullptr, &path, &sessionId);
        {
            std::lock_guard<std::mutex> lock(readsMutex);
            namesDuringReads.push_back(CopiesIn(folder.Path()));
        }
        std::vector<uint8_t> piece;
        const int32_t status = files.Read(path, offset, static_cast<std::size_t>(*capacity), piece);
        // A read that fails is answered with its status alone, without data.
        if (status != 0)
            return status;
        call.Reply("%n%O%0n@i", 0, nullptr, piece.data(), 1, static_cast<int32_t>(piece.size()));
        return 0;
    });
    // Drops names recorded before this call, so that the list below holds this lookup's files
    // only.
    TakeMadeNames();
    char localPath[QUARNM_PPD_TEMPORARY_NAME_BYTES] = "";
    ASSERT_EQ(QUARNM_getPPDEx(server.Handle(), 0, "ps", "fr", localPath, nullptr), 0);

    EXPECT_EQ(FileContents(localPath), french);
    const std::vector<std::string> made = TakeMadeNames();
    ASSERT_EQ(made.size(), 2u) << "the mapping file's copy and the caller's file";
    // The names are in the order the files were made: the mapping file's copy in the changed
    // folder first, then the caller's file in /tmp.
    EXPECT_EQ(std::filesystem::path(made[0]).parent_path(), folder.Path()) << made[0];
    EXPECT_EQ(made[1], localPath);
    EXPECT_EQ(std::string(localPath).rfind(TemporaryPrefix, 0), 0u) << localPath;
    std::lock_guard<std::mutex> lock(readsMutex);
    // Without any recorded read the loop below would pass without having checked anything.
    ASSERT_FALSE(namesDuringReads.empty());
    for (std::size_t names : namesDuringReads)
        EXPECT_EQ(names, 0u) << "a copy kept its name during a transfer";
    EXPECT_EQ(CopiesIn(folder.Path()), 0u);
    ::unlink(localPath);
}

TEST_F(PpdLookupFiles, NamesFromTheServerStayInTheDeviceDirectory)
{
    struct Case
    {
        const char* name;
        std::string deviceName;
        Files files;
        // The contents the caller must receive; they show which of the files was chosen.
        std::string arrives;
    };
    // A bad device name still lets Front.ppd be found. In the mapping, the entry that climbs out
    // is passed over and the next one used, so "mapped" arrives. The two long names, of 4104 and
    // 4000 characters, must not lead to long paths.
    const Case cases[] = {
        {"a device name that climbs out", "../../outside", {{"Front.ppd", french}}, french},
        {"a mapping entry that climbs out is skipped",
         "Printer",
         {{"lang.French", "../outside.ppd=Printer.ppd\nPrinter_fr.ppd=Printer.ppd\n"},
          {"Printer_fr.ppd", "mapped"}},
         "mapped"},
        {"a device name beyond its bound", std::string(4104, 'P'), {{"Front.ppd", french}}, french},
        {"a description path beyond its bound",
         std::string(4000, 'P'),
         {{"Front.ppd", french}},
         french},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        printsim::Scenario scenario = DeviceWith(c.deviceName, "Front", c.files);
        // Gives a lookup that climbed out something to find: its contents differ from what each
        // case expects.
        scenario.AddFile("/not-scsi0/outside.ppd", "outside");
        LookupServer server(std::move(scenario));
        ASSERT_TRUE(server.IsConnected());
        const Outcome outcome = server.Fetch(0, "ps", "fr");
        EXPECT_EQ(outcome.result, 0);
        EXPECT_EQ(outcome.contents, c.arrives);
        // Right contents do not prove that no outside path was tried on the way, so the logged
        // requests are checked too, for dots and for length.
        for (const printsim::FileRequest& request : server.Log()) {
            EXPECT_EQ(request.path.find(".."), std::string::npos) << request.path;
            EXPECT_LT(request.path.size(), 2048u);
        }
    }
}

TEST_F(PpdLookupFiles, AMappingEntryCountsAsPresentWhereABridgeCannotCheck)
{
    struct Row
    {
        const char* name;
        bool isBridged;
        std::string arrives;
    };
    const Row rows[] = {
        {"bridged: the entry counts as present", true, "mapped"},
        {"direct, the server without the check: the entry is dropped", false, french},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LookupServer server(DeviceWith("Printer", "Printer",
                                       {{"lang.French", "Printer_fr.ppd=Printer.ppd\n"},
                                        {"Printer_fr.ppd", "mapped"},
                                        {"Printer.ppd", french}}));
        ASSERT_TRUE(server.IsConnected());
        // The server refuses the existence check in both rows, so only the way the call takes
        // differs. Directly the refusal drops the entry and Printer.ppd arrives; over the bridge
        // the check never reaches the server and the mapped file arrives.
        server.Sim().SetSwitch("FT_fileExists", NotAvailable);
        ConcordServerHandle* handle = server.Handle();
        // Set only after connecting, and cleared again before the checks, so that the server
        // object closes an ordinary handle.
        handle->bridge = row.isBridged ? 1 : 0;
        handle->bridgeLookup = row.isBridged ? 1 : 0;
        const Outcome outcome = server.Fetch(0, "ps", "fr");
        handle->bridge = 0;
        handle->bridgeLookup = 0;
        EXPECT_EQ(outcome.result, 0);
        EXPECT_EQ(outcome.contents, row.arrives);
        // One refused check on the direct way, none over the bridge.
        EXPECT_EQ(server.Sim().Server().CallCount("FT_fileExists"), row.isBridged ? 0 : 1);
    }
}

TEST_F(PpdLookupFiles, UnusableHandlesSendNothing)
{
    LookupServer server(DeviceWith("Printer", "Printer", {{"Printer.ppd", french}}));
    ASSERT_TRUE(server.IsConnected());
    char localPath[QUARNM_PPD_TEMPORARY_NAME_BYTES] = "";
    // A copy has the same contents but another address than the handle it was made from, and it is
    // refused as invalid.
    ConcordServerHandle stale = *server.Handle();
    EXPECT_EQ(QUARNM_getPPDEx(&stale, 0, "ps", "fr", localPath, nullptr), InvalidHandle);
    EXPECT_EQ(QUARNM_getPPD(&stale, 0, "fr", localPath, nullptr), InvalidHandle);
    cshx* extension = concord_get_cshx(server.Handle());
    ASSERT_NE(extension, nullptr);
    extension->state = 3333; // closed
    EXPECT_EQ(QUARNM_getPPDEx(server.Handle(), 0, "ps", "fr", localPath, nullptr),
              ConnectionFailed);
    EXPECT_EQ(QUARNM_getPPD(server.Handle(), 0, "fr", localPath, nullptr), ConnectionFailed);
    // Opened again before the server object ends, since the record belongs to its connection.
    extension->state = 0;
    // Neither the copied handle nor the closed record got as far as asking for the device names.
    EXPECT_EQ(server.Sim().Server().CallCount("DEV_getDeviceNameList"), 0);
    EXPECT_STREQ(localPath, "");
}

// The c10 calls run without the ticket: the search ends, then the call reports the cancel and
// the file made for the caller goes.
TEST_F(PpdLookupFiles, ACancelShowsOnceTheSearchHasEnded)
{
    LookupServer server(DeviceWith("Printer", "Printer", {{"Printer.ppd", french}}));
    ASSERT_TRUE(server.IsConnected());
    // Slows each read so that a cancel after 10 ms is due before the first read has been answered.
    server.Sim().SetLatency("FT_read", 30);
    NothingLeftBehind check;
    char localPath[QUARNM_PPD_TEMPORARY_NAME_BYTES] = "";
    ConcordNBTicket ticket{};
    // With a ticket, 0 only means that the call has started. The buffer must stay valid until the
    // ticket has ended, because the lookup writes the name into it.
    ASSERT_EQ(QUARNM_getPPDEx(server.Handle(), 0, "ps", "fr", localPath, &ticket), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    NB_cancel(&ticket);
    // Waits for the end of the call, so the transfers and the buffer are looked at only after the
    // lookup has finished with them.
    EXPECT_EQ(ResultOf(ticket), Canceled);
    EXPECT_EQ(server.Transfers().size(), 3u) << "the search went on to its end";
    EXPECT_STREQ(localPath, "");
}

} // namespace
