// The window's preset chooser: its place in the top panel and how the window passes its
// entries on.
#include "JobWindow.h"

#include "JPPresets.h"
#include "JPSpinButton.h"

#include "Screenshot.h"
#include "UserInput.h"

#include <wx/choice.h>

#include <chrono>

namespace {

void AddPreset(JPUISession& session, const std::wstring& name, const std::wstring& pageSize)
{
    ASSERT_EQ(session.GetControlInfo()->CreateJobTemplateFromSettings(
                  name, {{L"TimeStamp", L"1700000000"}, {L"*PageSize", pageSize}}, {},
                  TemplatePreset),
              0);
}

// What the toolkit sends when the user picks the entry.
void Pick(wxChoice& choice, int index)
{
    choice.SetSelection(index);
    wxCommandEvent picked(wxEVT_CHOICE, choice.GetId());
    picked.SetEventObject(&choice);
    picked.SetInt(index);
    choice.GetEventHandler()->ProcessEvent(picked);
}

class JobWindowPresets : public JobWindowTest
{
};

} // namespace

TEST_F(JobWindowPresets, TheTopPanelOffersThePresetsOnTheRight)
{
    Begin({{L"1", L"Report", {}}});
    JPFrame& frame = Build(1, [](JPUISession& session) {
        AddPreset(session, L"Letter draft", L"Letter");
        AddPreset(session, L"A4 final", L"A4");
    });
    ASSERT_NE(frame.GetPresets(), nullptr);
    wxChoice& choice = *frame.GetPresets()->m_choice;
    EXPECT_EQ(choice.GetCount(), 5u);
    EXPECT_EQ(choice.GetString(3), "Letter draft");
    EXPECT_EQ(choice.GetSelection(), wxNOT_FOUND);
    // Right of the job chooser's spin button, inside the window.
    const wxRect spin = frame.GetSpinButton()->GetScreenRect();
    const wxRect chooser = choice.GetScreenRect();
    EXPECT_GT(chooser.GetLeft(), spin.GetRight());
    EXPECT_LE(chooser.GetRight(), frame.GetScreenRect().GetRight());
    Pick(choice, 3);
    PumpEvents();
    EXPECT_TRUE(SaveScreenshot(*choice.GetParent(), "preset-chooser"));

    // The list dropped down (GTK puts the chosen entry over the field, so the window moves
    // down to leave room above it), and closed again.
    frame.Move(0, 150);
    PumpEvents();
    ClickOn(choice);
    PumpUntil([] { return false; }, std::chrono::milliseconds(500));
    const wxRect panel = choice.GetParent()->GetScreenRect();
    EXPECT_TRUE(SaveScreenshot(wxRect(panel.GetLeft(), panel.GetTop() - 120, panel.GetWidth(), 300),
                               "preset-chooser-list"));
    PressKey(WXK_ESCAPE);
    PumpEvents();
    EXPECT_EQ(choice.GetSelection(), 3);
}

TEST_F(JobWindowPresets, APickedPresetStaysShownUntilASettingChanges)
{
    Begin({{L"1", L"Report", {}}});
    JPFrame& frame = Build(1, [](JPUISession& session) {
        AddPreset(session, L"Letter draft", L"Letter");
    });
    wxChoice& choice = *frame.GetPresets()->m_choice;
    Pick(choice, 3);
    EXPECT_EQ(PageSizeOf(Model(), 0), L"Letter");
    EXPECT_EQ(choice.GetSelection(), 3);
    frame.SettingChanged();
    EXPECT_EQ(choice.GetSelection(), wxNOT_FOUND);

    Pick(choice, 2);
    EXPECT_EQ(PageSizeOf(Model(), 0), L"A4") << "the printer's default";
    EXPECT_EQ(frame.GetPresets()->m_selection, 2);
    frame.SettingChanged();
    EXPECT_EQ(choice.GetSelection(), wxNOT_FOUND);
}

TEST_F(JobWindowPresets, APresetLeavesAReadOnlyJobAlone)
{
    Begin({{L"1", L"Archived", {{L"status", L"archived"}, {L"PageSize", L"A4"}}},
           {L"2", L"Held", {{L"PageSize", L"A4"}}}});
    JPFrame& frame = Build(1, [](JPUISession& session) {
        AddPreset(session, L"Letter draft", L"Letter");
    });
    Pick(*frame.GetPresets()->m_choice, 3);
    EXPECT_EQ(PageSizeOf(Model(), 0), L"A4");
    EXPECT_EQ(PageSizeOf(Model(), 1), L"Letter");
}
