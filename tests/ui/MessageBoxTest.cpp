// The module's message boxes, run for real under GTK: the buttons of each style show the
// module's labels in the window's language, not GTK's own in the desktop's, stand in the order of
// the module's own dialogs' OK and Cancel, and answer clicks and keys as wxMessageBox does; no
// code of the module shows a message box another way.
#include "EventPump.h"
#include "GuiTest.h"
#include "Screenshot.h"
#include "ShownLabels.h"
#include "StringTables.h"
#include "TestPaths.h"
#include "UserInput.h"

#include "MessageBox.h"
#include "UIDlgContainer.h"

#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
// Needs its base class from <wx/msgdlg.h> first.
#include <wx/generic/msgdlgg.h>
#include <wx/sizer.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Lets every message box run for real while the object lives; `look` acts in each.
class RealMessageBoxes : public wxModalDialogHook
{
public:
    explicit RealMessageBoxes(std::function<void(wxGenericMessageDialog&)> look)
        : m_look(std::move(look))
    {
        Register();
    }
    ~RealMessageBoxes() override { Unregister(); }

    int count = 0;

private:
    int Enter(wxDialog* dialog) override
    {
        auto* box = dynamic_cast<wxGenericMessageDialog*>(dialog);
        if (box == nullptr)
            return wxID_CANCEL;
        if (IsMessageBoxEnteredAgain(*box))
            return wxID_NONE;
        ++count;
        return RunMessageBoxForReal(*box, m_look);
    }
    void Exit(wxDialog*) override {}

    std::function<void(wxGenericMessageDialog&)> m_look;
};

using MessageBoxes = GuiTest;

// Where a dialog of the module puts its OK and Cancel (UIDlgContainer::CreateOKCancelUIs), on
// the screen: {OK, Cancel}.
std::pair<wxRect, wxRect> ModuleDialogsOKAndCancel(wxWindow& parent)
{
    UIDlgContainer dialog(&parent, L"Dialog");
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    dialog.CreateOKCancelUIs(row, wxALL, 5);
    dialog.SetSizerAndFit(row);
    dialog.Show();
    EXPECT_TRUE(PumpUntil([&dialog] { return dialog.IsShownOnScreen(); }));
    const wxWindow* ok = dialog.FindWindow(wxID_OK);
    const wxWindow* cancel = dialog.FindWindow(wxID_CANCEL);
    EXPECT_NE(ok, nullptr);
    EXPECT_NE(cancel, nullptr);
    if (ok == nullptr || cancel == nullptr)
        return {};
    return {ok->GetScreenRect(), cancel->GetScreenRect()};
}

// Gives the running box the keyboard as the pointer does where no window manager runs (the X
// server's focus follows the pointer); whether it has it.
bool TakeKeyboard(wxGenericMessageDialog& box)
{
    MoveMouseTo(MessageBoxScreenRect(box).GetPosition() + wxSize(4, 4));
    return PumpUntil([&box] { return box.IsActive(); });
}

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
        RealMessageBoxes boxes([&](wxGenericMessageDialog& box) {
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

TEST_F(MessageBoxes, ButtonsStandInTheOrderOfTheModulesOKAndCancelNotOKBeforeCancel)
{
    // A user who clicks by habit where every dialog of the module has its OK must not decline,
    // nor accept where it has its Cancel.
    const auto [moduleOK, moduleCancel] = ModuleDialogsOKAndCancel(Frame());
    ASSERT_FALSE(moduleOK.IsEmpty());
    const bool okRightOfCancel = moduleOK.GetLeft() > moduleCancel.GetLeft();
    const ScopedStringTable german(wxLANGUAGE_GERMAN, TableSource::Shipped);
    ASSERT_TRUE(german.IsLoaded());
    struct Case
    {
        const char* name;
        long style;
        int accepting;              // the button that stands where OK stands
        std::vector<int> declining; // the buttons that stand on Cancel's side of it
    };
    const Case cases[] = {
        {"ok-cancel", wxOK | wxCANCEL, wxID_OK, {wxID_CANCEL}},
        {"ok-cancel-question", wxOK | wxCANCEL | wxICON_QUESTION, wxID_OK, {wxID_CANCEL}},
        {"yes-no", wxYES_NO | wxICON_EXCLAMATION, wxID_YES, {wxID_NO}},
        {"yes-no-cancel", wxYES_NO | wxCANCEL | wxICON_QUESTION, wxID_YES, {wxID_NO, wxID_CANCEL}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<int, wxRect> buttons;
        RealMessageBoxes boxes([&](wxGenericMessageDialog& box) {
            buttons = MessageBoxButtonRects(box);
            EXPECT_TRUE(SaveScreenshot(MessageBoxScreenRect(box),
                                       std::string("german-message-box-order-") + c.name));
            AnswerMessageBox(box, c.declining.front());
        });
        (void)ShowMessageBox(wxString::FromUTF8("Die Vorgabe wird gelöscht."), "Vorgaben", c.style,
                             &Frame());
        ASSERT_EQ(boxes.count, 1);
        ASSERT_EQ(buttons.count(c.accepting), 1u);
        const wxRect accepting = buttons[c.accepting];
        for (const int id : c.declining) {
            ASSERT_EQ(buttons.count(id), 1u) << id;
            const wxRect declining = buttons[id];
            EXPECT_EQ(accepting.GetLeft() > declining.GetLeft(), okRightOfCancel)
                << "button " << c.accepting << " at x " << accepting.GetLeft() << ", " << id
                << " at x " << declining.GetLeft();
            EXPECT_FALSE(accepting.Intersects(declining));
            EXPECT_EQ(accepting.GetTop(), declining.GetTop()) << "one row";
        }
    }
}

TEST_F(MessageBoxes, EscapeDeclinesAndReturnAnswersTheDefaultButton)
{
    // Escape answers Cancel, No where the box has no Cancel, and closes a box of OK alone.
    struct Case
    {
        const char* name;
        long style;
        int escape; // what Escape answers
        int enter;  // what Return answers
    };
    const Case cases[] = {
        {"ok", wxOK | wxICON_INFORMATION, wxOK, wxOK},
        {"ok-cancel", wxOK | wxCANCEL | wxICON_QUESTION, wxCANCEL, wxOK},
        {"yes-no", wxYES_NO | wxICON_QUESTION, wxNO, wxYES},
        {"yes-no-cancel", wxYES_NO | wxCANCEL, wxCANCEL, wxYES},
    };
    for (const Case& c : cases) {
        for (const int key : {WXK_ESCAPE, WXK_RETURN}) {
            SCOPED_TRACE(std::string(c.name) + (key == WXK_ESCAPE ? ", Escape" : ", Return"));
            RealMessageBoxes boxes([&c, key](wxGenericMessageDialog& box) {
                if (key == WXK_ESCAPE) {
                    EXPECT_TRUE(SaveScreenshot(MessageBoxScreenRect(box),
                                               std::string("message-box-keys-") + c.name));
                }
                if (!TakeKeyboard(box)) {
                    ADD_FAILURE() << "the box has no keyboard focus";
                    box.EndModal(wxID_ABORT);
                    return;
                }
                PressKey(key);
                if (!PumpUntil([&box] { return !box.IsModal(); })) {
                    ADD_FAILURE() << "the key left the box open";
                    box.EndModal(wxID_ABORT);
                }
            });
            EXPECT_EQ(ShowMessageBox("The preset will be deleted.", "Presets", c.style, &Frame()),
                      key == WXK_ESCAPE ? c.escape : c.enter);
            EXPECT_EQ(boxes.count, 1);
        }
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
