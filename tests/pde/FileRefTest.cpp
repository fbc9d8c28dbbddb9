/*
 * Checks that a FileRef stands for a file and not for a path, and that whole files are written and
 * read back correctly. The tests share a fixture that gives each a temporary folder.
 */
#include "FileRef.h"

#include "MacStatus.h"
#include "TempFolder.h"
#include "WholeFile.h"

#include <gtest/gtest.h>

#include <fstream>

class FileRefTest : public testing::Test
{
protected:
    TempFolder m_temp;
    // Initialised from m_temp, so it must stay declared after it.
    const std::filesystem::path& m_folder = m_temp.Path();
};

TEST_F(FileRefTest, EqualWhenTheyNameTheSameFile)
{
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is used.
    std::ofstream(m_folder / "a.ppd") << "x";
    std::filesystem::create_symlink(m_folder / "a.ppd", m_folder / "link.ppd");
    const auto direct = FileRef::FromPath(m_folder / "a.ppd");
    const auto viaLink = FileRef::FromPath(m_folder / "link.ppd");
    const auto viaDots = FileRef::FromPath(m_folder / "." / "a.ppd");
    ASSERT_TRUE(direct && viaLink && viaDots);
    EXPECT_EQ(*direct, *viaLink);
    EXPECT_EQ(*direct, *viaDots);
    EXPECT_EQ(direct->Name(), "a.ppd");
    EXPECT_EQ(*direct->Parent(), *FileRef::FromPath(m_folder));
    EXPECT_FALSE(FileRef::FromPath(m_folder / "missing.ppd"));
}

TEST_F(FileRefTest, AReplacedFileNoLongerExists)
{
    std::ofstream(m_folder / "a.ppd") << "x";
    const auto reference = FileRef::FromPath(m_folder / "a.ppd");
    ASSERT_TRUE(reference);
    EXPECT_TRUE(reference->Exists());
    // The second file is made while the first still exists, so the two are distinct files. The
    // rename then puts it under the old name, and the reference must not take it for the first.
    std::ofstream(m_folder / "b.ppd") << "y";
    std::filesystem::rename(m_folder / "b.ppd", m_folder / "a.ppd");
    EXPECT_FALSE(reference->Exists());
}

TEST_F(FileRefTest, WholeFileWriteReplacesAndReadReturnsTheBytes)
{
    const std::filesystem::path path = m_folder / "settings.plist";
    ASSERT_EQ(WriteWholeFile(path, "first", 5), MacStatus::NoErr);
    ASSERT_EQ(WriteWholeFile(path, "second", 6), MacStatus::NoErr);
    std::vector<uint8_t> bytes;
    ASSERT_EQ(ReadWholeFile(path, bytes), MacStatus::NoErr);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "second");
    // One entry in the folder shows that writing twice left no helper file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder),
                            std::filesystem::directory_iterator()),
              1);
    EXPECT_EQ(ReadWholeFile(m_folder / "none", bytes), MacStatus::FileNotFoundErr);
    EXPECT_EQ(WriteWholeFile(m_folder / "no" / "folder", "x", 1), MacStatus::FileNotFoundErr);
}
