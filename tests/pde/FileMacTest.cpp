/*
 * Exercises files on a real temporary folder: names, reading and writing the data fork, creating a
 * file, and opening paths that are missing or not regular files. A file is built from a FileRef or
 * from its folder and name, and must be opened before its fork can be read. Results come back as
 * MacStatus codes.
 */
#include "FileMac.h"

#include "MacStatus.h"
#include "PPDFile.h"
#include "TempFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

TEST(FileMac, KeepsItsNameAndCopiesItCut)
{
    TempFolder temp;
    const auto folder = FileRef::FromPath(temp.Path());
    ASSERT_TRUE(folder);
    const FileMac file(folder->Volume(), folder->NodeId(), "printer.ppd", *folder);
    EXPECT_TRUE(file.valid());
    char name[256];
    EXPECT_STREQ(file.getFileName(name, sizeof name), "printer.ppd");
    // Five bytes hold four characters and the terminating null, so the name is cut to prin.
    char shortName[5];
    EXPECT_STREQ(file.getFileName(shortName, sizeof shortName), "prin");
    EXPECT_FALSE(FileMac(0, 0, "", *folder).valid());
    EXPECT_FALSE(FileMac().valid());
}

TEST(FileMac, ReadsAndWritesItsDataFork)
{
    TempFolder temp;
    const auto reference = FileRef::FromPath(temp.Write("a.ppd", "0123456789"));
    ASSERT_TRUE(reference);
    FileMac file(*reference);
    EXPECT_TRUE(file.exists());
    EXPECT_EQ(file.getDataForkRefNum(), -1);

    char buffer[16] = {};
    // The length goes in as the bytes wanted and comes out as the bytes moved, so it is set again
    // before each transfer.
    std::size_t length = 4;
    EXPECT_EQ(file.dataForkRead(buffer, length), MacStatus::FileNotOpenErr);
    EXPECT_EQ(file.closeDataFork(), MacStatus::FileNotOpenErr);

    ASSERT_EQ(file.openDataFork(ForkReadWritePermission), MacStatus::NoErr);
    EXPECT_TRUE(file.dataForkOpen());
    length = 4;
    EXPECT_EQ(file.dataForkRead(buffer, length), MacStatus::NoErr);
    EXPECT_EQ(std::string(buffer, length), "0123");
    length = 2;
    EXPECT_EQ(file.dataForkWrite("ab", length), MacStatus::NoErr);
    // Reads and writes share one position: 4 bytes read and 2 written leave it at 6. Asking for 16
    // then yields the last 4, 6789, together with the end-of-file status. The write replaced bytes
    // in place, so the size is still 10.
    length = sizeof buffer;
    EXPECT_EQ(file.dataForkRead(buffer, length), MacStatus::EndOfFileErr);
    EXPECT_EQ(std::string(buffer, length), "6789");
    EXPECT_EQ(file.dataForkSize(), 10);
    EXPECT_EQ(file.closeDataFork(), MacStatus::NoErr);
}

TEST(FileMac, CreatesAFileOfItsNameInItsFolder)
{
    TempFolder temp;
    const auto folder = FileRef::FromPath(temp.Path());
    ASSERT_TRUE(folder);
    FileMac file(folder->Volume(), folder->NodeId(), "new.ppd", *folder);
    EXPECT_EQ(file.createDataFork(), MacStatus::NoErr);
    EXPECT_TRUE(std::filesystem::exists(temp.Path() / "new.ppd"));
    EXPECT_EQ(file.createDataFork(), MacStatus::DuplicateFileErr);
    EXPECT_EQ(file.OpenResourceFork(ForkReadPermission), MacStatus::ResourceFileNotFoundErr);
    EXPECT_FALSE(file.ResourceForkOpen());
    EXPECT_FALSE(file.Use());
}

TEST(PPDFile, AMissingFileCannotBeOpened)
{
    TempFolder temp;
    // Capturing starts before FromURL because the message is printed there. For a missing path
    // FromURL still returns an object, one that is not valid, so the calls below can go through
    // it.
    testing::internal::CaptureStdout();
    std::unique_ptr<PPDFile> file = PPDFile::FromURL(temp.Path() / "missing.ppd");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "reCheck as to what is failing here in convertURLtoFSRef()\n");
    EXPECT_FALSE(file->valid());
    EXPECT_FALSE(file->exists());
    EXPECT_EQ(file->openDataFork(ForkReadPermission), MacStatus::FileNotFoundErr);
}

// A description file named by the printer may be anything: only a regular file is opened, and
// opening never waits. Each open runs on a thread of its own; one still in open() after a
// generous bound is released by opening the FIFO's other end here, so the test ends either way.
TEST(FileMac, OpensOnlyARegularFileAndAFIFOWithoutWriterDoesNotHoldIt)
{
    using namespace std::chrono_literals;
    TempFolder temp;
    const std::filesystem::path fifo = temp.Path() / "fifo.ppd";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path folder = temp.Path() / "folder.ppd";
    std::filesystem::create_directory(folder);
    const std::filesystem::path link = temp.Path() / "link.ppd";
    std::filesystem::create_symlink(temp.Write("printer.ppd", "*PPD-Adobe: \"4.3\"\n"), link);
    struct Case
    {
        std::filesystem::path path;
        ForkPermission permission;
        int16_t status;
    };
    const Case cases[] = {
        {fifo, ForkReadPermission, MacStatus::FileNotFoundErr},
        {fifo, ForkReadWritePermission, MacStatus::FileNotFoundErr},
        {folder, ForkReadPermission, MacStatus::FileNotFoundErr},
        {"/dev/null", ForkReadPermission, MacStatus::FileNotFoundErr},
        {link, ForkReadPermission, MacStatus::NoErr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string() + " " + std::to_string(c.permission));
        // A reference can be made to a FIFO, a folder or a device, so the refusal is left to
        // openDataFork.
        const auto reference = FileRef::FromPath(c.path);
        ASSERT_TRUE(reference);
        PPDFile file(*reference);
        std::promise<int16_t> opened;
        std::future<int16_t> status = opened.get_future();
        std::thread opener([&] { opened.set_value(file.openDataFork(c.permission)); });
        // Taken before the loop below releases the thread, so an open that had to be freed still
        // fails the test.
        const bool returned = status.wait_for(30s) == std::future_status::ready;
        // Opening the write end lets a blocked reader go on. O_NONBLOCK keeps this open from
        // blocking in turn: without a reader it fails with -1, which close merely rejects. The
        // loop repeats until the status arrives.
        while (status.wait_for(100ms) != std::future_status::ready)
            close(open(c.path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
        // The thread uses locals of this pass by reference, so it must end before they do and
        // before the file is queried below.
        opener.join();
        EXPECT_TRUE(returned) << "the open waited for a writer";
        EXPECT_EQ(status.get(), c.status);
        EXPECT_EQ(file.dataForkOpen(), c.status == MacStatus::NoErr);
    }
}
