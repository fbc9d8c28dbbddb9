// Settings backup, restore and reset of the job-option container: what a backup holds, a
// restore that a cancelled constraint dialog stops, more selected jobs than stored values, the
// resets of one job and of every selected job, and the constraint-enforcement switches they
// turn off and must turn back on.
#include "OptionContainers.h"

#include "QnModelResult.h"

#include <wx/frame.h>

#include <map>

namespace {

using Dialogs = ScriptedConstraintDialogs;
using Values = std::vector<CStdStr<wchar_t>>;

// The keys whose constraint-enforcement switches the tests compare before and after a call. A
// switch left off for a key that is not listed here goes unnoticed, so add the key of any new
// conflict a test sets up.
const std::vector<std::wstring> FixtureKeys = {L"*PageSize",    L"*MediaType",      L"*Duplex",
                                               L"*QnPageRange", L"*QnVVPreference", L"*QnNotes1"};

// Adds per-job setters and a snapshot of the switches to the container fixture. The setters assert
// inside a void helper, so a failed one ends only the helper and the test body runs on with the
// failure recorded.
class SettingsBackup : public OptionContainerTest
{
protected:
    void SetJob(int32_t job, const wchar_t* key, const wchar_t* value)
    {
        ASSERT_EQ(Model().SetJobControlSetting(job, KeyValue(key, value)), kModelResultOk)
            << testing::PrintToString(std::wstring(key));
    }
    // Changes what a reset of this job aims for, not the job's present value; a test gets its
    // conflict by making the default one that the job's other values forbid.
    void SetJobDefault(int32_t job, const wchar_t* key, const wchar_t* value)
    {
        ASSERT_EQ(Model().SetJobControlDefaultSetting(job, KeyValue(key, value)), kModelResultOk);
    }
    // Returns a copy, so a snapshot taken before a call can be compared as a whole with one taken
    // after it, whatever the state each switch started in.
    std::map<std::wstring, bool> EnforcementSwitches() const
    {
        std::map<std::wstring, bool> switches;
        for (const std::wstring& key : FixtureKeys)
            switches[key] = Model().GetControlConstraintEnabled(key);
        return switches;
    }
};

} // namespace

// Backs up the same key twice with a change in between. The second backup must leave the first
// values in place, otherwise a later restore would bring back the changed setting instead of the
// original one.
TEST_F(SettingsBackup, HoldsOneValuePerSelectedJobAndKeepsTheFirst)
{
    struct Case
    {
        int jobs;
        Values expected;
    };
    // Without jobs the backup holds the one current value; with three jobs it holds three, in job
    // order. Job 0 is not set below, so its "Plain" also shows that unchanged jobs get an entry.
    const Case cases[] = {
        {0, {L"Gloss"}},
        {3, {L"Plain", L"Gloss", L"Heavyweight"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jobs);
        const long session = Open(c.jobs);
        JPUIContainer* container = AddContainer(session);
        if (c.jobs == 0) {
            ASSERT_EQ(Model().SetControlSetting(L"*MediaType", L"Gloss"), kModelResultOk);
        } else {
            SetJob(1, L"*MediaType", L"Gloss");
            SetJob(2, L"*MediaType", L"Heavyweight");
        }
        JPSettingsBackup backup;
        container->BackupSetting(session, L"*MediaType", backup);
        // Differs from at least one stored value in both cases, so a second backup that overwrote
        // the entry would show up in the comparison.
        ASSERT_EQ(Model().SetControlSetting(L"*MediaType", L"Heavyweight"), kModelResultOk);
        container->BackupSetting(session, L"*MediaType", backup);
        // An empty key must not create an entry; comparing the whole backup below would reveal
        // one.
        container->BackupSetting(session, L"", backup);

        const JPSettingsBackup expected = {{L"*MediaType", c.expected}};
        EXPECT_EQ(backup, expected);
    }
}

// The last argument of AddItem is the UI type: "*MediaType" with 1 is backed up, "*Duplex" with 0
// is left out.
TEST_F(SettingsBackup, BacksUpTheKeysOfItemsWithAUIType)
{
    const long session = Open();
    JPUIContainer* container = AddContainer(session);
    AddItem(container, L"*MediaType", 1);
    AddItem(container, L"*Duplex", 0);
    JPSettingsBackup backup;
    container->BackupSettings(session, backup);
    std::vector<CStdStr<wchar_t>> keys;
    JPUIContainer::GetBackupKeys(keys, backup);
    EXPECT_EQ(keys, Values{L"*MediaType"});
}

// A key in both backups keeps the target's value ("Plain", not "Gloss"), while a key found only in
// the source is added. Earlier backups therefore win when several are merged.
TEST_F(SettingsBackup, MergingNeverReplacesAValue)
{
    JPSettingsBackup to = {{L"*MediaType", {L"Plain"}}};
    const JPSettingsBackup from = {{L"*MediaType", {L"Gloss"}}, {L"*Duplex", {L"None"}}};
    JPUIContainer::UpdateBackupSettings(from, to);
    const JPSettingsBackup expected = {{L"*Duplex", {L"None"}}, {L"*MediaType", {L"Plain"}}};
    EXPECT_EQ(to, expected);
}

// Both options are moved off their starting values, but only "*MediaType" is named in the call.
// "*PageSize" staying at "Letter" shows that the reset keeps to the keys it is given.
TEST_F(SettingsBackup, PutsKeysBackToTheirPrinterDefaults)
{
    const long session = Open();
    JPUIContainer* container = AddContainer(session);
    ASSERT_EQ(Model().SetControlSetting(L"*MediaType", L"Gloss"), kModelResultOk);
    ASSERT_EQ(Model().SetControlSetting(L"*PageSize", L"Letter"), kModelResultOk);
    container->RestorePPDDefaults({L"*MediaType"});
    EXPECT_EQ(Current(L"*MediaType"), L"Plain");
    EXPECT_EQ(Current(L"*PageSize"), L"Letter");
}

// A restore is not rolled back on cancel. "*Duplex", restored before the dialog, keeps its new
// value, "*MediaType" stays "Plain", and "*PageSize", which comes after it, is not reached.
TEST_F(SettingsBackup, ARestoreStopsAtACancelledConstraintDialog)
{
    struct Case
    {
        Dialogs::Answer answer;
        bool restored;
        const wchar_t* media;
    };
    const Case cases[] = {
        {Dialogs::Cancel, false, L"Plain"},
        {Dialogs::OK, true, L"Gloss"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.restored);
        const long session = Open();
        JPUIContainer* container = AddContainer(session);
        // Printer 2 blocks Gloss: the second key of the backup needs the dialog.
        const JPSettingsBackup backup = {{L"*Duplex", {L"DuplexNoTumble"}},
                                         {L"*MediaType", {L"Gloss"}},
                                         {L"*PageSize", {L"Letter"}}};
        ASSERT_EQ(Model().SetControlSetting(L"*QnVVPreference", L"P2"), kModelResultOk);
        // One switch starts off, so a restore that simply turned every switch on at the end would
        // fail the comparison as well as one that left them off.
        Model().SetControlConstraintEnabled(L"*PageSize", false);
        const CStdStr<wchar_t> pageSizeBefore = JobValue(0, L"*PageSize");
        const std::map<std::wstring, bool> switches = EnforcementSwitches();
        m_dialogs.Then(c.answer, {{L"*QnVVPreference", L"P1"}, {L"*MediaType", L"Gloss"}});
        // Drops the calls the setup caused, so that those found below come from the restore
        // itself.
        Calls().clear();

        EXPECT_EQ(container->RestoreControlsSettings(session, backup), c.restored);

        EXPECT_EQ(JobValue(0, L"*Duplex"), L"DuplexNoTumble");
        EXPECT_EQ(JobValue(0, L"*MediaType"), c.media);
        EXPECT_EQ(JobValue(0, L"*PageSize"), c.restored ? L"Letter" : pageSizeBefore);
        EXPECT_EQ(Current(L"*Duplex"), L"DuplexNoTumble") << "the restored keys are reloaded";
        // These are expected after a cancel too, even for "*PageSize", whose value was not
        // touched: the display has to catch up with a restore that stopped halfway.
        for (const char* call : {"Update *Duplex everywhere", "Update *MediaType everywhere",
                                 "Update *PageSize everywhere", "SettingChanged"})
            EXPECT_NE(std::find(Calls().begin(), Calls().end(), call), Calls().end()) << call;
        EXPECT_EQ(EnforcementSwitches(), switches);
        // Only the Gloss conflict opens a dialog; "*Duplex" and "*PageSize" go in without one. The
        // list is then emptied so the next case counts from zero.
        EXPECT_EQ(m_dialogs.m_opened.size(), 1u);
        m_dialogs.m_opened.clear();
    }
}

// Values are matched to jobs by position. With two stored values and three jobs, job 2 has no
// counterpart and must keep its own "Plain" rather than take the last value or an empty one.
TEST_F(SettingsBackup, ARestoreLeavesJobsBeyondTheStoredValuesAlone)
{
    const long session = Open(3);
    JPUIContainer* container = AddContainer(session);
    const JPSettingsBackup backup = {{L"*MediaType", {L"Gloss", L"Heavyweight"}}};
    SetJob(2, L"*Duplex", L"DuplexNoTumble");
    SetJob(2, L"*MediaType", L"Plain");

    EXPECT_TRUE(container->RestoreControlsSettings(session, backup));
    EXPECT_EQ(JobValue(0, L"*MediaType"), L"Gloss");
    EXPECT_EQ(JobValue(1, L"*MediaType"), L"Heavyweight");
    EXPECT_EQ(JobValue(2, L"*MediaType"), L"Plain");
}

// The container holds a single item, yet the reset must reach the keys that belong to it:
// "*PageSize" takes the custom width and height along, "*QnPageRange" the four range and unit
// keys. "*MediaType" has no such companions here, so the custom width and print range keep their
// changed values.
TEST_F(SettingsBackup, ResetsTheKeysThatGoWithTheContainersOptions)
{
    struct Case
    {
        const wchar_t* itemKey;
        std::vector<KeyValue> changed; // job values that differ from the job's defaults
        bool reset;
    };
    const Case cases[] = {
        {L"*PageSize",
         {{L"*QnCustomPageSizeWidth", L"500"}, {L"*QnCustomPageSizeHeight", L"700"}},
         true},
        {L"*QnPageRange",
         {{L"*QnInpPrintRange", L"1-3"},
          {L"*QnOutPrintRange", L"2"},
          {L"*QnInpPrintUnits", L"Sheets"},
          {L"*QnOutPrintUnits", L"Records"}},
         true},
        {L"*MediaType",
         {{L"*QnCustomPageSizeWidth", L"500"}, {L"*QnInpPrintRange", L"1-3"}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.itemKey)));
        const long session = Open();
        JPUIContainer* container = AddContainer(session);
        AddItem(container, c.itemKey);
        std::vector<CStdStr<wchar_t>> defaults;
        for (const KeyValue& pair : c.changed) {
            KeyValue preset(pair.key, L"");
            ASSERT_GE(Model().GetJobControlDefaultSetting(0, preset), 0);
            defaults.push_back(preset.value);
            // A value equal to its default would look the same whether or not the reset touched
            // it.
            ASSERT_NE(preset.value, pair.value);
            SetJob(0, pair.key.c_str(), pair.value.c_str());
        }

        container->ResetJobsSettings(session, /*update=*/true);

        for (std::size_t i = 0; i < c.changed.size(); ++i) {
            SCOPED_TRACE(testing::PrintToString(std::wstring(c.changed[i].key)));
            EXPECT_EQ(JobValue(0, c.changed[i].key), c.reset ? defaults[i] : c.changed[i].value);
        }
    }
}

// The current lock is set opposite to the default lock. With scope 5 the reset copies the default,
// so the option ends up locked; with scope 1 it leaves the lock as it was, off.
TEST_F(SettingsBackup, AResetPutsTheDefaultLocksBackInTheLockingUIType)
{
    struct Case
    {
        JPUIScope scope;
        bool locked;
    };
    for (const Case& c : {Case{5, true}, Case{1, false}}) { // scope 5: UI type 2
        SCOPED_TRACE(c.scope);
        const long session = Open(1, c.scope);
        JPUIContainer* container = AddContainer(session);
        ASSERT_EQ(Model().SetControlDefaultLocked(L"*MediaType", true), kModelResultOk);
        ASSERT_EQ(Model().SetControlLocked(L"*MediaType", false), kModelResultOk);
        std::vector<CStdStr<wchar_t>> changed;

        EXPECT_TRUE(container->RestoreControlDefaultSettings(session, {L"*MediaType"}, 0, changed));
        // Starts at the wrong answer, so a call that does not fill it in fails the test.
        bool locked = !c.locked;
        Model().GetControlLocked(L"*MediaType", locked);
        EXPECT_EQ(locked, c.locked);
    }
}

// The first conflict is accepted and the second cancelled. What the accepted dialog set stays,
// "*Duplex" at "DuplexTumble" and "*MediaType" at "Plain", but the note keeps "own note" although
// its default raised no conflict: plain resets are not kept once the call is cancelled.
TEST_F(SettingsBackup, ACancelledResetKeepsTheResolutionsAcceptedBefore)
{
    const long session = Open();
    JPUIContainer* container = AddContainer(session);
    SetJob(0, L"*MediaType", L"Heavyweight");
    SetJob(0, L"*PageSize", L"Letter");
    SetJobDefault(0, L"*Duplex", L"DuplexTumble");   // Heavyweight forbids it
    SetJobDefault(0, L"*QnPageRange", L"Odd");       // Letter forbids it
    SetJobDefault(0, L"*QnNotes1", L"default note"); // reset without a conflict
    SetJob(0, L"*QnNotes1", L"own note");
    const std::map<std::wstring, bool> switches = EnforcementSwitches();
    m_dialogs.Then(Dialogs::OK, {{L"*MediaType", L"Plain"}, {L"*Duplex", L"DuplexTumble"}});
    m_dialogs.Then(Dialogs::Cancel);
    std::vector<CStdStr<wchar_t>> changed;

    EXPECT_FALSE(container->RestoreControlDefaultSettings(
        session, {L"*QnNotes1", L"*Duplex", L"*QnPageRange"}, 0, changed));

    EXPECT_EQ(JobValue(0, L"*QnNotes1"), L"own note");
    EXPECT_EQ(JobValue(0, L"*Duplex"), L"DuplexTumble");
    EXPECT_EQ(JobValue(0, L"*MediaType"), L"Plain");
    EXPECT_EQ(JobValue(0, L"*QnPageRange"), L"All");
    // Lists the key a resolution altered beyond those asked for; "*Duplex" was asked for, so it is
    // not in it.
    EXPECT_EQ(changed, Values{L"*MediaType"});
    EXPECT_EQ(EnforcementSwitches(), switches);
    ASSERT_EQ(m_dialogs.m_opened.size(), 2u);
    EXPECT_FALSE(m_dialogs.m_opened[0].apply);
}

// Only job 0 has a conflict: Heavyweight against its default "DuplexTumble". Cancelling leaves
// that job at "None" but must not keep job 1 from being reset.
TEST_F(SettingsBackup, AResetOfEveryJobRestoresTheEnforcementSwitches)
{
    for (Dialogs::Answer answer : {Dialogs::OK, Dialogs::Cancel}) {
        SCOPED_TRACE(answer);
        const long session = Open(2);
        JPUIContainer* container = AddContainer(session);
        SetJob(0, L"*MediaType", L"Heavyweight");
        SetJobDefault(0, L"*Duplex", L"DuplexTumble");
        // Moves job 1 off its default, so its return to "None" is visible.
        SetJob(1, L"*Duplex", L"DuplexNoTumble");
        Model().SetControlConstraintEnabled(L"*QnPageRange", false);
        const std::map<std::wstring, bool> switches = EnforcementSwitches();
        std::vector<int32_t> selected;
        Model().GetJobSelected(selected);
        m_dialogs.Then(answer, {{L"*MediaType", L"Plain"}, {L"*Duplex", L"DuplexTumble"}});
        // Passed in as the keys to reset and read back afterwards: accepting the dialog appends
        // "*MediaType", cancelling leaves the list as it was.
        std::vector<CStdStr<wchar_t>> keys = {L"*Duplex", L"*QnPageRange"};

        container->ResetJobsControlSettings(session, keys, /*update=*/true);

        EXPECT_EQ(EnforcementSwitches(), switches);
        EXPECT_EQ(Model().SelectedJobs(), selected) << "the constraint checks consider all again";
        const bool accepted = answer == Dialogs::OK;
        EXPECT_EQ(JobValue(0, L"*Duplex"), accepted ? L"DuplexTumble" : L"None");
        EXPECT_EQ(JobValue(1, L"*Duplex"), L"None") << "the other job is reset in any case";
        const Values expected = accepted ? Values{L"*Duplex", L"*QnPageRange", L"*MediaType"}
                                         : Values{L"*Duplex", L"*QnPageRange"};
        EXPECT_EQ(keys, expected) << "the keys a resolution changed are added";
        m_dialogs.m_opened.clear();
    }
}

// The job goes from "True" back to "False" without a dialog, and the list of changed keys stays
// empty even though the value did change.
TEST_F(SettingsBackup, AMixedMediaDefaultThatIsNotInUseNeedsNoConstraintCheck)
{
    const long session = Open();
    JPUIContainer* container = AddContainer(session);
    const CStdStr<wchar_t> key = Model().GetMixedMediaKey();
    ASSERT_EQ(key, L"*QnMMInUse");
    KeyValue preset(key, L"");
    Model().GetJobControlDefaultSetting(0, preset);
    // Guards the premise: with a default of "True" this test would cover a different case.
    ASSERT_NE(preset.value, L"True");
    SetJob(0, key.c_str(), L"True");
    std::vector<CStdStr<wchar_t>> changed;

    EXPECT_TRUE(container->RestoreMixedMediaDefaultSettings(session, 0, changed));
    EXPECT_TRUE(changed.empty());
    EXPECT_TRUE(m_dialogs.m_opened.empty());
    EXPECT_EQ(JobValue(0, key), L"False");
}
