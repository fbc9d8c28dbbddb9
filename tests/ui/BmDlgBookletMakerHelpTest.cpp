// The booklet maker's Help button in the job-properties window: there only while the help file
// lies in the maker's library folder, and a click has the window open that file. A program of
// its own, so that the library folder is this test's from the first UI session of the process.
#include "JobWindow.h"

#include "BmDlgBookletMaker.h"
#include "FileContents.h"
#include "FolderInEnvironment.h"
#include "JPUIBase.h"

#include "QnControlInfo.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The maker's library folder, set before the process's first UI session reads it.
const std::string& LibraryRoot()
{
    static const FolderInEnvironment folder("DECK_LIBRARY_DIR");
    std::filesystem::create_directories(folder.Path() + "/lib");
    return folder.Path();
}

class BookletMakerHelp : public JobWindowTest
{
protected:
    JPFrame& OpenWindow()
    {
        LibraryRoot();
        Begin({{L"101", L"Annual report", {}}}, L"KRD", UIFixture("booklet-dialogs.ppd"));
        return Build(1, [](JPUISession& session) {
            QnControlInfo& model = *session.GetControlInfo();
            model.SetControlCurrentSetting(L"*QnTray3Unit", L"NotInstalled");
            model.SetControlSetting(L"*QnBookCoverInType", L"PrePrinted");
            model.SetControlSetting(L"*QnRIPBooklet", L"TwoUp");
        });
    }
};

} // namespace

TEST_F(BookletMakerHelp, TheHelpButtonShowsWithTheHelpFileAndHasTheWindowOpenIt)
{
    JPFrame& frame = OpenWindow();
    const std::filesystem::path help(frame.GetBookletMarkHelpFile().ToStdString());
    ASSERT_EQ(help.string().rfind(LibraryRoot() + "/lib/", 0), 0u) << help;
    {
        BmDlgBookletMaker dialog(m_id, &frame);
        EXPECT_EQ(dialog.GetHelpButton(), nullptr) << "no help file";
    }

    std::filesystem::create_directories(help.parent_path());
    std::ofstream(help) << "<html></html>\n";
    std::filesystem::create_directories(ArtifactsDir());
    const std::string script = ArtifactsDir() + "/record-help-opener.sh";
    const std::string record = ArtifactsDir() + "/help-opener-arguments.txt";
    std::remove(record.c_str());
    {
        std::ofstream out(script);
        out << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" << record << ".part'\n"
            << "mv '" << record << ".part' '" << record << "'\n";
    }
    ASSERT_EQ(std::system(("chmod +x '" + script + "'").c_str()), 0);
    setenv("DECK_OPENER", script.c_str(), 1);
    {
        BmDlgBookletMaker dialog(m_id, &frame);
        ASSERT_NE(dialog.GetHelpButton(), nullptr);
        ClickButton(dialog, dialog.GetHelpButton()->GetUIId());
    }
    unsetenv("DECK_OPENER");
    ASSERT_TRUE(PumpUntil([&] { return std::ifstream(record).good(); }, std::chrono::seconds(10)));
    EXPECT_EQ(FileContents(record), "file://" + help.string() + "\n");
}
