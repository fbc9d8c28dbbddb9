/*
 * Checks how JPResourceManager deals out ids, lays out session and job folders, lists and deletes
 * what is in them, and how the static UIResourceManager functions find bitmap files and choose
 * fonts. The tests work on real files: a manager gets the path of a FolderInEnvironment, makes its
 * session folder below it, and job folders below that by UI session number and job id. Expected
 * paths are therefore built from data.Path() or from what the manager returns. The font settings
 * belong to the process rather than to a manager, so they carry over from one call to the next.
 */
#include "FolderInEnvironment.h"

#include "JPResourceManager.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& path)
{
    // The stream is a temporary, so the file is closed at the end of the statement and is there
    // for the next listing. The parent folder must exist already, because a stream creates no
    // folders.
    std::ofstream(path) << "x";
}

class Resources : public testing::Test
{
protected:
    FolderInEnvironment data{"DECK_TEST_DATA"};
};

} // namespace

TEST(ResourceIds, CountEachSourceOnItsOwnAndRestartOnReset)
{
    // Declared before the manager, so it is destroyed after it.
    FolderInEnvironment data("DECK_TEST_DATA");
    JPResourceManager resources(L"KRD_default", data.Path());
    EXPECT_EQ(resources.GetNewId(), 10000);
    EXPECT_EQ(resources.GetNewId(), 10001);
    resources.SetIdSource(1, /*reset=*/false);
    EXPECT_EQ(resources.GetNewId(), 30000);
    EXPECT_EQ(resources.GetNewId(), 30001);
    // Source 1 is in use already, so it is its own counter that goes back to 30000.
    resources.SetIdSource(1, /*reset=*/true); // a dialog over the window starts over
    EXPECT_EQ(resources.GetNewId(), 30000);
    // Source 2 goes on at 10002, after the two ids taken before a source was chosen: it counts on
    // from where the manager began.
    resources.SetIdSource(2, /*reset=*/false);
    EXPECT_EQ(resources.GetNewId(), 10002);
    // A reset acts on the source in use at the call, not on the one named. Source 1 gave 30000
    // last and so continues with 30001, while source 2 starts again at 10000 below.
    resources.SetIdSource(1, /*reset=*/true); // resets source 2, leaves source 1 where it was
    EXPECT_EQ(resources.GetNewId(), 30001);
    resources.SetIdSource(2, /*reset=*/false);
    EXPECT_EQ(resources.GetNewId(), 10000);
}

TEST_F(Resources, SharesTheSessionFolderAmongSessionsOfOneKindAndDataSet)
{
    JPResourceManager first(L"Driver_default", data.Path());
    JPResourceManager second(L"Driver_default", data.Path());
    EXPECT_EQ(first.GetSessionPath(), data.Path() + "/Driver_default");
    EXPECT_EQ(first.GetPresetsFileName(), second.GetPresetsFileName());
    EXPECT_EQ(first.GetUIConfigFileName(),
              fs::path(data.Path() + "/Driver_default/uiconfig.xml").wstring());
    EXPECT_TRUE(fs::is_directory(first.GetSessionPath()));
}

TEST_F(Resources, MakesOwnerOnlyFoldersNamedSafelyFromOutsideIds)
{
    JPResourceManager resources(L"KRD_../../escape", data.Path());
    // The slashes become %2F, which makes the whole name one path component. Left as they are,
    // they would make the path resolve to "escape" directly under the data folder.
    EXPECT_EQ(resources.GetSessionPath(), data.Path() + "/KRD_..%2F..%2Fescape");
    const std::string jobFolder = resources.GetJobTempPath(3, L"../1041");
    // A name that begins with a dot has that first dot encoded too, so "../1041" becomes
    // "%2E.%2F1041" and cannot mean the parent folder.
    EXPECT_EQ(jobFolder, resources.GetSessionPath() + "/3/%2E.%2F1041");
    for (const std::string& folder : {resources.GetSessionPath(), jobFolder}) {
        struct stat status {};
        ASSERT_EQ(stat(folder.c_str(), &status), 0) << folder;
        // The mask drops the file type bits of st_mode and leaves the permissions, here read,
        // write and search for the owner alone.
        EXPECT_EQ(status.st_mode & 0777, 0700u) << folder;
    }
    // The session folder must be the one entry, so nothing was created beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(data.Path()), fs::directory_iterator()), 1);
}

TEST_F(Resources, ListsAndRemovesEveryFileOfAJobFolder)
{
    JPResourceManager resources(L"KRD_default", data.Path());
    const fs::path job = resources.GetJobTempPath(0, L"1041");
    WriteFile(job / "page1.png");
    WriteFile(job / ".hidden");
    fs::create_directory(job / "thumbs");
    WriteFile(job / "thumbs" / "page2.png");

    std::vector<std::string> names;
    resources.GetJobFileNames(0, L"1041", names);
    // A directory is read in no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{(job / ".hidden").string(),
                                               (job / "page1.png").string(),
                                               (job / "thumbs" / "page2.png").string()}));

    resources.DeleteUISessionPaths(0);
    EXPECT_FALSE(fs::exists(resources.GetSessionPath() + "/0"));
    EXPECT_TRUE(fs::is_directory(resources.GetSessionPath())); // the settings stay
}

TEST_F(Resources, RemovesLinksWithoutFollowingThem)
{
    // Lies beside the session folder, outside what the deletion below may touch.
    const fs::path outside = fs::path(data.Path()) / "outside";
    fs::create_directory(outside);
    WriteFile(outside / "keep.txt");
    JPResourceManager resources(L"KRD_default", data.Path());
    const fs::path job = resources.GetJobTempPath(1, L"7");
    // A deletion that went through this link would empty the outside folder and take keep.txt with
    // it.
    fs::create_directory_symlink(outside, job / "linked-folder");
    fs::create_symlink(outside / "keep.txt", job / "linked-file");

    resources.DeleteUISessionPaths(1);
    EXPECT_FALSE(fs::exists(resources.GetSessionPath() + "/1"));
    EXPECT_TRUE(fs::exists(outside / "keep.txt"));
}

TEST_F(Resources, LeavesMissingFoldersAlone)
{
    JPResourceManager resources(L"KRD_default", data.Path());
    resources.DeleteUISessionPaths(5); // never opened a job folder
    std::vector<std::string> names{"before"};
    // The entry already in the vector has to survive, so a missing folder neither clears the list
    // nor adds to it.
    resources.GetJobFileNames(5, L"1", names);
    EXPECT_EQ(names, std::vector<std::string>{"before"});
}

TEST_F(Resources, FindsBitmapFilesWithOrWithoutTheirExtension)
{
    const std::string logo = data.Path() + "/logo";
    WriteFile(logo + ".png");
    EXPECT_TRUE(UIResourceManager::IsBitmapFileAvailable(logo, wxBITMAP_TYPE_PNG));
    // Without an extension the type decides which file is meant, and there is just a PNG one. A
    // name that exists as it stands is found whatever the type, as the next check shows.
    EXPECT_FALSE(UIResourceManager::IsBitmapFileAvailable(logo, wxBITMAP_TYPE_BMP));
    EXPECT_TRUE(UIResourceManager::IsBitmapFileAvailable(logo + ".png", wxBITMAP_TYPE_BMP));
    EXPECT_TRUE(UIResourceManager::LoadBitmapFromFile("", "", wxDefaultSize, wxBITMAP_TYPE_PNG)
                    .IsNull());
}

TEST(ResourceFonts, ChooseTheFaceAndEncodingByLanguage)
{
    struct Case
    {
        // The Chinese cases share one face, so the encoding is what tells traditional from
        // simplified; plain Chinese counts as simplified.
        wxLanguage language;
        const char* face;
        wxFontEncoding encoding;
    };
    // In this order: German follows Japanese, as a second window of the process may.
    const Case cases[] = {
        {wxLANGUAGE_GERMAN, "Lucida Grande", wxFONTENCODING_MACROMAN},
        {wxLANGUAGE_CHINESE, "WenQuanYi Micro Hei", wxFONTENCODING_MACCHINESESIMP},
        {wxLANGUAGE_CHINESE_SIMPLIFIED, "WenQuanYi Micro Hei", wxFONTENCODING_MACCHINESESIMP},
        {wxLANGUAGE_CHINESE_TRADITIONAL, "WenQuanYi Micro Hei", wxFONTENCODING_MACCHINESETRAD},
        {wxLANGUAGE_JAPANESE, "IPAPGothic", wxFONTENCODING_MACJAPANESE},
        {wxLANGUAGE_GERMAN, "Lucida Grande", wxFONTENCODING_MACROMAN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        UIResourceManager::SetUIFontInfo(c.language);
        EXPECT_EQ(UIResourceManager::GetUIFontName(), c.face);
        EXPECT_EQ(UIResourceManager::GetUIFontEncoding(), c.encoding);
    }
}
