// The display-free parts of the workflow panel: the workflow library binding against the
// stand-in, the workflow table, the private exchange folder, the job's workflow action on OK and
// the editor's start.
#include "WorkflowStandIn.h"

#include "FileContents.h"
#include "WorkflowActionRules.h"
#include "WorkflowClient.h"
#include "WorkflowEditor.h"
#include "WorkflowExchangeFolder.h"
#include "WorkflowTable.h"

#include "QnUnknownSetting.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The login that the session tests below open with. Its password is a word that can be searched
// for in the log of calls.
const WorkflowLogin Login{"10.0.0.5", "alice", "s3cret"};
// The log line expected from opening a session with Login. It holds the word given where the
// password would stand, so the log can be compared without s3cret in it.
const std::string OpenCall =
    "open address=10.0.0.5 user=alice password=given language=english flags=0\n";

// The inverse of WorkflowExchangeFolder::FileStem.
std::string DecodeStem(const std::string& name)
{
    std::string stem;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Both digits must lie inside the name. For %2F, i is 0 and 2 < 3 holds, while a name that
        // ends in %2 is copied as it stands. std::stoi throws when the two characters begin no hex
        // number, so the input must be an encoded stem.
        if (name[i] == '%' && i + 2 < name.size()) {
            // %2F gives 0x2F, a slash. A character of several UTF-8 bytes comes back one byte at a
            // time.
            stem.push_back(static_cast<char>(std::stoi(name.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            stem.push_back(name[i]);
        }
    }
    return stem;
}

class WorkflowLibrary : public testing::Test
{
protected:
    std::unique_ptr<WorkflowClient> Load(WorkflowClient::Operation operation)
    {
        return WorkflowClient::Load(m_standIn.LibraryFile(), operation);
    }

    // Declared before m_standIn, whose initializer reads its path. Swapping the two would use the
    // folder before it is built.
    FolderInEnvironment m_libraryDir{"WORKFLOW_TEST_LIBRARY"};
    WorkflowStandIn m_standIn{m_libraryDir.Path()};
};

} // namespace

TEST_F(WorkflowLibrary, AMissingLibraryOrEntryPointLoadsNothing)
{
    using Op = WorkflowClient::Operation;
    struct Case
    {
        const char* name;
        const char* library; // null: none installed
        Op operation;
        // True when Load must give a client. The library without MRDeleteJob serves List and Fetch
        // but not Upload, so the entry points required depend on the operation.
        bool loads;
    };
    const Case cases[] = {
        {"no library", nullptr, Op::List, false},
        {"no library", nullptr, Op::Upload, false},
        {"without MRDeleteJob, upload", MR2CLIENT_WITHOUT_DELETE_LIBRARY, Op::Upload, false},
        {"without MRDeleteJob, list", MR2CLIENT_WITHOUT_DELETE_LIBRARY, Op::List, true},
        {"without MRDeleteJob, fetch", MR2CLIENT_WITHOUT_DELETE_LIBRARY, Op::Fetch, true},
        {"whole library, upload", MR2CLIENT_LIBRARY, Op::Upload, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.library != nullptr)
            m_standIn.Install(c.library);
        else
            m_standIn.Uninstall();
        // The client is a temporary that is gone at the end of this statement, so the next check
        // also covers what its destruction might log.
        EXPECT_EQ(Load(c.operation) != nullptr, c.loads);
        EXPECT_EQ(m_standIn.Calls(), "");
    }
}

TEST_F(WorkflowLibrary, ARefusedLoginClosesNoSession)
{
    m_standIn.WriteScenario({"login\trefused"});
    {
        // The inner block destroys the client before the log is read. A close sent for the refused
        // session would then show up behind the open line.
        std::unique_ptr<WorkflowClient> client = Load(WorkflowClient::Operation::List);
        ASSERT_NE(client, nullptr);
        EXPECT_FALSE(client->OpenSession(Login));
    }
    EXPECT_EQ(m_standIn.Calls(), OpenCall);
}

TEST_F(WorkflowLibrary, CallsCarryTheirArgumentsAndTheSessionClosesOnceWithoutThePassword)
{
    m_standIn.WriteScenario({"data\t<modules/>"});
    // Both fetches write to this one path, so the second content check also shows that the first
    // result was replaced and not added to.
    const std::string path = m_libraryDir.Path() + "/flow.xml";
    {
        std::unique_ptr<WorkflowClient> client = Load(WorkflowClient::Operation::Fetch);
        ASSERT_NE(client, nullptr);
        ASSERT_TRUE(client->OpenSession(Login));
        EXPECT_EQ(client->FetchWorkflow("Flow A", path), MROk);
        EXPECT_EQ(FileContents(path), "workflow Flow A\n<modules/>\n");
        EXPECT_EQ(client->FetchJobWorkflow("MR-4", path), MROk);
        EXPECT_EQ(FileContents(path), "job MR-4\n<modules/>\n");
    }
    // Read after the client is destroyed, because the close line is logged by then. One open and
    // one close enclose both fetches.
    const std::string calls = m_standIn.Calls();
    EXPECT_EQ(calls, OpenCall + "modules workflow=Flow A file=" + path + " flags=0\n" +
                         "jobdata job=MR-4 file=" + path + " flags=0\nclose\n");
    EXPECT_EQ(calls.find("s3cret"), std::string::npos);
}

TEST_F(WorkflowLibrary, NewJobIdsComeFromTheBufferTheLibraryFills)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> scenario;
        bool create; // else duplicate
        // What the caller's string holds after the call. When the library writes no id, create
        // leaves the string as it was and duplicate empties it.
        std::string idAfter;
    };
    const Case cases[] = {
        {"create writes its id", {"create-id\tMR-9"}, true, "MR-9"},
        {"create writes nothing: the former id stays", {"create-id"}, true, "old-7"},
        {"duplicate writes its id", {"duplicate-id\tMR-8"}, false, "MR-8"},
        {"duplicate writes nothing: empty", {"duplicate-id"}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_standIn.WriteScenario(c.scenario);
        std::unique_ptr<WorkflowClient> client = Load(WorkflowClient::Operation::Upload);
        ASSERT_NE(client, nullptr);
        ASSERT_TRUE(client->OpenSession(Login));
        // A value set beforehand tells an untouched string from an emptied one. With an empty
        // start, the two rows without an id would look the same.
        std::string id = "old-7";
        if (c.create) {
            EXPECT_EQ(client->CreateJob("Hot", "Report", "/x/flow.xml", id), MROk);
        } else {
            // The first argument is the job to copy and the last receives the new id. They are
            // separate, so the source stays old-7 whatever happens to id.
            EXPECT_EQ(client->DuplicateJob("old-7", "Hot", "/x/flow.xml", id), MROk);
        }
        EXPECT_EQ(id, c.idAfter);
    }
}

TEST_F(WorkflowLibrary, AFailedCallAnswersTheLibrarysCode)
{
    for (const char* call : {"create", "duplicate", "update", "delete"}) {
        SCOPED_TRACE(call);
        // The scenario names the one call that fails, for example "fail" and "create" parted by a
        // tab. The login still succeeds, so the result checked below comes from that call.
        m_standIn.WriteScenario({std::string("fail\t") + call});
        std::unique_ptr<WorkflowClient> client = Load(WorkflowClient::Operation::Upload);
        ASSERT_NE(client, nullptr);
        ASSERT_TRUE(client->OpenSession(Login));
        std::string id;
        const std::string name(call);
        // A name that matches none of the three comparisons falls through to DeleteJob, so a call
        // added to the list above needs its own branch here.
        const int32_t result = name == "create"      ? client->CreateJob("F", "J", "/p", id)
                               : name == "duplicate" ? client->DuplicateJob("1", "F", "/p", id)
                               : name == "update"    ? client->SendJobWorkflow("1", "/p")
                                                     : client->DeleteJob("1");
        EXPECT_NE(result, MROk);
    }
}

TEST(WorkflowTableSlots, KeepsTwoHundredFiftyFiveWorkflowsBesideNone)
{
    WorkflowTable table;
    table.Reset(L"None");
    for (unsigned long index = 0; index < 300; ++index) {
        auto record = std::make_unique<WorkflowInfo>();
        record->name = L"w" + std::to_wstring(index);
        // Slot 0 holds None, so index n lands in slot n + 1. Index 254 fills slot 255, the last
        // one, and 255 to 299 must be refused.
        EXPECT_EQ(table.Store(index, std::move(record)), index < 255) << index;
    }
    const std::vector<std::wstring> names = table.Names();
    ASSERT_EQ(names.size(), WorkflowTable::Slots);
    EXPECT_EQ(names.front(), L"None");
    EXPECT_EQ(names.back(), L"w254");
    // Slots is one past the last valid position, and asking for it gives null rather than a
    // record.
    EXPECT_EQ(table.At(WorkflowTable::Slots), nullptr);
    EXPECT_EQ(table.FindByName(L"w254"), table.At(255));

    // A reset drops the stored records too. The table is back to its single None entry and w0 can
    // no longer be found.
    table.Reset(L"None");
    EXPECT_EQ(table.Names(), std::vector<std::wstring>{L"None"});
    EXPECT_EQ(table.FindByName(L"w0"), nullptr);
}

class ExchangeFolder : public testing::Test
{
protected:
    // Stands in for the user's runtime folder, in which Open makes the exchange folder. The data
    // folder below is handed to Open as the other place.
    FolderInEnvironment m_runtime{"XDG_RUNTIME_DIR"};
    FolderInEnvironment m_data{"WORKFLOW_TEST_DATA"};
};

TEST_F(ExchangeFolder, EveryStemNamesOneFileInsideThePrivateFolder)
{
    const std::optional<WorkflowExchangeFolder> folder =
        WorkflowExchangeFolder::Open(m_data.Path());
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->Path(), m_runtime.Path() + "/propdeck-workflow");
    // The word struct is needed here, because stat is also the name of the function called below.
    struct stat status
    {
    };
    ASSERT_EQ(stat(folder->Path().c_str(), &status), 0);
    // The mask removes the file type bits. What is left must give the owner full rights and group
    // and others none.
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    // Path steps, an absolute path, dots, an empty name, shell characters, UTF-8 and a line break.
    // "100%2F" checks that the percent sign is itself encoded: copied as it is, it would decode to
    // "100/".
    const std::string stems[] = {
        "../../escape",      "/etc/passwd",     "..",           ".",      "",           "two words",
        "\"quoted\" 'both'", "$(rm -rf ~);`x`", "Ärger 流程 ©", "100%2F", "line\nbreak"};
    for (const std::string& stem : stems) {
        SCOPED_TRACE(stem);
        const fs::path xml = folder->XmlPath(stem);
        EXPECT_EQ(xml.parent_path(), fs::path(folder->Path()));
        const std::string name = WorkflowExchangeFolder::FileStem(stem);
        EXPECT_EQ(name.find('/'), std::string::npos);
        EXPECT_EQ(name.find(".."), std::string::npos);
        // A name that decodes back to its stem cannot be shared by two different stems, so two
        // workflows cannot overwrite each other's file.
        EXPECT_EQ(DecodeStem(name), stem);
        std::ofstream(xml) << stem;
        EXPECT_TRUE(folder->HasXml(stem));
    }
    std::size_t files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder->Path())) {
        EXPECT_TRUE(entry.is_regular_file()) << entry.path();
        ++files;
    }
    // Eleven stems must leave eleven files. A lower count would mean that two stems met in one
    // file or that a file landed elsewhere.
    EXPECT_EQ(files, std::size(stems));
    for (const fs::directory_entry& entry : fs::directory_iterator(m_runtime.Path()))
        EXPECT_EQ(entry.path().filename(), "propdeck-workflow");
}

TEST_F(ExchangeFolder, FilesAreReadRemovedAndMovedWithoutFollowingLinks)
{
    const std::optional<WorkflowExchangeFolder> folder =
        WorkflowExchangeFolder::Open(m_data.Path());
    ASSERT_TRUE(folder);
    const std::string target = m_data.Path() + "/precious";
    std::ofstream(target) << "keep";
    // The link stands where the exchange file would be and points to a file outside the folder.
    fs::create_symlink(target, folder->XmlPath("flow"));
    // The link's target exists, so a check that followed links would answer true here.
    EXPECT_FALSE(folder->HasXml("flow"));
    folder->RemoveXml("flow");
    // is_symlink looks at the link itself, so this shows that the link is gone, while the next
    // check shows that its target was left alone.
    EXPECT_FALSE(fs::is_symlink(folder->XmlPath("flow")));
    EXPECT_EQ(FileContents(target), "keep");

    // There is no output file yet, so there is nothing to move and the call reports false.
    EXPECT_FALSE(folder->MoveOutToXml("flow"));
    std::ofstream(folder->OutPath("flow")) << "result";
    EXPECT_TRUE(folder->MoveOutToXml("flow"));
    EXPECT_EQ(FileContents(folder->XmlPath("flow")), "result");
    EXPECT_FALSE(fs::exists(folder->OutPath("flow")));
}

TEST_F(ExchangeFolder, AFolderThatIsNotPrivatelyOursIsRefused)
{
    const std::string path = m_runtime.Path() + "/propdeck-workflow";
    fs::create_symlink(m_data.Path(), path);
    EXPECT_FALSE(WorkflowExchangeFolder::Open(m_data.Path()));
    // fs::remove takes away the link and not the data folder it points to, which frees the name
    // for a real folder.
    fs::remove(path);
    fs::create_directory(path);
    // The mode given to a new folder is cut by the umask, so chmod sets the exact rights the check
    // is to see.
    chmod(path.c_str(), 0777);
    EXPECT_FALSE(WorkflowExchangeFolder::Open(m_data.Path()));
    // The same folder is accepted once its mode is 0700, so the refusal above was due to the
    // rights alone.
    chmod(path.c_str(), 0700);
    EXPECT_TRUE(WorkflowExchangeFolder::Open(m_data.Path()));
}

TEST_F(ExchangeFolder, WithoutARuntimeFolderTheDataFolderHoldsIt)
{
    unsetenv("XDG_RUNTIME_DIR");
    const std::optional<WorkflowExchangeFolder> folder =
        WorkflowExchangeFolder::Open(m_data.Path());
    ASSERT_TRUE(folder);
    // The folder's name differs between the two places: Workflow in the data folder,
    // propdeck-workflow in the runtime folder.
    EXPECT_EQ(folder->Path(), m_data.Path() + "/Workflow");
}

TEST(WorkflowActionOnOK, FollowsTheFirstRowThatHolds)
{
    MarkUnknownSettingInUse();
    // The stored name a row uses for jobs whose settings differ. It must lead to create, as an
    // empty stored name with a workflow chosen does.
    const std::wstring unknown = GetUnknownSetting();
    using U = WorkflowUpload;
    struct Case
    {
        const char* name;
        std::wstring stored;
        std::wstring selected;
        bool withoutServer;
        bool edited;
        const wchar_t* jobAction; // null: kept
        WorkflowUpload upload;
    };
    // The edited flag matters when the workflow is kept: Flow to Flow with an edit sends the data,
    // while Flow to Other with an edit is still a duplicate. Without a server the upload is
    // Nothing, though the job's action is still set.
    const Case cases[] = {
        {"a first workflow chosen: create", L"None", L"Flow", false, false, L"SendPDL",
         U::CreateJob},
        {"the workflow removed: delete", L"Flow", L"None", false, false, L"Delete", U::DeleteJob},
        {"no stored name and None kept: delete", L"", L"None", false, false, L"Delete",
         U::DeleteJob},
        {"no stored name, a workflow chosen: create", L"", L"Flow", false, false, L"SendPDL",
         U::CreateJob},
        {"the jobs' settings differ: create", unknown, L"Flow", false, false, L"SendPDL",
         U::CreateJob},
        {"the workflow kept, not edited: nothing", L"Flow", L"Flow", false, false, nullptr,
         U::Nothing},
        {"the workflow kept and edited: send its data", L"Flow", L"Flow", false, true, nullptr,
         U::SendWorkflowData},
        {"None kept: nothing", L"None", L"None", false, false, nullptr, U::Nothing},
        {"another workflow chosen: duplicate", L"Flow", L"Other", false, true, L"Change",
         U::DuplicateJob},
        {"no server: None", L"Flow", L"None", true, false, L"Off", U::Nothing},
        {"no server: a workflow", L"None", L"Flow", true, true, L"SendPDL", U::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WorkflowAction action =
            ChooseWorkflowAction(c.stored, c.selected, L"None", c.withoutServer, c.edited);
        // Both sides turn "no action" into the same text, so a row that expects the action to be
        // kept fails as soon as one is given.
        EXPECT_EQ(action.jobAction.value_or(L"(kept)"),
                  c.jobAction != nullptr ? c.jobAction : L"(kept)");
        EXPECT_EQ(action.upload, c.upload);
    }
}

TEST(WorkflowEditorStart, PassesPathsWholeAndWaitsForTheResult)
{
    FolderInEnvironment folder("WORKFLOW_TEST_EDIT");
    // Spaces, quotes and $(...) would be split or expanded by a shell, so the editor finds the
    // input and writes the output under these names when each path arrives as one whole argument.
    const std::string input = folder.Path() + "/a \"flow\" $(touch x).xml";
    const std::string output = folder.Path() + "/a \"flow\" $(touch x).out";
    std::ofstream(input) << "<workflow/>\n";
    EXPECT_TRUE(RunWorkflowEditor(MR2EDIT_PROGRAM, input, output));
    // Read straight after the call returns, so the editor must have finished writing by then.
    EXPECT_EQ(FileContents(output), "<workflow/>\nedited\n");
    EXPECT_FALSE(fs::exists(folder.Path() + "/x"));

    // The output file of the first run still exists, so the result cannot be judged by its
    // presence alone.
    EXPECT_FALSE(RunWorkflowEditor(MR2EDIT_PROGRAM, folder.Path() + "/missing", output));
    EXPECT_FALSE(RunWorkflowEditor(folder.Path() + "/no-editor", input, output));
}
