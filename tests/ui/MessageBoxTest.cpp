// The module's message boxes, run for real under GTK: the buttons of each style show the
// module's labels in the window's language, not GTK's own in the desktop's, and the box answers
// as wxMessageBox does; no code of the module shows a message box another way.
#include "GuiTest.h"
#include "Screenshot.h"
#include "ShownLabels.h"
#include "StringTables.h"
#include "TestPaths.h"

#include "MessageBox.h"

#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

namespace {

// Lets every message box run for real while the object lives; `look` acts in each.
class RealMessageBoxes : public wxModalDialogHook
{
public:
    explicit RealMessageBoxes(std::function<void(wxMessageDialog&)> look) : m_look(std::move(look))
    {
        Register();
    }
    ~RealMessageBoxes() override { Unregister(); }

    int count = 0;

private:
    int Enter(wxDialog* dialog) override
    {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        if (box == nullptr)
            return wxID_CANCEL;
        ++count;
        return RunMessageBoxForReal(*box, m_look);
    }
    void Exit(wxDialog*) override {}

    std::function<void(wxMessageDialog&)> m_look;
};

using MessageBoxes = GuiTest;

} // namespace

TEST_F(MessageBoxes, ButtonsShowTheWindowsLanguageNotTheDesktops)
{
    // The desktop of the test's process is not German: GTK's own labels would not be these.
    const ScopedStringTable german(wxLANGUAGE_GERMAN, TableSource::Shipped);
    ASSERT_TRUE(german.IsLoaded());
    struct Case
    {
        const char* name;
        long style;
        std::map<int, std::string> buttons;
        int click;  // the button clicked
        int answer; // what the box answers
    };
    const Case cases[] = {
        {"ok", wxOK | wxICON_ERROR, {{wxID_OK, "OK"}}, wxID_OK, wxOK},
        {"ok-cancel",
         wxOK | wxCANCEL,
         {{wxID_OK, "OK"}, {wxID_CANCEL, "Abbrechen"}},
         wxID_CANCEL,
         wxCANCEL},
        {"yes-no",
         wxYES_NO | wxICON_QUESTION,
         {{wxID_YES, "Ja"}, {wxID_NO, "Nein"}},
         wxID_YES,
         wxYES},
        {"yes-no-answered-no",
         wxYES_NO | wxICON_QUESTION,
         {{wxID_YES, "Ja"}, {wxID_NO, "Nein"}},
         wxID_NO,
         wxNO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<int, std::string> shown;
        RealMessageBoxes boxes([&](wxMessageDialog& box) {
            shown = ShownMessageBoxButtons(box);
            EXPECT_TRUE(SaveScreenshot(MessageBoxScreenRect(box),
                                       std::string("german-message-box-") + c.name));
            AnswerMessageBox(box, c.click);
        });
        EXPECT_EQ(ShowMessageBox(wxString::FromUTF8("Die Vorgabe wird gelöscht."), "Vorgaben",
                                 c.style, &Frame()),
                  c.answer);
        EXPECT_EQ(boxes.count, 1);
        EXPECT_EQ(shown, c.buttons);
    }
}

TEST(MessageBoxSources, EveryMessageBoxOfTheModuleIsShownThroughShowMessageBox)
{
    // A box made anywhere else gets GTK's labels, in the desktop's language.
    const std::filesystem::path module =
        std::filesystem::path(FixturesDir()) / "../../clientapp/jp/jobproperties";
    const std::filesystem::path helper = module / "ui/framework/MessageBox.cpp";
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(module)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".cpp" && extension != ".h")
            continue;
        ++files;
        if (std::filesystem::equivalent(entry.path(), helper))
            continue;
        std::ifstream file(entry.path());
        const std::string text((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
        for (const char* call : {"wxMessageBox(", "wxMessageDialog ", "wxMessageDialog(",
                                 "wxRichMessageDialog", "wxGenericMessageDialog"}) {
            EXPECT_EQ(text.find(call), std::string::npos)
                << entry.path().lexically_relative(module) << " shows a box with " << call;
        }
    }
    EXPECT_GT(files, 100) << "the module's sources are not at " << module;
}
