/*
 * Drives the upload of a print job to a workflow server through PDEData, with a test library in
 * place of the real client. WorkflowPane builds a PPD with the workflow notes, fills them in and
 * points the environment at a temporary folder that holds the library and its call log. The tests
 * then upload, directly or by way of OutPostscriptData, and compare the logged calls and the two
 * job id notes with what they expect. The environment has to be set before the upload, since
 * library folder, log path and requested failure all travel through it.
 */
#include "EnvironmentVariable.h"
#include "FileContents.h"
#include "LogCapture.h"
#include "PPDXControls.h"
#include "PPDXJobNote.h"
#include "PaneSetUp.h"
#include "PrintSettings.h"
#include "output/QuarnJobTicket.h"
#include "panel/PDEData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Note(const std::string& keyword)
{
    return "*%QuarnFlags " + keyword + "\n*%QuarnGroup " + keyword + ": FPQnNotes/\n" +
           "*%QuarnJobNote " + keyword + "/Note: 255\n";
}

// Without withUserName only the *QnUserName note is left out, so a look-up of that keyword finds
// nothing while the other notes stay. The corvane line is the sole difference between the plain
// and the workflow printer in the last test.
std::string WorkflowPPD(bool withUserName, bool corvane = false)
{
    std::string text = std::string(TestHeader) + (corvane ? "*%QuarnSpecialOption: *Corvane: True\n" : "") +
                       "*%QuarnPropPage: FPMain/Main: True\n"
                       "*%QuarnGroupName: FPMainPane/Main Pane: True\n"
                       "*%QuarnGroupName: FPQnNotes/Notes: True\n"
                       "*%QuarnParent: FPMainPane/FPMain: True|Scrollpane\n"
                       "*%QuarnParent: FPQnNotes/FPMainPane: True|Rolldown\n";
    if (withUserName)
        text += Note("*QnUserName");
    for (const char* keyword : {"*QnUserPassword", "*QnIP", "*QnWorkflowName",
                                "*QnWorkflowFolder", "*QnMillraceJobId", "*QnMRNewJobID"})
        text += Note(keyword);
    return text;
}

// A pane with the workflow notes filled in and the stand-in library in a library folder.
struct WorkflowPane
{
    // With installLibrary false the folder stays without a lib directory, which gives the "no
    // library" case. Settings are handed to the host before the job name is set, because the name
    // is written into them.
    explicit WorkflowPane(bool withUserName, bool installLibrary = true, bool corvane = false)
        : setUp(WorkflowPPD(withUserName, corvane))
    {
        if (installLibrary) {
            std::filesystem::create_directories(library.Path() / "lib");
            std::filesystem::create_symlink(MR2CLIENT_LIBRARY,
                                            library.Path() / "lib" / "libmr2client.so");
        }
        setUp.host.SetSettings(PrintSettings());
        setUp.host.Settings()->SetJobName("Report");
        // Only the first element names std::pair, from which the type of the whole list is
        // deduced. The null check matters for a PPD built without the user name note.
        for (const auto& [keyword, text] :
             {std::pair{"*QnUserName", "alice"}, {"*QnUserPassword", "s3cret"},
              {"*QnIP", "10.0.0.5"}, {"*QnWorkflowName", "flow"}, {"*QnWorkflowFolder", "Hot"}})
            if (PPDXJobNote* note = Notes().FindJobNote(keyword, true))
                note->SetNotes(text);
    }
    PPDXControls& Notes() { return *setUp.model->GetControls(); }
    // The keyword must belong to a note of the PPD, as the result of the search is used unchecked;
    // both job id notes are in every PPD from WorkflowPPD. A note without text reads as "".
    std::string JobId(const char* keyword)
    {
        const char* text = Notes().FindJobNote(keyword, true)->GetNotes();
        return text != nullptr ? text : "";
    }
    std::string Log() const
    {
        return FileContents(library.Path() / "calls.txt");
    }

    // The folder comes first because the next members use its path in their initialisers. The
    // environment members precede setUp and data, so the variables are in place when those are
    // built and are destroyed after them.
    TempFolder library;
    EnvironmentVariable libraryDir{"DECK_LIBRARY_DIR", library.Path().string()};
    EnvironmentVariable callLog{"MR2CLIENT_LOG", (library.Path() / "calls.txt").string()};
    EnvironmentVariable failing{"MR2CLIENT_FAIL", std::nullopt};
    PaneSetUp setUp;
    PDEData data{*setUp.model, "Calder", setUp.host};
};

} // namespace

TEST(WorkflowUpload, CreatesTheJobAndKeepsItsIdWithoutLoggingThePassword)
{
    WorkflowPane pane(/*withUserName=*/true);
    LogCapture log;
    pane.data.UploadMillraceXMLFiles(PDEData::WorkflowCreateJob);
    EXPECT_EQ(pane.Log(), "open address=10.0.0.5 user=alice password=given language=english "
                          "flags=0\ncreate folder=Hot job=Report file=/tmp/flow.xml\nclose\n");
    EXPECT_EQ(pane.JobId("*QnMillraceJobId"), "MR-1");
    EXPECT_EQ(pane.JobId("*QnMRNewJobID"), "MR-1");
    EXPECT_FALSE(log.Contains("s3cret"));
}

// The cases stop at successive stages. Without library or user name no call is made, a refused
// session ends after open, and a refused job is still followed by close.
TEST(WorkflowUpload, FailuresLeaveTheJobKeysAlone)
{
    struct Case
    {
        const char* name;
        bool withUserName;
        bool installLibrary;
        const char* fail;
        const char* calls;
    };
    const Case cases[] = {
        {"no library", true, false, nullptr, ""},
        {"no user name", false, true, nullptr, ""},
        {"session refused", true, true, "open",
         "open address=10.0.0.5 user=alice password=given language=english flags=0\n"},
        {"job refused", true, true, "create",
         "open address=10.0.0.5 user=alice password=given language=english flags=0\n"
         "create folder=Hot job=Report file=/tmp/flow.xml\nclose\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkflowPane pane(c.withUserName, c.installLibrary);
        // Built after the pane, whose own member has already handled the same variable, so that
        // this value is the one in force during the upload.
        EnvironmentVariable failing("MR2CLIENT_FAIL",
                                    c.fail ? std::optional<std::string>(c.fail) : std::nullopt);
        pane.data.UploadMillraceXMLFiles(PDEData::WorkflowCreateJob);
        EXPECT_EQ(pane.Log(), c.calls);
        EXPECT_EQ(pane.JobId("*QnMillraceJobId"), "");
        EXPECT_EQ(pane.JobId("*QnMRNewJobID"), "");
    }
}

TEST(WorkflowUpload, ASyncUploadsOnlyForAWorkflowPrinterInTwoWayMode)
{
    WorkflowPane plain(/*withUserName=*/true);
    plain.data.SetConcordPrinterAddress("printer.example", /*bidiEnabled=*/true);
    QuarnJobTicket plainTicket(*plain.setUp.host.Settings(), "key");
    plain.data.OutPostscriptData(plainTicket);
    EXPECT_EQ(plain.Log(), "");

    WorkflowPane workflow(/*withUserName=*/true, /*installLibrary=*/true, /*corvane=*/true);
    // No address has been set on this pane yet, so the workflow printer is tried without two-way
    // mode first and must log nothing.
    QuarnJobTicket offTicket(*workflow.setUp.host.Settings(), "key");
    workflow.data.OutPostscriptData(offTicket);
    EXPECT_EQ(workflow.Log(), "");
    workflow.data.SetConcordPrinterAddress("printer.example", /*bidiEnabled=*/true);
    QuarnJobTicket ticket(*workflow.setUp.host.Settings(), "key");
    workflow.data.OutPostscriptData(ticket);
    // The log was still empty after the first ticket, so this id can only stem from the second
    // one.
    EXPECT_EQ(workflow.JobId("*QnMillraceJobId"), "MR-1");
}
