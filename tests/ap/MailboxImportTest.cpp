// "ImportMailBoxJobs" against a simulated print server: announced, uploaded to the spool folder
// of its import number over a session of its own, committed.
#include "comm/requests/import/CDataActionImportJob.h"
#include "comm/requests/import/CDataImportJob.h"
#include "gateway/RequestNames.h"
#include "FileContents.h"
#include "ScanFixture.h"
#include "TestPaths.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace servercomm;
namespace fs = std::filesystem;

// Runs mailbox imports from a local file to the simulated server and looks at both ends: the
// caller's record and the server's files, objects and sessions. The scenario fixes the next import
// number at 17, which becomes the last folder of the upload path. A successful import writes the
// file there, adds one mailbox object that points to it and closes its file transfer session. A
// refused one must leave no upload, no object and no changed number in the record.
constexpr int32_t ImportRefused = -11;
const std::string SpoolFolder = "\\scsi0\\spool\\concord_user\\ImportJob\\";

TEST(ImportFileName, IsThePartAfterTheLastSlashOrBackslash)
{
    // Where both separators occur, the later one decides, so x/y\c.pdf gives c.pdf. A path that
    // ends in a separator gives an empty name.
    const struct
    {
        const wchar_t* path;
        const wchar_t* name;
    } cases[] = {
        {L"/home/u/a.pdf", L"a.pdf"},
        {L"C:\\docs\\b.pdf", L"b.pdf"},
        {L"x/y\\c.pdf", L"c.pdf"},
        {L"x\\y/d.pdf", L"d.pdf"},
        {L"plain.pdf", L"plain.pdf"},
        {L"/home/u/", L""},
        {L"dir\\", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImportFileName(c.path), c.name) << CStdStr<wchar_t>(c.path).c_str();
}

class MailboxImport : public ScanSessionTest
{
protected:
    MailboxImport() : ScanSessionTest(Scenario()) {}

    // Static because the constructor passes its result to the base class, before this object's own
    // part exists.
    static printsim::Scenario Scenario()
    {
        printsim::Scenario scenario = AdminScenario();
        scenario.scan.AddMailbox("alice", "wonder");
        scenario.scan.contents.nextImportId = 17;
        return scenario;
    }

    fs::path LocalFile(const std::string& name, const std::string& contents)
    {
        const fs::path folder = fs::path(ArtifactsDir()) / "mailbox-import";
        fs::create_directories(folder);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the import reads it.
        std::ofstream(folder / name, std::ios::binary) << contents;
        return folder / name;
    }

    std::vector<std::string> UploadedPaths()
    {
        return m_sim.State().With([](printsim::ServerData& data) {
            std::vector<std::string> paths;
            for (const printsim::FileRequest& request : data.fileRequests)
                if (request.operation == "FT_write" && request.offset == 0)
                    paths.push_back(request.path);
            return paths;
        });
    }

    std::vector<printsim::MailboxObjectEntry> Imported()
    {
        return m_sim.State().With(
            [](printsim::ServerData& data) { return data.scenario.scan.contents.objects; });
    }

    // Run gets a pointer to the caller's record, so the import number can be read from it
    // afterwards.
    int32_t Import(const fs::path& path, CDataImportJob& record)
    {
        record.m_strLocalFile = CStdStr<wchar_t>(path.wstring());
        return Run(FUNC_NAME_ImportMailBoxJobs, &record);
    }
};

TEST_F(MailboxImport, UploadsToTheSpoolFolderOfItsNumberAndCommits)
{
    const fs::path file = LocalFile("a.pdf", "%PDF-1.4 body");
    CDataImportJob record;
    record.m_nFirst = 3;
    record.m_nSecond = 4;
    ASSERT_EQ(Import(file, record), kApOk);

    EXPECT_EQ(record.m_nImportNumber, 17);
    // The number comes from the scenario's nextImportId, giving a path that ends in
    // ImportJob\17\a.pdf.
    const std::string serverPath = SpoolFolder + "17\\a.pdf";
    EXPECT_EQ(UploadedPaths(), std::vector<std::string>{serverPath});
    EXPECT_EQ(FileContents(m_sim.Files().Root() / serverPath), "%PDF-1.4 body");
    const std::vector<printsim::MailboxObjectEntry> objects = Imported();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].type, printsim::ImportedJobKind);
    EXPECT_EQ(printsim::AttributeOf(objects[0], "NAME"), "a.pdf");
    EXPECT_EQ(printsim::AttributeOf(objects[0], "PATH"), serverPath);
    EXPECT_EQ(OpenSessions(printsim::Service::FileTransfer), 0) << "closed after the upload";
}

TEST_F(MailboxImport, SendsOnlyTheLastElementOfTheLocalPath)
{
    // On POSIX systems a backslash is an ordinary character in a file name, so this is one local
    // file. The import still cuts at the backslash and sends side.pdf.
    const fs::path file = LocalFile("in\\side.pdf", "x");
    CDataImportJob record;
    ASSERT_EQ(Import(file, record), kApOk);
    EXPECT_EQ(UploadedPaths(), std::vector<std::string>{SpoolFolder + "17\\side.pdf"})
        << "no part of the local folder reaches the server";
}

TEST_F(MailboxImport, RefusesWhatCannotBeSent)
{
    const fs::path file = LocalFile("b.pdf", "x");
    // Joining the folder with an empty path adds a trailing separator, so the first row has a
    // folder path with no file name. The import number matters only in the second row; the other
    // two keep the usual 17.
    const struct
    {
        const char* name;
        fs::path path;
        int32_t importNumber;
        int32_t result;
    } cases[] = {
        {"a trailing separator: an empty name the server refuses", file.parent_path() / "", 17, -1},
        {"import number -1", file, -1, ImportRefused},
        {"a path of 600 bytes", file.parent_path() / std::string(600, 'p'), 17, ImportRefused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_sim.State().With([&c](printsim::ServerData& data) {
            // Sets the number the server will hand out for this row, replacing that of the row
            // before.
            data.scenario.scan.contents.nextImportId = c.importNumber;
        });
        CDataImportJob record;
        // Differs from every number the server hands out here, so an overwritten value would show.
        record.m_nImportNumber = 99;
        EXPECT_EQ(Import(c.path, record), c.result);
        EXPECT_EQ(record.m_nImportNumber, 99) << "the caller's value after a failure";
        // The server's state is kept across the rows, so this also covers the uploads of the
        // earlier ones.
        EXPECT_TRUE(UploadedPaths().empty());
        EXPECT_TRUE(Imported().empty());
    }
    // Checked once after all rows: none of the failures may leave a file transfer session open.
    EXPECT_EQ(OpenSessions(printsim::Service::FileTransfer), 0);
}

} // namespace
