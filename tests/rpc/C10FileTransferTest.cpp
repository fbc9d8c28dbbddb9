// c10's file transfer against the simulated print server: whole files both ways in pieces, the
// existence check and its -100, the caller's bound on FT_read, the server root that confines
// every server path, and the local file that FT_getFile writes.
#include "../pde/TempFolder.h"
#include "C10Connection.h"
#include "FileContents.h"
#include "printsim/PrintSim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Bigger than the pieces a file travels in (4 MiB), and not a multiple of them.
std::string Bytes(std::size_t size)
{
    std::string bytes(size, '\0');
    // Byte i is the low eight bits of i * 7919 / 8: 0 for i = 0, and 221 for i = 1 (989 less 768).
    // The same size always gives the same bytes, and they include zeros, so handling the content
    // as text would show.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7919) >> 3);
    return bytes;
}

class C10FileTransfer : public testing::Test
{
protected:
    // Static because the initialiser list calls it before any member exists.
    static printsim::Scenario Files()
    {
        printsim::Scenario scenario;
        scenario.AddFile("/spool/small.txt", "small file\n")
            .AddFile("/spool/empty", "")
            .AddFile("/inside/target.txt", "inside target")
            .AddDevice("Printer", "Printer")
            .WithFile("Printer.ppd", "*PPD-Adobe: \"4.3\"\n");
        return scenario;
    }

    // The session needs the connection, and the connection needs the server's port, so this works
    // only in the order in which the members are declared.
    C10FileTransfer() : sim(Files()), connection(sim.Port()), session(connection.FileTransfer())
    {
        // The stream is a temporary and closes at the end of the statement, so the file is
        // completely written before a test body starts.
        std::ofstream(outside.Path() / "secret.txt") << "outside the root";
    }

    // Gives the place on the host where the server keeps a path, so tests can check or prepare
    // files without the protocol. It uses EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    fs::path ServerFile(const std::string& serverPath) const
    {
        fs::path host;
        EXPECT_EQ(sim.Files().Resolve(serverPath, host), 0);
        return host;
    }

    // Declared first and so destroyed last: the connection is taken down while its server still
    // exists.
    printsim::PrintSim sim;
    C10Connection connection;
    ConcordSessionHandle* session;
    TempFolder local;
    TempFolder outside;
};

TEST_F(C10FileTransfer, FilesTravelWholeBothWays)
{
    ASSERT_NE(session, nullptr);
    const std::size_t pieceBytes = 4 * 1024 * 1024;
    // The edges of the division into pieces: nothing, a single byte, exactly one piece, and two
    // full pieces with a remainder of 123, which is 8388731 bytes.
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, pieceBytes, 2 * pieceBytes + 123}) {
        SCOPED_TRACE(size);
        const std::string bytes = Bytes(size);
        const fs::path source = local.Write("source.bin", bytes);
        const std::string serverPath = "/concord_user/" + std::to_string(size) + ".bin";
        ASSERT_EQ(FT_putFile(session, source.c_str(), serverPath.c_str(), nullptr), 0);
        EXPECT_EQ(FileContents(ServerFile(serverPath)), bytes);
        const fs::path copy = local.Path() / "copy.bin";
        ASSERT_EQ(FT_getFile(session, serverPath.c_str(), copy.c_str(), nullptr), 0);
        EXPECT_EQ(FileContents(copy), bytes);
    }
}

TEST_F(C10FileTransfer, PiecesShorterThanAskedStillMakeTheWholeFile)
{
    const std::string bytes = Bytes(10 * 1000 * 1000);
    sim.Files().Put("/spool/large.bin", bytes);
    const printsim::FileStore& files = sim.Files();
    // Replaces the server's FT_read with one that gives at most 3000007 bytes a call. With
    // requests of 4 MiB, the client has to go on from the bytes it received: offsets 0, 3000007,
    // 6000014 and 9000021, the last piece holding 999979. Advancing by the amount asked would
    // leave gaps.
    sim.Server().Handle("FT_read", [&files](loopback::ServerCall& call) {
        int32_t* capacity = nullptr;
        int64_t offset = 0;
        char* path = nullptr;
        int32_t sessionId = 0;
        call.Read("%08n%l%O%08s%n", &capacity, &offset, nullptr, nullptr, &path, &sessionId);
        std::vector<uint8_t> piece;
        files.Read(path, offset, std::min<std::size_t>(*capacity, 3 * 1000 * 1000 + 7), piece);
        call.Reply("%n%O%0n@i", 0, nullptr, piece.data(), 1, static_cast<int32_t>(piece.size()));
        return 0;
    });
    const fs::path copy = local.Path() / "copy.bin";
    ASSERT_EQ(FT_getFile(session, "/spool/large.bin", copy.c_str(), nullptr), 0);
    // Compared inside EXPECT_TRUE so that a failure does not print ten million bytes.
    EXPECT_TRUE(FileContents(copy) == bytes);
}

TEST_F(C10FileTransfer, AFileThatCannotBeFetchedLeavesTheLocalFileAsItWas)
{
    const fs::path kept = local.Write("kept.txt", "kept");
    // The results tell the sides apart: -5 for a file missing on the server, -25 for a local path
    // that cannot be opened, whether as target or as source, and -1 for a null server path.
    EXPECT_EQ(FT_getFile(session, "/spool/missing.txt", kept.c_str(), nullptr), -5);
    EXPECT_EQ(FileContents(kept), "kept");
    const fs::path nowhere = local.Path() / "no-folder" / "file";
    EXPECT_EQ(FT_getFile(session, "/spool/small.txt", nowhere.c_str(), nullptr), -25);
    EXPECT_EQ(FT_putFile(session, nowhere.c_str(), "/spool/new.txt", nullptr), -25);
    EXPECT_EQ(FT_getFile(session, nullptr, kept.c_str(), nullptr), -1);
}

std::vector<std::string> FolderEntries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives its entries in no particular order, so they are sorted to make
    // the list comparable.
    std::sort(names.begin(), names.end());
    return names;
}

// The server answers the first piece short and then fails: nothing of the piece may reach the
// local path, and no partial copy may stay beside it.
TEST_F(C10FileTransfer, ATransferBrokenAfterItsFirstPieceLeavesTheLocalPathAsItWas)
{
    constexpr ConcordResult ServerFailure = -11;
    sim.Server().Handle("FT_read", [](loopback::ServerCall& call) {
        int32_t* capacity = nullptr;
        int64_t offset = 0;
        char* path = nullptr;
        int32_t sessionId = 0;
        call.Read("%08n%l%O%08s%n", &capacity, &offset, nullptr, nullptr, &path, &sessionId);
        // The first read, at offset 0, gets the seven bytes of "partial". The read that follows
        // has another offset and fails, so the transfer breaks with data already received.
        if (offset != 0)
            return ServerFailure;
        const std::string piece = "partial";
        call.Reply("%n%O%0n@i", 0, nullptr, piece.data(), 1, static_cast<int32_t>(piece.size()));
        return 0;
    });
    struct Case
    {
        const char* name;
        bool isPresent;
    };
    const Case cases[] = {{"an existing file", true}, {"no file yet", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that the listing below holds nothing but what this
        // download left there.
        TempFolder folder;
        const fs::path target = folder.Path() / "target.ppd";
        if (c.isPresent)
            folder.Write("target.ppd", "kept");
        EXPECT_EQ(FT_getFile(session, "/spool/small.txt", target.c_str(), nullptr), ServerFailure);
        EXPECT_EQ(fs::exists(target), c.isPresent);
        // An absent file reads as empty text here; the existence check above is what tells it from
        // an empty one.
        EXPECT_EQ(FileContents(target), c.isPresent ? "kept" : "");
        EXPECT_EQ(FolderEntries(folder.Path()), c.isPresent ? std::vector<std::string>{"target.ppd"}
                                                            : std::vector<std::string>{});
    }
}

// An existing file is replaced whole by a new owner-only file, and nothing else stays.
TEST_F(C10FileTransfer, AnExistingLocalFileIsReplacedByTheWholeDownload)
{
    // The old content is longer than the 11 bytes that arrive, so writing over it in place without
    // cutting it would leave its tail behind.
    const fs::path target = local.Write("target.txt", "an older and longer content");
    ::chmod(target.c_str(), 0644);
    ASSERT_EQ(FT_getFile(session, "/spool/small.txt", target.c_str(), nullptr), 0);
    EXPECT_EQ(FileContents(target), "small file\n");
    struct stat status
    {
    };
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    // The mask drops the file type bits. The file had 0644 before, so 0600 shows that the old
    // permissions were not carried over.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(FolderEntries(local.Path()), std::vector<std::string>{"target.txt"});
}

TEST_F(C10FileTransfer, TheLocalFileIsNewAndOwnerOnlyNeverALinksTarget)
{
    const fs::path fresh = local.Path() / "fresh.txt";
    ASSERT_EQ(FT_getFile(session, "/spool/small.txt", fresh.c_str(), nullptr), 0);
    struct stat status
    {
    };
    ASSERT_EQ(::stat(fresh.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    const fs::path target = outside.Path() / "secret.txt";
    const fs::path link = local.Path() / "link.txt";
    fs::create_symlink(target, link);
    // A symbolic link at the local path is refused with -25 instead of being followed; otherwise
    // the download would overwrite the file it points to in the other folder.
    EXPECT_EQ(FT_getFile(session, "/spool/small.txt", link.c_str(), nullptr), -25);
    EXPECT_EQ(FileContents(target), "outside the root");
}

TEST_F(C10FileTransfer, ExistenceAndAServerWithoutTheCheck)
{
    struct Case
    {
        const char* path;
        ConcordResult result;
        uint8_t exists;
    };
    // The second path is the file the scenario gave its device. A missing file is a successful
    // call with the answer 0, whereas a path that climbs above the root is an error and leaves the
    // output at its 9.
    const Case cases[] = {{"/spool/small.txt", 0, 1},
                          {"/not-scsi0/dev0/Printer.ppd", 0, 1},
                          {"/spool/missing.txt", 0, 0},
                          {"/spool/../../etc/passwd", -51, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // 9 is neither of the two answers, so a value the call did not write can be recognised.
        uint8_t exists = 9;
        EXPECT_EQ(FT_fileExists(session, c.path, &exists, nullptr), c.result);
        EXPECT_EQ(exists, c.exists);
    }
    // From here the server answers the check with -100. The caller gets that result, and exists
    // must not claim that the file is there.
    sim.SetSwitch("FT_fileExists", -100);
    uint8_t exists = 0;
    EXPECT_EQ(FT_fileExists(session, "/spool/small.txt", &exists, nullptr), -100);
    EXPECT_EQ(exists, 0);
}

TEST_F(C10FileTransfer, EveryServerPathStaysBelowTheRoot)
{
    // Each link is made at the host place of a server path: one to a file outside, one to a folder
    // outside, one to an outside file that does not exist yet, and one to a file inside. The first
    // argument is the target and the second the link.
    fs::create_symlink(outside.Path() / "secret.txt", ServerFile("/spool/out-link"));
    fs::create_symlink(outside.Path(), ServerFile("/out-folder"));
    fs::create_symlink(outside.Path() / "planted.txt", ServerFile("/spool/dangling"));
    fs::create_symlink(ServerFile("/inside/target.txt"), ServerFile("/spool/in-link"));
    const fs::path source = local.Write("planted.txt", "planted");
    const fs::path copy = local.Path() / "copy.txt";
    // Kept in a variable because the table below stores only a pointer to its characters.
    const std::string absolute = (outside.Path() / "secret.txt").string();

    struct Case
    {
        const char* path;
        ConcordResult get; // FT_getFile
        ConcordResult put; // FT_putFile
    };
    const Case cases[] = {
        {"../secret.txt", -51, -51},
        {"/spool/../../secret.txt", -51, -51},
        {"/spool/./../../secret.txt", -51, -51},
        {"/spool/out-link", -51, -51},
        {"/out-folder/secret.txt", -51, -51},
        {"/spool/dangling", -51, -51},
        {"/", -51, -51},
        {absolute.c_str(), -5, 0}, // an absolute path lies below the root as well
        {"/spool/in-link", 0, 0},  // a link that stays inside
    };
    // The get comes before the put on purpose. The absolute path names nothing below the root at
    // first, so the get gives -5, and then the put creates it there. For the inner link, the get
    // still reads the target and the put then overwrites it with "planted".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FT_getFile(session, c.path, copy.c_str(), nullptr), c.get);
        EXPECT_EQ(FT_putFile(session, source.c_str(), c.path, nullptr), c.put);
    }
    EXPECT_EQ(FileContents(outside.Path() / "secret.txt"), "outside the root");
    // The put through the dangling link would have created this file, so its absence shows that
    // the refusal came before anything was written.
    EXPECT_FALSE(fs::exists(outside.Path() / "planted.txt"));
    EXPECT_EQ(FileContents(ServerFile("/inside/target.txt")), "planted") << "written through the link";
}

TEST_F(C10FileTransfer, AReadReplyBeyondTheCallersBufferIsRefused)
{
    // The test sets the size before each call and the handler reads it while serving that call,
    // possibly on another thread, hence the atomic.
    std::atomic<int32_t> bytesSent{0};
    sim.Server().Handle("FT_read", [&bytesSent](loopback::ServerCall& call) {
        const int32_t count = bytesSent;
        const std::string bytes(static_cast<std::size_t>(count), 'x');
        call.Reply("%n%O%0n@i", 0, nullptr, bytes.data(), 1, count);
        return 0;
    });
    struct Case
    {
        int32_t sent;
        ConcordResult result;
        int32_t count;
        const char* buffer;
    };
    // The capacity is 8: seven bytes fit, eight fill it exactly, and nine are refused with -10,
    // leaving both the buffer and the count as they were.
    const Case cases[] = {{7, 0, 7, "xxxxxxx"}, {8, 0, 8, "xxxxxxxx"}, {9, -10, 8, "kept"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        bytesSent = c.sent;
        // One byte more than the capacity, zeroed by the initialiser, so the text is still
        // terminated after eight bytes have been written.
        char buffer[9] = "kept";
        int32_t count = 8;
        EXPECT_EQ(FT_read(session, "/spool/small.txt", reinterpret_cast<uint8_t*>(buffer), 0,
                          &count, nullptr),
                  c.result);
        EXPECT_EQ(count, c.count);
        EXPECT_STREQ(buffer, c.buffer);
    }
}

TEST_F(C10FileTransfer, ReadsFromAnOffsetUpToTheCapacity)
{
    struct Case
    {
        int64_t offset;
        int32_t capacity;
        std::string bytes;
    };
    // The file has 11 bytes. Offset 0 is bounded by the capacity of 5, offset 6 by the end of the
    // file, and reading at the end (11) or beyond it (50) succeeds with a count of 0.
    const Case cases[] = {{0, 5, "small"}, {6, 64, "file\n"}, {11, 64, ""}, {50, 64, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        std::string buffer(64, '\0');
        // Goes in as the capacity and comes back as the number of bytes delivered, so it has to be
        // set again for every call.
        int32_t count = c.capacity;
        ASSERT_EQ(FT_read(session, "/spool/small.txt", reinterpret_cast<uint8_t*>(buffer.data()),
                          c.offset, &count, nullptr),
                  0);
        EXPECT_EQ(buffer.substr(0, static_cast<std::size_t>(count)), c.bytes);
    }
}

} // namespace
