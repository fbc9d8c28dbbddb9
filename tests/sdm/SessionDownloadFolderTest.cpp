// What a session's download folder takes away when it is removed: the files the session named
// and then the folder, and nothing else: not what another hand put into the folder, and nothing
// at all once its path no longer leads to the folder made (moved away and replaced, a link in
// its place, or a path that a fault handed it). Every folder here is the test's own.
#include "SessionDownloadFolder.h"
#include "FileContents.h"
#include "SDMTestAccess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;
using Access = CSDMToAPTestAccess;

// A folder of the test's own below the temporary folder, removed with its contents at the end.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "sdm-folder-test.XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code error;
        if (!m_path.empty())
            fs::remove_all(m_path, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

void Write(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Every entry below `folder`, links not followed: a file's text, "<folder>", or "-> target".
std::map<std::string, std::string> Contents(const fs::path& folder)
{
    std::map<std::string, std::string> contents;
    std::error_code error;
    for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = fs::relative(entry->path(), folder).string();
        if (entry->is_symlink())
            contents[name] = "-> " + fs::read_symlink(entry->path()).string();
        else if (entry->is_directory())
            contents[name] = "<folder>";
        else
            contents[name] = FileContents(entry->path());
    }
    return contents;
}

TEST(SessionDownloadFolder, RemovesItsFilesAndThenItself)
{
    const ScratchFolder base;
    Write(base.Path() / "beside.txt", "the host's");
    SessionDownloadFolder folder;
    const std::string path = folder.MakeIn(base.Path().string());
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(fs::path(path).parent_path(), base.Path());
    EXPECT_EQ(folder.MakeIn(base.Path().string()), path) << "one folder per session";
    Write(folder.FilePath("SDMTmp0.ppd"), "*PPD-Adobe");
    Write(folder.FilePath("SDMTmp1.pdd"), "pdd");
    folder.FilePath("SDMTmp2.ppd"); // named, but its download never arrived
    Write(base.Path() / "target.ppd", "the host's");
    fs::create_symlink(base.Path() / "target.ppd", folder.FilePath("SDMTmp3.ppd"));

    EXPECT_TRUE(folder.Remove());
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(folder.Path().empty());
    EXPECT_EQ(Contents(base.Path()),
              (std::map<std::string, std::string>{{"beside.txt", "the host's"},
                                                  {"target.ppd", "the host's"}}))
        << "a link of the session's goes, not what it points to";
    EXPECT_TRUE(folder.Remove()) << "nothing is left to remove";
}

TEST(SessionDownloadFolder, NamesOnlyFilesOfItsOwnLevel)
{
    const ScratchFolder base;
    SessionDownloadFolder folder;
    EXPECT_EQ(folder.FilePath("SDMTmp0.ppd"), "") << "no folder yet";
    ASSERT_FALSE(folder.MakeIn(base.Path().string()).empty());
    for (const char* name : {"", ".", "..", "../SDMTmp0.ppd", "inner/SDMTmp0.ppd", "/etc/passwd"})
        EXPECT_EQ(folder.FilePath(name), "") << name;
    EXPECT_TRUE(folder.Remove());
}

// What another hand put into the folder stays, and with it the folder.
TEST(SessionDownloadFolder, KeepsWhatItDidNotMake)
{
    struct Case
    {
        const char* name;
        void (*plant)(const fs::path& folder);
        std::map<std::string, std::string> left;
    };
    const Case cases[] = {
        {"a file of another name",
         [](const fs::path& folder) { Write(folder / "notes.txt", "kept"); },
         {{"notes.txt", "kept"}}},
        {"a folder in the place of a session's file",
         [](const fs::path& folder) {
             fs::create_directory(folder / "SDMTmp1.ppd");
             Write(folder / "SDMTmp1.ppd" / "inner", "kept");
         },
         {{"SDMTmp1.ppd", "<folder>"}, {"SDMTmp1.ppd/inner", "kept"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScratchFolder base;
        SessionDownloadFolder folder;
        const fs::path path = folder.MakeIn(base.Path().string());
        ASSERT_FALSE(path.empty());
        Write(folder.FilePath("SDMTmp0.ppd"), "*PPD-Adobe");
        folder.FilePath("SDMTmp1.ppd");
        c.plant(path);

        EXPECT_FALSE(folder.Remove());
        EXPECT_EQ(Contents(path), c.left) << "the session's file went, nothing else did";
    }
}

// Once the path no longer leads to the folder made, nothing is removed, not even the files that
// bear the session's names.
TEST(SessionDownloadFolder, TouchesNothingOnceItsPathLeadsElsewhere)
{
    struct Case
    {
        const char* name;
        // Puts something in the folder's place or hands the folder another path; the path whose
        // tree must stay as it was.
        fs::path (*fault)(SessionDownloadFolder& folder, const fs::path& made,
                          const fs::path& victim);
    };
    const Case cases[] = {
        {"the folder moved away and another made at its path",
         [](SessionDownloadFolder&, const fs::path& made, const fs::path& victim) {
             fs::rename(made, victim.parent_path() / "moved");
             fs::rename(victim, made);
             return made;
         }},
        {"a link to another folder in its place",
         [](SessionDownloadFolder&, const fs::path& made, const fs::path& victim) {
             fs::rename(made, victim.parent_path() / "moved");
             fs::create_directory_symlink(victim, made);
             return victim;
         }},
        {"another folder's path handed to it",
         [](SessionDownloadFolder& folder, const fs::path&, const fs::path& victim) {
             Access::PlantDownloadFolderPath(folder, victim.string());
             return victim;
         }},
        {"another folder of the same form of name handed to it",
         [](SessionDownloadFolder& folder, const fs::path&, const fs::path& victim) {
             const fs::path named = victim.parent_path() / "SDMDownloads.AbCdEf";
             fs::rename(victim, named);
             Access::PlantDownloadFolderPath(folder, named.string());
             return named;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScratchFolder base;
        SessionDownloadFolder folder;
        const fs::path made = folder.MakeIn(base.Path().string());
        ASSERT_FALSE(made.empty());
        Write(folder.FilePath("SDMTmp0.ppd"), "the session's");
        const fs::path victim = base.Path() / "victim";
        fs::create_directories(victim / "inner");
        Write(victim / "SDMTmp0.ppd", "another's");
        Write(victim / "inner" / "file", "another's");
        const std::map<std::string, std::string> before = Contents(victim);

        const fs::path kept = c.fault(folder, made, victim);
        EXPECT_FALSE(folder.Remove());
        EXPECT_EQ(Contents(kept), before);
    }
}

} // namespace
