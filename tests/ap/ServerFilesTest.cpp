// "GetDirectoryItems" and "GetServerFileNames" through the request thread against a simulated
// print server.
#include "comm/requests/pages/CDataActionServerFileName.h"
#include "comm/requests/directory/CDataFileSystemItem.h"
#include "comm/requests/pages/CDataServerFileNames.h"
#include "gateway/RequestNames.h"
#include "ServerCommFixture.h"

#include <sys/stat.h>

#include <filesystem>
#include <vector>

namespace {

using namespace servercomm;

// Runs directory listings and page file-name lookups as queued requests and checks both the filled
// record and what the simulated server saw. The scenario supplies a small file tree and job 17
// with three page previews. A test first adds a ticket, whose second connection carries the
// listing, and adds the main connection when file names are wanted. Run then returns the request's
// result, and the record holds the children or names. Session counts show that a listing leaves no
// file-transfer session open.
printsim::Scenario FilesScenario()
{
    printsim::Scenario scenario = AdminScenario();
    scenario.AddFile("/jobs/a.pdf", "12345")
        .AddFile("/jobs/.hidden", "x")
        .AddFile("/jobs/sub/inner.txt", "inner")
        .AddJob("17", {})
        .WithPreview(1, "/previews/17-1.jpg", "p1")
        .WithPreview(2, "/previews/17-2.jpg", "p2")
        .WithPreview(3, "/previews/17-3.jpg", "p3");
    return scenario;
}

class ServerFiles : public ServerCommTest
{
protected:
    ServerFiles() : ServerCommTest(FilesScenario()) {}

    // Picks the FT_dirList entries out of the server's request log in the order they arrived. The
    // paths are copied into a vector inside With, so the caller keeps no reference to the server's
    // state.
    std::vector<std::string> ListedPaths()
    {
        return m_sim.State().With([](printsim::ServerData& data) {
            std::vector<std::string> paths;
            for (const printsim::FileRequest& request : data.fileRequests)
                if (request.operation == "FT_dirList")
                    paths.push_back(request.path);
            return paths;
        });
    }
};

TEST_F(ServerFiles, ListsADirectoryWithinASessionOfItsOwn)
{
    AddTicket();
    // A named pipe is neither a regular file nor a directory, which makes it the entry that has to
    // come back as TypeOther. It is created directly in the simulator's file root.
    ASSERT_EQ(mkfifo((m_sim.Files().Root() / "jobs" / "pipe").c_str(), 0600), 0);
    CDataFileSystemItem record;
    // The path has no leading slash, yet the server is asked for "/jobs".
    record.m_strPath = L"jobs";

    ASSERT_EQ(Run(FUNC_NAME_GetDirectoryItems, &record), kApOk);

    EXPECT_EQ(ListedPaths(), std::vector<std::string>{"/jobs"});
    // The directory holds a.pdf, .hidden, pipe and sub. Three remain, in name order, and
    // sub/inner.txt is absent because the listing does not descend.
    ASSERT_EQ(record.m_vChildren.size(), 3u) << "the hidden entry is left out";
    const CFileSystemItem& file = *record.m_vChildren[0];
    EXPECT_EQ(file.m_strName, L"a.pdf");
    EXPECT_EQ(file.m_nType, CFileSystemItem::TypeFile);
    // The scenario stored the text "12345", hence five bytes.
    EXPECT_EQ(file.m_nSize, 5);
    EXPECT_GT(file.m_nModified, 0);
    EXPECT_EQ(record.m_vChildren[1]->m_strName, L"pipe");
    EXPECT_EQ(record.m_vChildren[1]->m_nType, CFileSystemItem::TypeOther);
    EXPECT_EQ(record.m_vChildren[2]->m_strName, L"sub");
    EXPECT_EQ(record.m_vChildren[2]->m_nType, CFileSystemItem::TypeDirectory)
        << "a directory is listed with 0x4 and 0x1";
    EXPECT_EQ(OpenSessions(printsim::Service::FileTransfer), 0);
}

TEST_F(ServerFiles, AnEmptyPathListsTheRoot)
{
    AddTicket();
    CDataFileSystemItem record;
    ASSERT_EQ(Run(FUNC_NAME_GetDirectoryItems, &record), kApOk);
    EXPECT_EQ(ListedPaths(), std::vector<std::string>{"/"});
    ASSERT_FALSE(record.m_vChildren.empty());
    EXPECT_EQ(record.m_vChildren.front()->m_strName, L"jobs");
}

// A listing error is not passed on: the server answers -5 and the request still ends with kApOk. A
// caller cannot tell this from success by the result alone.
TEST_F(ServerFiles, AFailedListingChangesNothingAndStillClosesTheSession)
{
    AddTicket();
    m_sim.SetSwitch("FT_dirList", -5);
    CDataFileSystemItem record;
    record.m_strPath = L"jobs";
    // This child is there before the request, so a listing that cleared the record before failing
    // would be noticed.
    record.m_vChildren.push_back(std::make_unique<CFileSystemItem>());
    EXPECT_EQ(Run(FUNC_NAME_GetDirectoryItems, &record), kApOk);
    EXPECT_EQ(record.m_vChildren.size(), 1u);
    EXPECT_EQ(OpenSessions(printsim::Service::FileTransfer), 0);
    // Zero open sessions would also hold if none had been opened, so the close call itself is
    // counted too.
    EXPECT_GT(m_sim.Server().CallCount("FT_closeSession"), 0);
}

TEST_F(ServerFiles, WithoutASecondConnectionNothingIsListed)
{
    // An empty user name gives a ticket without a second connection. The ticket exists, but the
    // listing reports kApDataSourceNotFound and sends nothing.
    AddTicket("");
    CDataFileSystemItem record;
    EXPECT_EQ(Run(FUNC_NAME_GetDirectoryItems, &record), kApDataSourceNotFound);
    EXPECT_TRUE(ListedPaths().empty());
}

TEST_F(ServerFiles, NamesEachPageInPageOrder)
{
    AddTicket();
    MainConnection();
    struct Case
    {
        const char* name;
        std::vector<int32_t> pages;
        int32_t result;
        std::vector<CStdStr<wchar_t>> names;
    };
    // Names follow the order of the requested pages, so {3, 1} gives page 3 first. Page 9 has no
    // preview: the result becomes -15, but its slot stays as an empty text, which keeps names and
    // pages aligned by index.
    const Case cases[] = {
        {"three pages",
         {1, 2, 3},
         kApOk,
         {L"/previews/17-1.jpg", L"/previews/17-2.jpg", L"/previews/17-3.jpg"}},
        {"reversed", {3, 1}, kApOk, {L"/previews/17-3.jpg", L"/previews/17-1.jpg"}},
        {"no pages", {}, kApOk, {}},
        {"a page without image", {2, 9}, -15, {L"/previews/17-2.jpg", L""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDataServerFileNames record;
        record.m_strJobId = L"17";
        record.m_vPages = c.pages;
        record.m_strFormat = L"jpg";
        EXPECT_EQ(Run(FUNC_NAME_GetServerFileNames, &record), c.result);
        EXPECT_EQ(record.m_vFileNames, c.names);
    }
}

// Only the ticket is added, without MainConnection, so a valid record still ends in
// kApDataSourceNotFound. The null record gets its own code, kApNullParameter.
TEST_F(ServerFiles, FileNamesNeedARecordAndAJobSession)
{
    AddTicket();
    EXPECT_EQ(Run(FUNC_NAME_GetServerFileNames, nullptr), kApNullParameter);
    CDataServerFileNames record;
    record.m_vPages = {1};
    EXPECT_EQ(Run(FUNC_NAME_GetServerFileNames, &record), kApDataSourceNotFound);
}

// Format names must match exactly in lower case: "JPG" and "jpeg" give -1 just as the empty text
// does. Sizes 0 and 3 are passed through unchanged, and 4, the first value above, becomes -1.
TEST(ServerFileNameCodes, FormatsAndSizesAreSentAsCodes)
{
    const std::pair<const wchar_t*, int32_t> formats[] = {
        {L"rgb", 0}, {L"ppm", 1}, {L"tiff", 2}, {L"jpg", 3},   {L"bmp", 4}, {L"cmyk", 5},
        {L"png", 6}, {L"pdf", 7}, {L"JPG", -1}, {L"jpeg", -1}, {L"", -1},
    };
    for (const auto& [format, code] : formats)
        EXPECT_EQ(CDataActionServerFileName::FormatCode(format), code) << format;
    const std::pair<int32_t, int32_t> sizes[] = {{0, 0}, {3, 3}, {-1, -1}, {4, -1}, {7, -1}};
    for (const auto& [size, code] : sizes)
        EXPECT_EQ(CDataActionServerFileName::SizeCode(size), code) << size;
}

} // namespace
