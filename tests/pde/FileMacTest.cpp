#include "FileMac.h"

#include "MacStatus.h"
#include "PPDFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

TEST(FileMac, KeepsItsNameAndCopiesItCut)
{
    TempFolder temp;
    const auto folder = FileRef::FromPath(temp.Path());
    ASSERT_TRUE(folder);
    const FileMac file(folder->Volume(), folder->NodeId(), "printer.ppd", *folder);
    EXPECT_TRUE(file.valid());
    char name[256];
    EXPECT_STREQ(file.getFileName(name, sizeof name), "printer.ppd");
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
    testing::internal::CaptureStdout();
    std::unique_ptr<PPDFile> file = PPDFile::FromURL(temp.Path() / "missing.ppd");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "reCheck as to what is failing here in convertURLtoFSRef()\n");
    EXPECT_FALSE(file->valid());
    EXPECT_FALSE(file->exists());
    EXPECT_EQ(file->openDataFork(ForkReadPermission), MacStatus::FileNotFoundErr);
}
