/*
 * Checks how a switch control is wired to a partner control and to two Looseleaf controls, how
 * per-job settings decide a job's print range, and how numbered masters get their names. The
 * fixture adds one group to the model that ModelFixture supplies, and its helpers build controls
 * under fixed keywords. The model finds controls by these keywords, so tests create the controls
 * first and call the Init, job or update methods afterwards. Expected lists are compared as
 * vectors, which makes their order part of the check.
 */
#include "ModelFixture.h"

#include "../core/KeyValueTesting.h"
#include "QnNoteControl.h"
#include "QnUnknownSetting.h"

#include <string>

namespace {

using Keywords = std::vector<CStdStr<wchar_t>>;
using Pairs = std::vector<KeyValue>;

class VariableData : public ModelFixture
{
protected:
    // AddSplitToRecord places its controls in this group by keyword, so the group has to exist
    // before a test body runs.
    VariableData() { model->CreateGroup(KeyValue(L"FPVDP", L"Variable data"), false); }

    QnSettingControl* Control(const wchar_t* keyword) const
    {
        return model->FindSettingControl(keyword);
    }

    // A split-to-record sub-group: the switch and its partner, a range of 1 to 9999 or a
    // pick-one control.
    void AddSplitToRecord(bool partnerIsRange)
    {
        // Switch and partner are tied together by the shared sub-group keyword alone. The test
        // with a single control in the sub-group shows that nothing is wired without a second
        // member.
        AddOptions(L"*QnSplitToRec", {L"False", L"True"}, L"FPVDP")
            ->SetSubGroupKeyword(L"FPSplitToRecord");
        QnControl* partner =
            model->CreateControl(L"FPVDP", partnerIsRange ? UITypeIntegerRange : UITypePickOne, L"",
                                 KeyValue(L"*QnRecordSize", L"Records"), false);
        partner->SetSubGroupKeyword(L"FPSplitToRecord");
        if (partnerIsRange) {
            // The casts are unchecked and rely on UITypeIntegerRange producing a QnValueControl.
            // The minimum set here returns later as the value "1" that the switch gives its
            // partner.
            static_cast<QnValueControl*>(partner)->SetMinimum(1);
            static_cast<QnValueControl*>(partner)->SetMaximum(9999);
        }
    }

    // A Looseleaf control with "None" and the numbered masters formC1 to formC100.
    QnOptionControl* AddLooseleaf(const wchar_t* keyword)
    {
        QnOptionControl* control = AddOptions(keyword, {L"None"});
        // "None" takes index 0, so formCn sits at index n and the control starts with 101 options.
        // The option counts and index lists in later tests depend on this layout.
        for (int number = 1; number <= 100; ++number) {
            const std::wstring key = L"formC" + std::to_wstring(number);
            control->AddOption(KeyValue(key, std::to_wstring(number)), false);
        }
        return control;
    }

    static Pairs OptionNames(const QnOptionControl& control, std::initializer_list<int> indexes)
    {
        Pairs names;
        for (int index : indexes) {
            // The pointer is used without a null check, so callers may pass only indexes that
            // exist.
            const QnOption* option = control.GetOptionByOptionIndex(index);
            names.emplace_back(option->GetKey(), option->GetDisplayName());
        }
        return names;
    }
};

TEST_F(VariableData, SplitToRecordDisablesItsPartnerWhenOffAndLooseleafWhenOn)
{
    AddSplitToRecord(/*partnerIsRange=*/true);
    AddOptions(L"*QnPageRange", {L"All"});
    AddLooseleaf(L"*QnUseMaster");
    AddLooseleaf(L"*QnCreateMaster");
    model->InitSplitRecControls();

    // The record size goes to the minimum of its range, the page range is emptied, and both
    // Looseleaf controls go back to "None".
    EXPECT_EQ(Control(L"*QnSplitToRec")->GetUpdateKeyValues(),
              (Pairs{{L"*QnRecordSize", L"1"},
                     {L"*QnPageRange", L""},
                     {L"*QnUseMaster", L"None"},
                     {L"*QnCreateMaster", L"None"}}));
    struct Case
    {
        const wchar_t* split;
        bool partnerEnabled;
        bool looseleafEnabled;
    };
    // The two cases run on the same model. After "False" has disabled the partner, "True" must
    // enable it again and disable the Looseleaf controls instead, so neither state may stick.
    for (const Case& c : {Case{L"False", false, true}, Case{L"True", true, false}}) {
        model->SetControlCurrentSetting(L"*QnSplitToRec", c.split);
        EXPECT_EQ(Control(L"*QnRecordSize")->Enabled(), c.partnerEnabled) << c.split;
        EXPECT_EQ(Control(L"*QnUseMaster")->Enabled(), c.looseleafEnabled) << c.split;
        EXPECT_EQ(Control(L"*QnCreateMaster")->Enabled(), c.looseleafEnabled) << c.split;
    }
}

TEST_F(VariableData, APartnerWithoutARangeIsUpdatedToAnEmptyValue)
{
    AddSplitToRecord(/*partnerIsRange=*/false);
    model->InitSplitRecControls();
    // A pick-one partner has no minimum to offer, hence its empty value. The page range keeps its
    // pair, with an empty keyword, although no such control exists, while absent Looseleaf
    // controls add no pair.
    EXPECT_EQ(Control(L"*QnSplitToRec")->GetUpdateKeyValues(),
              (Pairs{{L"*QnRecordSize", L""}, {L"", L""}}))
        << "no page range and no Looseleaf control: only the partner and the empty page range";
}

TEST_F(VariableData, ASplitToRecordSubGroupOfOneControlStaysUnwired)
{
    // The switch is the only member of its sub-group, so there is no partner. *QnUseMaster exists
    // but still gets no disabling condition.
    AddOptions(L"*QnSplitToRec", {L"False", L"True"}, L"FPVDP")
        ->SetSubGroupKeyword(L"FPSplitToRecord");
    AddLooseleaf(L"*QnUseMaster");
    model->InitSplitRecControls();
    EXPECT_TRUE(Control(L"*QnSplitToRec")->GetUpdateKeyValues().empty());
    EXPECT_TRUE(Control(L"*QnUseMaster")->GetDisablingConditions().empty());
}

TEST_F(VariableData, SplitToRecordAndLooseleafJobsAreReadPerJobAndDisabledByBits)
{
    AddSplitToRecord(/*partnerIsRange=*/true);
    AddLooseleaf(L"*QnUseMaster");
    AddLooseleaf(L"*QnCreateMaster");
    CreateSelectedJobs(3);
    // Job 0 splits and uses no master, job 1 names a master and has no split setting, and job 2
    // holds the no-setting marker.
    model->SetJobControlSetting(0, KeyValue(L"*QnSplitToRec", L"True"));
    model->SetJobControlSetting(0, KeyValue(L"*QnUseMaster", L"None"));
    model->SetJobControlSetting(1, KeyValue(L"*QnUseMaster", L"formC3"));
    model->SetJobControlSetting(2, KeyValue(L"*QnUseMaster", GetUnknownSetting()));
    // Job number -1 stands for the controls' current settings rather than for a job, so these two
    // calls decide the checks made with -1.
    model->SetControlCurrentSetting(L"*QnSplitToRec", L"True");
    model->SetControlCurrentSetting(L"*QnUseMaster", L"formC1");

    EXPECT_TRUE(model->IsSplitToRecJob(0));
    EXPECT_FALSE(model->IsSplitToRecJob(1));
    EXPECT_TRUE(model->IsSplitToRecJob(-1));
    // Only a named master counts: "None" and the marker both give false, and so does job 3, which
    // is past the last of the three jobs.
    EXPECT_FALSE(model->IsUseLooseleafJob(0));
    EXPECT_TRUE(model->IsUseLooseleafJob(1));
    EXPECT_FALSE(model->IsUseLooseleafJob(2));
    EXPECT_FALSE(model->IsUseLooseleafJob(3));
    EXPECT_TRUE(model->IsUseLooseleafJob(-1));

    // Entry i applies to job i. Job 0 keeps its split controls and loses the Looseleaf ones, and
    // job 1 is the reverse. Job 2 has no entry in either list and stays enabled.
    model->SetSplitToRecordEnabled({true, false});
    model->SetLooseleafEnabled({false, true});
    struct Case
    {
        int32_t job;
        const wchar_t* keyword;
        bool enabled;
    };
    const Case cases[] = {
        {0, L"*QnSplitToRec", true},  {0, L"*QnRecordSize", true}, {1, L"*QnSplitToRec", false},
        {1, L"*QnRecordSize", false}, {0, L"*QnUseMaster", false}, {0, L"*QnCreateMaster", false},
        {1, L"*QnUseMaster", true},   {2, L"*QnUseMaster", true},
    };
    for (const Case& c : cases) {
        // Starting from the opposite of the expected value makes the check fail if the call leaves
        // its output untouched.
        bool enabled = !c.enabled;
        model->GetJobControlEnabled(c.job, c.keyword, enabled);
        EXPECT_EQ(enabled, c.enabled)
            << "job " << c.job << ' ' << testing::PrintToString(c.keyword);
    }

    QnControlInfo withoutControls(false, true, ScopeJobManagement, PdlPostScript, LanguageDefault);
    EXPECT_FALSE(withoutControls.IsSplitToRecJob(-1));
    EXPECT_FALSE(withoutControls.IsUseLooseleafJob(-1));
}

TEST_F(VariableData, CreatesFourHiddenRangeTexts)
{
    EXPECT_EQ(model->InitVDPControls(), kModelResultOk);
    Keywords keys;
    QnControlInfo::GetVDPRangeKeys(keys);
    EXPECT_EQ(keys, (Keywords{L"*QnInpPrintRange", L"*QnInpPrintUnits", L"*QnOutPrintRange",
                              L"*QnOutPrintUnits"}));
    // Comparing the whole group with the keys shows that FPJobInfo holds these four controls, in
    // this order, and nothing else.
    Keywords jobInfo;
    model->GetGroupControls(L"FPJobInfo", jobInfo, false);
    EXPECT_EQ(jobInfo, keys);
    const wchar_t* const names[] = {L"VDPInpPrintRange", L"VDPInpPrintUnits", L"VDPOutPrintRange",
                                    L"VDPOutPrintUnits"};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        QnControl* control = model->FindQnControlFromKeyword(keys[i]);
        EXPECT_EQ(control->GetDisplayName(), names[i]);
        EXPECT_EQ(model->GetTextControlMaxLength(keys[i]), 1024);
        // Reset runs before the check because the hidden state has to survive it.
        control->Reset();
        EXPECT_TRUE(control->IsHidden()) << "hidden for good";
    }
}

TEST_F(VariableData, AJobsRangeIsItsOutputRangeElseItsInputRange)
{
    model->InitVDPControls();
    CreateSelectedJobs(4);
    struct Case
    {
        const wchar_t* output;
        const wchar_t* input;
        bool defined;
        const wchar_t* range;
    };
    // The cases keep a pointer into this string, so it must outlive them.
    const std::wstring unknown = GetUnknownSetting();
    // Case i is applied to job i. A usable output range wins over the input range; an empty or
    // unknown one falls back to the input, and without either no range is defined.
    const Case cases[] = {
        {L"5-9", L"1-10", true, L"5-9"},
        {L"", L"1-10", true, L"1-10"},
        {unknown.c_str(), L"2-", true, L"2-"},
        {L"", L"", false, L""},
    };
    for (int32_t job = 0; job < 4; ++job) {
        const Case& c = cases[job];
        model->SetJobControlSetting(job, KeyValue(L"*QnOutPrintRange", c.output));
        model->SetJobControlSetting(job, KeyValue(L"*QnInpPrintRange", c.input));
        // The old content must be replaced even when no range is defined, as the last case expects
        // an empty string.
        CStdStr<wchar_t> range = L"stale";
        EXPECT_EQ(model->IsJobVDPRangeDefined(range, job), c.defined) << job;
        EXPECT_EQ(range, c.range) << job;
    }
    CStdStr<wchar_t> range = L"stale";
    EXPECT_FALSE(model->IsJobVDPRangeDefined(range, 4)) << "no such job";
    EXPECT_EQ(range, L"");
}

TEST_F(VariableData, AMasterNamedByTheJobBecomesAnOptionUntilTheNextReset)
{
    QnOptionControl* useMaster = AddLooseleaf(L"*QnUseMaster");
    AddLooseleaf(L"*QnCreateMaster");
    CreateSelectedJobs(2);
    // formC7 is one of the numbered options already and "None" names no master, so there is
    // nothing to add and the call fails.
    model->SetJobControlSetting(0, KeyValue(L"*QnUseMaster", L"formC7"));
    model->SetJobControlSetting(0, KeyValue(L"*QnCreateMaster", L"None"));
    EXPECT_EQ(model->UpdateLooseleafMasters(0), kModelResultFailed) << "no master named";

    model->SetJobControlSetting(1, KeyValue(L"*QnUseMaster", L"None"));
    // "Invoice" is not among the 101 options, so the update appends it and the count becomes 102.
    model->SetJobControlSetting(1, KeyValue(L"*QnCreateMaster", L"Invoice"));
    EXPECT_EQ(model->UpdateLooseleafMasters(1), kModelResultOk);
    int32_t count = 0;
    model->GetControlOptionCount(L"*QnCreateMaster", count);
    EXPECT_EQ(count, 102);
    CStdStr<wchar_t> name;
    model->GetControlOptionName(L"*QnCreateMaster", L"Invoice", name);
    EXPECT_EQ(name, L"Invoice");
    model->SetJobControlSetting(0, KeyValue(L"*QnCreateMaster", L"Invoice"));
    EXPECT_EQ(model->UpdateLooseleafMasters(0), kModelResultOk);
    EXPECT_EQ(model->UpdateLooseleafMasters(1), kModelResultOk);
    model->GetControlOptionCount(L"*QnCreateMaster", count);
    EXPECT_EQ(count, 102) << "a master named again is listed once";

    // A reset drops the added master and leaves the 101 options the control was built with.
    model->ResetControls();
    model->GetControlOptionCount(L"*QnCreateMaster", count);
    EXPECT_EQ(count, 101);
    useMaster->GetOptionCount(count);
    EXPECT_EQ(count, 101);

    QnControlInfo withoutLooseleaf(false, true, ScopeJobManagement, PdlPostScript, LanguageDefault);
    EXPECT_EQ(withoutLooseleaf.UpdateLooseleafMasters(0), kModelResultFailed);
}

TEST_F(VariableData, NamesTheNumberedMastersAfterTheServersMastersOnceMarked)
{
    QnOptionControl* useMaster = AddLooseleaf(L"*QnUseMaster");
    QnOptionControl* createMaster = AddLooseleaf(L"*QnCreateMaster");
    // This option lands at index 101, behind the numbered ones, where renaming must not reach it.
    createMaster->AddOption(KeyValue(L"Invoice", L"Invoice"), false);
    // The value of each pair is the master's number: "Invoice" belongs to formC3 and "Letterhead"
    // to formC100.
    const Pairs masters = {{L"Invoice", L"3"}, {L"Letterhead", L"100"}};

    EXPECT_FALSE(model->UpdateLooseleafNames(masters, L"Not Created")) << "not marked";
    EXPECT_EQ(OptionNames(*useMaster, {3}), (Pairs{{L"formC3", L"3"}}));

    // The mark allows one update: the call renames the options and clears the mark again.
    model->SetLooseleafNamesChanged(true);
    EXPECT_TRUE(model->UpdateLooseleafNames(masters, L"Not Created"));
    EXPECT_FALSE(model->GetLooseleafNamesChanged());
    for (const QnOptionControl* control : {useMaster, createMaster}) {
        // Number 1 has no pair in the list, so its name is built from the fallback text, as "1:
        // Not Created".
        EXPECT_EQ(OptionNames(*control, {0, 1, 3, 100}),
                  (Pairs{{L"None", L"None"},
                         {L"formC1", L"1: Not Created"},
                         {L"formC3", L"3: Invoice"},
                         {L"formC100", L"100: Letterhead"}}));
    }
    EXPECT_EQ(OptionNames(*createMaster, {101}), (Pairs{{L"Invoice", L"Invoice"}}))
        << "an option beyond the numbered ones keeps its name";

    // The mark is set, but every name already matches, so the result reports that nothing changed.
    model->SetLooseleafNamesChanged(true);
    EXPECT_FALSE(model->UpdateLooseleafNames(masters, L"Not Created")) << "nothing new";
}

} // namespace
