// The application's temporary folder: its path, the file names made in it and its removal.
#include "ApplicationProcessorTestAccess.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using quarn_ap_internal_framework::CApplicationProcessor;
using quarn_ap_internal_framework::CApplicationProcessorTestAccess;

// Checks the temporary folder on the real file system, inside a root made for each test. The base
// path is put straight into the processor; GetAppTmpPath then derives the ap_tmp folder below it,
// CreateTmpFileName makes that folder and returns a free file path in it, and CleanTmpPaths
// removes it again. The tests compare the status, the returned path and what is left on disk, with
// decoy files outside ap_tmp to show that nothing there was touched. Relative paths resolve inside
// the root, because it is also the working folder.
std::wstring Wide(const fs::path& path)
{
    return path.wstring();
}

fs::path Path(const std::wstring& text)
{
    return fs::path(text);
}

// Replaces any older content. The stream is a temporary, so the file is written and closed when
// the statement ends; the parent folder must already exist.
void WriteFile(const fs::path& path, const char* content)
{
    std::ofstream(path) << content;
}

// A fresh folder of its own for each test, which also becomes the working folder.
class TmpFolder : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "ap-tmp-test-XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, so the root can be taken from the pattern
        // only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        // Saved before the change, as TearDown has to return there.
        m_previousWorkingFolder = fs::current_path();
        fs::current_path(m_root);
    }
    void TearDown() override
    {
        // Leaves the test folder first, so that the process doesn't stay in a removed working
        // folder.
        fs::current_path(m_previousWorkingFolder);
        fs::remove_all(m_root);
    }

    void UseTmpPath(const std::wstring& path)
    {
        CApplicationProcessorTestAccess::SetTmpPath(m_processor, path);
    }
    // An existing absolute base; answers its ap_tmp folder.
    fs::path UseExistingBase()
    {
        // Only the base is created here. The returned ap_tmp doesn't exist yet, so a test can
        // leave its creation to the processor or put something else in its place.
        UseTmpPath(Wide(m_root / "base"));
        fs::create_directory(m_root / "base");
        return m_root / "base" / "ap_tmp";
    }

    fs::path m_root;
    fs::path m_previousWorkingFolder;
    CApplicationProcessor m_processor;
};

TEST_F(TmpFolder, NamesTheProcessorFolderBelowTheBase)
{
    struct Case
    {
        const char* name;
        std::wstring stored;     // empty: no temporary path set
        const char* makeFirst;   // folder made beforehand, relative to the test folder
        bool create;
        int32_t result;
        std::wstring path;       // "unset" when untouched
    };
    const std::wstring base = Wide(m_root / "x");
    // The path shows how far the call got: /ap_tmp is added once the base exists, even if the call
    // then fails because the base is relative. A missing base without create gives -3040, and one
    // whose parent is missing too gives -3039, since one level at most is made. Backslashes become
    // slashes, and "C:/tmp/x" has no leading slash, so it counts as relative here.
    const Case cases[] = {
        {"existing base", base, "x", false, 0, base + L"/ap_tmp"},
        {"existing processor folder", base, "x/ap_tmp", false, 0, base + L"/ap_tmp"},
        {"missing base without create", base, nullptr, false, -3040, base},
        {"missing base with create", base, nullptr, true, 0, base + L"/ap_tmp"},
        {"missing parent", Wide(m_root / "no" / "x"), nullptr, true, -3039, Wide(m_root / "no/x")},
        {"relative base", L"tmp", "tmp", false, -3040, L"tmp/ap_tmp"},
        {"relative missing base", L"tmp", nullptr, true, -3040, L"tmp"},
        {"backslashes, existing", L"C:\\tmp\\x", "C:/tmp/x", false, -3040, L"C:/tmp/x/ap_tmp"},
        {"backslashes, missing", L"C:\\tmp\\x", nullptr, false, -3040, L"C:/tmp/x"},
        {"not set", L"", nullptr, true, -3034, L"unset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case made; otherwise a "missing" case could find its folder.
        fs::remove_all("x");
        fs::remove_all("tmp");
        fs::remove_all("C:");
        if (c.makeFirst != nullptr)
            fs::create_directories(c.makeFirst);
        CApplicationProcessor processor;
        CApplicationProcessorTestAccess::SetTmpPath(processor, c.stored);
        CStdStr<wchar_t> path = L"unset";
        EXPECT_EQ(processor.GetAppTmpPath(path, c.create), c.result);
        EXPECT_EQ(path, c.path);
    }
    EXPECT_FALSE(fs::exists("tmp")) << "a relative base is never made";
}

TEST_F(TmpFolder, MakesAMissingBaseOwnerOnly)
{
    UseTmpPath(Wide(m_root / "made"));
    CStdStr<wchar_t> path;
    ASSERT_EQ(m_processor.GetAppTmpPath(path, /*create=*/true), 0);
    // The permissions must be exactly the owner's three bits, with nothing for group or others.
    EXPECT_EQ(fs::status(m_root / "made").permissions(), fs::perms::owner_all);
    EXPECT_FALSE(fs::exists(m_root / "made" / "ap_tmp")) << "only the base is made";
}

TEST_F(TmpFolder, GivesAFreshPathForAPortableName)
{
    const fs::path folder = UseExistingBase();
    CStdStr<wchar_t> path;
    // The base exists but ap_tmp doesn't, so this call has to make the folder as well.
    ASSERT_EQ(m_processor.CreateTmpFileName(L"12_0.jpg", path), 0);
    EXPECT_EQ(path, Wide(folder / "12_0.jpg"));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
    EXPECT_FALSE(fs::exists(Path(path))) << "the caller writes the file";

    // A file left under the same name must not reach the next user of the path, so the second call
    // has to free the name.
    WriteFile(folder / "12_0.jpg", "stale preview");
    ASSERT_EQ(m_processor.CreateTmpFileName(L"12_0.jpg", path), 0);
    EXPECT_FALSE(fs::exists(folder / "12_0.jpg")) << "the older file is deleted";
}

TEST_F(TmpFolder, RefusesNamesThatAreNotPortableOrLeaveTheFolder)
{
    const fs::path folder = UseExistingBase();
    fs::create_directory(folder);
    // Decoys where "../x" and similar names would lead. A successful call deletes an older file of
    // that name, so a wrongly accepted name would show as a missing decoy.
    WriteFile(m_root / "base" / "x", "outside the folder");
    WriteFile(m_root / "x", "further outside");
    // Besides names that leave the folder, the list has a space, a leading dot or hyphen, a
    // trailing dot, an empty part and a letter outside ASCII.
    for (const wchar_t* name : {L"a b.jpg", L".hidden", L"../x", L"a/../../x", L".", L"..", L"",
                                L"/etc/passwd", L"-x", L"x.", L"a//b", L"caf\u00e9.jpg"}) {
        SCOPED_TRACE(testing::PrintToString(name));
        CStdStr<wchar_t> path = L"unset";
        EXPECT_EQ(m_processor.CreateTmpFileName(name, path), -3039);
        EXPECT_EQ(path, L"unset");
    }
    EXPECT_TRUE(fs::exists(m_root / "base" / "x"));
    EXPECT_TRUE(fs::exists(m_root / "x"));
    EXPECT_TRUE(fs::exists(folder));
}

TEST_F(TmpFolder, RefusesAProcessorFolderThatIsNotOurOwnFolder)
{
    const fs::path folder = UseExistingBase();
    fs::create_directory(m_root / "elsewhere");
    // The link leads to a real folder, so a check that follows links would accept it; the link
    // itself has to be examined.
    fs::create_directory_symlink(m_root / "elsewhere", folder);
    CStdStr<wchar_t> path = L"unset";
    EXPECT_EQ(m_processor.CreateTmpFileName(L"12_0.jpg", path), -3039);
    EXPECT_EQ(path, L"unset");

    // Removes the link and not its target, which frees the name for the plain file of the second
    // half.
    fs::remove(folder);
    WriteFile(folder, "a file, not a folder");
    EXPECT_EQ(m_processor.CreateTmpFileName(L"12_0.jpg", path), -3039);
}

TEST_F(TmpFolder, RefusesToDeleteAFolderInTheWay)
{
    const fs::path folder = UseExistingBase();
    // A folder with content stands where the file would go. The call must fail rather than clear
    // it, so the file inside has to survive.
    fs::create_directories(folder / "12_0.jpg");
    WriteFile(folder / "12_0.jpg" / "inside", "kept");
    CStdStr<wchar_t> path = L"unset";
    EXPECT_EQ(m_processor.CreateTmpFileName(L"12_0.jpg", path), -3039);
    EXPECT_TRUE(fs::exists(folder / "12_0.jpg" / "inside"));
}

TEST_F(TmpFolder, FailsAsTheFolderDoesWithoutAPath)
{
    CStdStr<wchar_t> path = L"unset";
    // The status is the one GetAppTmpPath gives for the same base, -3034 for none and -3040 for a
    // relative one, and the caller's path stays untouched.
    EXPECT_EQ(m_processor.CreateTmpFileName(L"12_0.jpg", path), -3034);
    UseTmpPath(L"relative");
    EXPECT_EQ(m_processor.CreateTmpFileName(L"12_0.jpg", path), -3040);
    EXPECT_EQ(path, L"unset");
}

TEST_F(TmpFolder, CleaningRemovesTheFolderWithoutFollowingLinks)
{
    const fs::path folder = UseExistingBase();
    CStdStr<wchar_t> path;
    fs::create_directories(folder / "server");
    // A slash in the name is allowed when each part is portable; here the subfolder already
    // exists.
    ASSERT_EQ(m_processor.CreateTmpFileName(L"server/12_0.jpg", path), 0);
    WriteFile(Path(path), "preview");
    fs::create_directory(m_root / "outside");
    WriteFile(m_root / "outside" / "keep", "not ours");
    // Cleaning must delete this link as an entry of its own. If it went through the link, the file
    // in "outside" would be lost.
    fs::create_directory_symlink(m_root / "outside", folder / "link");

    m_processor.CleanTmpPaths();
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(fs::exists(m_root / "base"));
    EXPECT_TRUE(fs::exists(m_root / "outside" / "keep"));
}

TEST_F(TmpFolder, CleaningWithoutABaseDoesNothing)
{
    // Three states with nothing to remove: no path set, a base that doesn't exist and, last, a
    // base without ap_tmp. Cleaning must neither create the base nor delete it.
    m_processor.CleanTmpPaths();
    UseTmpPath(Wide(m_root / "never-made"));
    m_processor.CleanTmpPaths();
    EXPECT_FALSE(fs::exists(m_root / "never-made"));
    UseExistingBase();
    m_processor.CleanTmpPaths();
    EXPECT_TRUE(fs::exists(m_root / "base"));
}

} // namespace
