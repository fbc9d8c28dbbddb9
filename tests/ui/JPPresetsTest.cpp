/*
 * Drives the preset choosers the way their owner does: CreateUI makes the drop-down, InitPresetsUI
 * fills it from the session's presets, and OnPresetsSel reacts to a chosen index. The tests set
 * the list's selection themselves before calling OnPresetsSel, because wxChoice::SetSelection
 * sends no event. Results are read back from the list, the model and the presets file. Indexes
 * depend on the fixed entries at the front: three with the printer's default, two in the tab
 * chooser, so the first preset is at 3 or at 2.
 */
#include "Presets.h"

#include "FileContents.h"
#include "JPPresets.h"
#include "JPTabPresets.h"

#include <wx/choice.h>
#include <wx/filefn.h>
#include <wx/utils.h>

#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <sstream>

namespace {

// Keeps the display order, so one comparison checks which entries exist and where they stand.
std::vector<std::wstring> Entries(const wxChoice& choice)
{
    std::vector<std::wstring> entries;
    for (unsigned i = 0; i < choice.GetCount(); ++i)
        entries.push_back(choice.GetString(i).ToStdWstring());
    return entries;
}

// In the session's own data folder.
wxString PresetsFolder()
{
    return wxGetenv("XDG_CONFIG_HOME");
}

wxString PresetsFile()
{
    return PresetsFolder() + "/presets.xml";
}

} // namespace

TEST_F(PresetsTest, TheChooserListsItsFixedEntriesThenThePresets)
{
    JPPresets withDefault(Id(), PresetsFile(), true);
    JPTabPresets tabs(Id(), PresetsFile());
    wxChoice* list = withDefault.CreateUI(&Frame(), wxID_ANY, wxDefaultPosition, wxDefaultSize);
    wxChoice* tabList = tabs.CreateUI(&Frame(), wxID_ANY, wxDefaultPosition, wxDefaultSize);
    withDefault.InitPresetsUI("");
    tabs.InitPresetsUI("");
    EXPECT_EQ(Entries(*list), (std::vector<std::wstring>{L"Save Preset...", L"Manage Presets...",
                                                         L"Printer's Default"}));
    EXPECT_EQ(Entries(*tabList), (std::vector<std::wstring>{L"Save Preset...",
                                                            L"Manage Presets..."}));
    EXPECT_EQ(list->GetSelection(), wxNOT_FOUND);

    Session().AddPreset(L"Draft", {});
    Session().AddPreset(L"Final", {});
    // Filling again rebuilds the list from the model: Draft lands at 3 and Final at 4, behind the
    // three fixed entries.
    withDefault.InitPresetsUI("final");
    EXPECT_EQ(Entries(*list),
              (std::vector<std::wstring>{L"Save Preset...", L"Manage Presets...",
                                         L"Printer's Default", L"Draft", L"Final"}));
    EXPECT_EQ(list->GetSelection(), 4) << "selected ignoring case";
    // The name comes back in the preset's own spelling, not in the one passed to InitPresetsUI.
    EXPECT_EQ(withDefault.GetSelectName(), "Final");
    withDefault.InitPresetsUI("Unknown");
    EXPECT_EQ(list->GetSelection(), 4) << "an unknown name keeps the index";
    tabs.InitPresetsUI("DRAFT");
    EXPECT_EQ(tabList->GetSelection(), 2);
}

TEST_F(PresetsTest, ACancelledSaveChangesNothingAndShowsTheLastPresetAgain)
{
    Session().AddPreset(L"Draft", {{L"*Duplex", L"DuplexNoTumble"}});
    const wxString file = PresetsFile();
    JPPresets presets(Id(), file, true);
    wxChoice* list = presets.CreateUI(&Frame(), wxID_ANY, wxDefaultPosition, wxDefaultSize);
    presets.InitPresetsUI("");

    list->SetSelection(0);
    // Starts different from the expected result, so the check below proves that the dialog's
    // proposal was really copied here.
    wxString proposal = "?";
    wxTEST_DIALOG(presets.OnPresetsSel(&Frame(), 0),
                  ExpectPresetName("Other", wxID_CANCEL, &proposal));
    EXPECT_EQ(proposal, "") << "no preset was chosen yet";
    EXPECT_EQ(list->GetSelection(), 0) << "the save entry stays shown";

    // Choosing Draft gives the chooser a preset to remember; the second cancelled save must both
    // propose it and go back to it.
    list->SetSelection(3);
    presets.OnPresetsSel(&Frame(), 3);
    list->SetSelection(0);
    wxTEST_DIALOG(presets.OnPresetsSel(&Frame(), 0),
                  ExpectPresetName("Other", wxID_CANCEL, &proposal));
    EXPECT_EQ(proposal, "Draft");
    EXPECT_EQ(list->GetSelection(), 3) << "the last chosen preset is shown again";
    EXPECT_EQ(Session().Names(), std::vector<std::wstring>{L"Draft"});
    EXPECT_FALSE(wxFileExists(file));
}

TEST_F(PresetsTest, SavingUnderAnExistingNameInOtherCaseReplacesIt)
{
    Session().AddPreset(L"Draft", {{L"*Duplex", L"None"}}, {}, L"1000");
    Session().AddPreset(L"Final", {});
    // The current value differs from the stored None, so finding DuplexNoTumble in the preset
    // later shows that the save took the current settings.
    ASSERT_EQ(Model().SetControlCurrentSetting(L"*Duplex", L"DuplexNoTumble"), kModelResultOk);
    const wxString file = PresetsFile();
    JPPresets presets(Id(), file, true);
    wxChoice* list = presets.CreateUI(&Frame(), wxID_ANY, wxDefaultPosition, wxDefaultSize);
    presets.InitPresetsUI("");

    list->SetSelection(0);
    wxTEST_DIALOG(presets.OnPresetsSel(&Frame(), 0), ExpectPresetName("draft", wxID_OK));
    // Replacing removes the old entry and appends the new one with the typed spelling. Draft,
    // Final becomes Final, draft, which puts draft at list index 4.
    EXPECT_EQ(Session().Names(), (std::vector<std::wstring>{L"Final", L"draft"}));
    std::vector<KeyValue> settings;
    ASSERT_EQ(Model().GetJobTemplateSettings(L"draft", settings, TemplatePreset), kModelResultOk);
    // Searches for the pair because the saved preset may hold further settings.
    EXPECT_TRUE(std::any_of(settings.begin(), settings.end(), [](const KeyValue& setting) {
        return setting.key == L"*Duplex" && setting.value == L"DuplexNoTumble";
    }));
    CStdStr<wchar_t> stamp;
    Model().GetJobTemplateTimeStamp(L"draft", stamp);
    EXPECT_NE(stamp, L"1000");
    EXPECT_EQ(list->GetSelection(), 4);
    EXPECT_EQ(list->GetStringSelection(), "draft");
    EXPECT_NE(FileContents(file.ToStdString()).find("draft"), std::string::npos) << "the file is written";
}

TEST_F(PresetsTest, AChangedSettingHidesTheAppliedPresetWhichTheNextSaveProposes)
{
    Session().AddPreset(L"Duplex", {{L"*Duplex", L"DuplexNoTumble"}});
    JPPresets presets(Id(), PresetsFile(), true);
    wxChoice* list = presets.CreateUI(&Frame(), wxID_ANY, wxDefaultPosition, wxDefaultSize);
    presets.InitPresetsUI("");
    list->SetSelection(3);
    presets.OnPresetsSel(&Frame(), 3);
    EXPECT_EQ(Current(L"*Duplex"), L"DuplexNoTumble");
    EXPECT_EQ(list->GetSelection(), 3);

    // With m_applying set, ResetPreset leaves the selection alone; otherwise the settings changed
    // by applying a preset could clear the very entry just chosen.
    presets.m_applying = true;
    presets.ResetPreset();
    EXPECT_EQ(list->GetSelection(), 3) << "while the owner applies";
    presets.m_applying = false;
    presets.ResetPreset();
    EXPECT_EQ(list->GetSelection(), wxNOT_FOUND);
    // Hiding the entry does not forget the name: nothing is selected now, yet the save dialog
    // still proposes Duplex.
    wxString proposal;
    list->SetSelection(0);
    wxTEST_DIALOG(presets.OnPresetsSel(&Frame(), 0),
                  ExpectPresetName("", wxID_CANCEL, &proposal));
    EXPECT_EQ(proposal, "Duplex");

    list->SetSelection(2);
    // Sets the chooser's own index to match the list without going through OnPresetsSel, so the
    // printer's default is shown as chosen but not applied here.
    presets.m_selection = 2;
    presets.ResetPreset();
    EXPECT_EQ(list->GetSelection(), wxNOT_FOUND) << "nor the printer's default";
}

TEST_F(PresetsTest, TheMixedMediaWindowsApplyOnlyMixedMedia)
{
    struct Case
    {
        JP_UI_TYPE type;
        const wchar_t* duplex;
    };
    const Case cases[] = {{JPUITypeKRD, L"DuplexNoTumble"},
                          {JPUITypeMixedMedia, L"None"},
                          {JPUITypeImpose, L"None"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The model outlives each pass, so the setting and the preset are put back first;
        // otherwise the DuplexNoTumble applied in the first case would still be there in the
        // second.
        ASSERT_EQ(Model().SetControlCurrentSetting(L"*Duplex", L"None"), kModelResultOk);
        Model().DeleteJobTemplate(L"Duplex", TemplatePreset);
        Session().AddPreset(L"Duplex", {{L"*Duplex", L"DuplexNoTumble"}});
        // The type is set before the chooser is built and the preset applied. No list is created,
        // as ApplyPreset is called directly.
        Session().Session().SetUIType(c.type);
        JPPresets presets(Id(), PresetsFile(), true);
        presets.ApplyPreset("Duplex", TemplatePreset);
        EXPECT_EQ(Current(L"*Duplex"), c.duplex);
    }
}

// A save that fails tells the user; the presets stay in the model and the previous file is
// kept. Read-only folders do not stop root, so a file-size limit makes the write fail.
TEST_F(PresetsTest, AFailedSaveIsReportedAndKeepsThePreviousFile)
{
    const wxString file = PresetsFile();
    Session().AddPreset(L"Old", {});
    // Written while Old is the one preset added, which gives the small file that must survive the
    // failed save byte for byte.
    ASSERT_EQ(Model().SaveJobTemplates(file.ToStdWstring()), kModelResultOk);
    const std::string previous = FileContents(file.ToStdString());
    // Makes the next file too big for the limit: a name such as Filler 0 and the value
    // DuplexNoTumble are 22 characters, so 200 presets need at least 4400 bytes against 4096.
    for (int i = 0; i < 200; ++i)
        Session().AddPreset(L"Filler " + std::to_wstring(i), {{L"*Duplex", L"DuplexNoTumble"}});
    JPPresets presets(Id(), file, true);
    wxChoice* list = presets.CreateUI(&Frame(), wxID_ANY, wxDefaultPosition, wxDefaultSize);
    presets.InitPresetsUI("");

    // Exceeding the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write return an error that the save can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Lowers just the soft limit; the hard one stays, so the old value can be set again without
    // privileges.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    ShownMessage shown;
    list->SetSelection(0);
    wxTEST_DIALOG(presets.OnPresetsSel(&Frame(), 0), ExpectPresetName("New", wxID_OK),
                  ExpectMessage(shown));
    // The limit goes back before the signal handler, so no write can meet the small limit with the
    // default action in force.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(shown.message, "The presets could not be saved.");
    EXPECT_EQ(shown.caption, "Error");
    EXPECT_EQ(shown.style & wxICON_HAND, wxICON_HAND);
    EXPECT_EQ(FileContents(file.ToStdString()), previous);
    EXPECT_TRUE(Model().IsJobTemplate(L"New")) << "kept for the session";
    EXPECT_EQ(list->GetStringSelection(), "New");

    // Fails for another reason, with the normal limit back in place. The same record is passed
    // again, so its count goes from 1 to 2.
    JPPresets toFolder(Id(), PresetsFolder(), true);
    wxTEST_DIALOG(EXPECT_FALSE(toFolder.SavePresetsToFile(&Frame())), ExpectMessage(shown));
    EXPECT_EQ(shown.count, 2) << "a path that is a folder";
}
