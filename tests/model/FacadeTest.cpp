/*
 * Checks the calls of the model that find a control by its keyword, above all what they answer
 * when the control is missing or of the wrong kind. A table pairs each call with its failure
 * value, the keywords that must produce it and, where possible, one that must not. One test walks
 * the whole table on a single model, so a row sees the changes made by the rows before it. The
 * remaining tests look at single rules for option lists, display texts and the separation of
 * current, default and job settings.
 */
#include "ModelFixture.h"

#include "QnOption.h"

namespace {

// A model with one control of each kind the facade tells apart.
class Facade : public ModelFixture
{
protected:
    Facade()
    {
        // The model takes ownership of the control through the unique_ptr. The control's flag is
        // the one the ControlHasFlag row asks for.
        model->AddControl(std::make_unique<QnControl>(model.get(), L"FPMedia",
                                                      KeyValue(L"*Label", L"Label"), UITypeNone,
                                                      L"Spooler"),
                          false);
        // The range is the right kind of control for the two UI conversion rows and a wrong kind
        // for the rows that need options.
        AddRange(L"*Copies", 1, 999);
        model->CreateControl(L"FPJobInfo", UITypeNote, L"", KeyValue(L"*Notes1", L"Notes"), false);
        AddOptions(L"*Duplex", {L"False", L"True"});
        model->InitMultiJobInfo();
        // The job rows of the table address job 0, so one job has to exist. Being the only one, it
        // leaves 1 and -1 as indexes that must fail.
        model->CreateJob();
    }
};

// Outputs of the calls below; the table looks only at results.
CStdStr<wchar_t> g_text;
// The outputs live at namespace scope because a lambda may use such variables without capturing
// them, and only a lambda without captures converts to the function pointer type Call.
bool g_flag = false;
int32_t g_number = 0;
std::vector<CStdStr<wchar_t>> g_list;
std::vector<QnOptionConstraints> g_saved;
// The job rows assign the keyword to this pair inside the call's argument. The assignment yields
// g_pair itself, so the call can take it by reference and each run starts with the keyword under
// test.
KeyValue g_pair;
const std::vector<KeyValue> g_newOptions = {KeyValue(L"False", L"Off"), KeyValue(L"True", L"On")};

using Call = int64_t (*)(QnControlInfo& m, const std::wstring& k);
// Wraps an expression over the model m and the keyword k in a lambda. The fixed int64_t result
// lets result codes, flags and counts share one table; commas in the expression are fine as long
// as they stand inside parentheses.
#define CALL(expression)                                                                           \
    [](QnControlInfo& m, const std::wstring& k) -> int64_t { return expression; }

struct FacadeCase
{
    const char* operation;
    Call call;
    // This is not always the failure code: a missing control counts as hidden, so IsControlHidden
    // answers true, and a text length is 0.
    int64_t onFailure;
    // Keywords of the wrong kind, besides one that names no control.
    std::vector<std::wstring> wrongKinds;
    // A control on which the operation gives something else; empty for operations whose
    // failure value is also an ordinary answer.
    std::wstring rightKind = L"*Duplex";
};

std::vector<FacadeCase> FacadeCases()
{
    // Calls about settings must fail for the label, which has none. Calls about options must also
    // fail for the range and the note, which have a setting but no option list.
    const std::vector<std::wstring> noSetting = {L"*Label"};
    const std::vector<std::wstring> noOptions = {L"*Label", L"*Copies", L"*Notes1"};
    const int64_t failed = kModelResultFailed;
    // clang-format off
    return {
        {"SetControlEnabled", CALL(m.SetControlEnabled(k, false)), failed, {}},
        {"GetControlEnabled", CALL(m.GetControlEnabled(k, g_flag)), failed, noSetting},
        {"SetControlHidden", CALL(m.SetControlHidden(k, false)), failed, {}},
        {"IsControlHidden", CALL(m.IsControlHidden(k)), true, {}},
        {"IsControlInternal", CALL(m.IsControlInternal(k)), false, {}, L""},
        {"GetControlUIInfo", CALL(m.GetControlUIInfo(k, g_flag, g_number)), false, {}},
        {"GetTextControlMaxLength",
         CALL(m.GetTextControlMaxLength(k)), 0, {L"*Label", L"*Copies", L"*Duplex"}, L"*Notes1"},
        {"ControlHasFlag", CALL(m.ControlHasFlag(k, L"Spooler")), false, {}, L"*Label"},
        {"ControlHasSubGroup", CALL(m.ControlHasSubGroup(k, L"")), false, {}},
        {"SetControlName", CALL(m.SetControlName(k, L"Name")), failed, {}},
        {"SetControlLocked", CALL(m.SetControlLocked(k, true)), failed, noSetting},
        {"GetControlLocked", CALL(m.GetControlLocked(k, g_flag)), failed, noSetting},
        {"SetControlDefaultLocked", CALL(m.SetControlDefaultLocked(k, true)), failed, noSetting},
        {"GetControlDefaultLocked", CALL(m.GetControlDefaultLocked(k, g_flag)), failed, noSetting},
        {"GetControlPPDDefault", CALL(m.GetControlPPDDefault(k, g_text)), failed, noSetting},
        {"SetControlSetting", CALL(m.SetControlSetting(k, L"True")), failed, noSetting},
        {"SetControlCurrentSetting",
         CALL(m.SetControlCurrentSetting(k, L"True")), failed, noSetting},
        {"GetControlCurrentSetting",
         CALL(m.GetControlCurrentSetting(k, g_text)), failed, noSetting},
        {"SetControlDefaultSetting",
         CALL(m.SetControlDefaultSetting(k, L"True")), failed, noSetting},
        {"GetControlDefaultSetting",
         CALL(m.GetControlDefaultSetting(k, g_text)), failed, noSetting},
        {"IsControlValidValue",
         CALL(m.IsControlValidValue(KeyValue(k, L"True"))), failed, noSetting},
        {"ConvertSettingFromUI",
         CALL(m.ConvertSettingFromUI(k, g_text)), failed, noSetting, L"*Copies"},
        {"ConvertSettingToUI",
         CALL(m.ConvertSettingToUI(k, g_text)), failed, noSetting, L"*Copies"},
        {"GetControlOptionName",
         CALL(m.GetControlOptionName(k, L"True", g_text)), failed, noSetting},
        {"ControlSettingHasBeenChanged",
         CALL(m.ControlSettingHasBeenChanged(k, 0, g_flag)), failed, noSetting},
        {"SetJobControlSetting",
         CALL(m.SetJobControlSetting(0, KeyValue(k, L"True"))), failed, noSetting},
        {"SetJobControlDefaultSetting",
         CALL(m.SetJobControlDefaultSetting(0, KeyValue(k, L"True"))), failed, noSetting},
        {"GetJobControlSetting",
         CALL(m.GetJobControlSetting(0, g_pair = KeyValue(CStdStr<wchar_t>(k)))),
         failed, noSetting},
        {"GetJobControlDefaultSetting",
         CALL(m.GetJobControlDefaultSetting(0, g_pair = KeyValue(CStdStr<wchar_t>(k)))),
         failed, noSetting},
        {"SetJobControlEnabled", CALL(m.SetJobControlEnabled(0, k, true)), failed, noSetting},
        {"GetJobControlEnabled", CALL(m.GetJobControlEnabled(0, k, g_flag)), failed, noSetting},
        {"ControlHasIcon", CALL(m.ControlHasIcon(k, g_flag)), failed, noSetting},
        {"GetControlOptionNames", CALL(m.GetControlOptionNames(k, g_list)), failed, noOptions},
        {"GetControlOptionKeys", CALL(m.GetControlOptionKeys(k, g_list)), failed, noOptions},
        {"GetControlOptionCount", CALL(m.GetControlOptionCount(k, g_number)), failed, noOptions},
        {"GetControlOptionByIndex",
         CALL(m.GetControlOptionByIndex(k, 0, g_text)), failed, noOptions},
        {"SetControlOptionName",
         CALL(m.SetControlOptionName(k, L"True", L"Yes")), failed, noOptions},
        {"SetControlOptionEnabled",
         CALL(m.SetControlOptionEnabled(k, L"True", true)), failed, noOptions},
        {"GetControlOptionEnabled",
         CALL(m.GetControlOptionEnabled(k, L"True", g_flag)), failed, noOptions},
        {"SetControlOptionAvailableBits",
         CALL(m.SetControlOptionAvailableBits(KeyValue(k, L"True"), 1)), failed, noOptions},
        {"SetControlDynamicOptions",
         CALL(m.SetControlDynamicOptions(k, g_newOptions, g_saved)),
         failed, noOptions},
        {"AddPrinterDefault", CALL(m.AddPrinterDefault(k, false)), failed, noOptions},
        {"CreateControlOptions",
         CALL(m.CreateControlOptions(k, {KeyValue(L"Extra", L"Extra")}, false)), failed, noOptions},
        {"GetControlUIType", CALL(m.GetControlUIType(k)), 0, {}},
        {"RemoveControl", CALL(m.RemoveControl(k)), failed, {}, L""},
    };
    // clang-format on
}

#undef CALL

TEST_F(Facade, EveryOperationAnswersItsFailureValueForAMissingOrWrongControl)
{
    for (const FacadeCase& c : FacadeCases()) {
        SCOPED_TRACE(c.operation);
        // Three keywords that match no control are added to each row, so every call is also
        // checked for exact matching, including the leading star and the letter case.
        std::vector<std::wstring> keywords = c.wrongKinds;
        keywords.push_back(L"*Missing");
        keywords.push_back(L"Duplex");  // without its '*'
        keywords.push_back(L"*duplex"); // another letter case
        for (const std::wstring& keyword : keywords) {
            SCOPED_TRACE(testing::PrintToString(keyword));
            EXPECT_EQ(c.call(*model, keyword), c.onFailure);
        }
        // A call that failed for everything would pass the loop above, so it must also give
        // another answer on a suitable control. Rows with an empty rightKind skip this step.
        if (!c.rightKind.empty()) {
            SCOPED_TRACE("on a control of the right kind");
            EXPECT_NE(c.call(*model, c.rightKind), c.onFailure);
        }
    }
}

TEST_F(Facade, OptionNameOfANoteIsTheKeyItself)
{
    std::vector<CStdStr<wchar_t>> names;
    EXPECT_EQ(model->GetControlOptionNames(L"*Notes1", names), kModelResultFailed);
    CStdStr<wchar_t> name;
    // A note holds free text instead of options, so any key is its own name, although asking for
    // the list of names fails.
    EXPECT_EQ(model->GetControlOptionName(L"*Notes1", L"some text", name), kModelResultOk);
    EXPECT_EQ(name, L"some text");
}

TEST_F(Facade, CurrentDefaultAndJobSettingsAreSeparate)
{
    // SetControlSetting below reaches the selected jobs, so job 0 has to be selected for its
    // setting to change.
    model->SetJobSelected({0});
    EXPECT_EQ(model->SetControlDefaultSetting(L"*Duplex", L"False"), kModelResultOk);
    EXPECT_EQ(model->SetControlCurrentSetting(L"*Duplex", L"True"), kModelResultOk);
    EXPECT_NE(JobSetting(*model, 0, L"*Duplex"), L"True"); // the current option only
    // Unlike SetControlCurrentSetting, this writes the current setting and also the setting of the
    // selected job.
    EXPECT_EQ(model->SetControlSetting(L"*Duplex", L"True"), kModelResultOk);
    EXPECT_EQ(JobSetting(*model, 0, L"*Duplex"), L"True");
    EXPECT_EQ(model->SetJobControlSetting(0, KeyValue(L"*Duplex", L"False")), kModelResultOk);
    EXPECT_EQ(CurrentSetting(*model, L"*Duplex"), L"True"); // one job only
    CStdStr<wchar_t> defaultSetting;
    EXPECT_EQ(model->GetControlDefaultSetting(L"*Duplex", defaultSetting), kModelResultOk);
    EXPECT_EQ(defaultSetting, L"False");
    // The only job has index 0. An index of -1 fails too, so in this call it does not stand for
    // the current settings.
    EXPECT_EQ(model->SetJobControlSetting(1, KeyValue(L"*Duplex", L"False")), kModelResultFailed);
    EXPECT_EQ(model->SetJobControlSetting(-1, KeyValue(L"*Duplex", L"False")), kModelResultFailed);
}

TEST_F(Facade, KeyToDisplayStringNeedsAControlOrTheMixedMediaFeature)
{
    CStdStr<wchar_t> text = L"untouched";
    // The text is both input and output: on success it is replaced by the display name of the
    // control it names, on failure it keeps its content.
    EXPECT_EQ(model->KeyToDisplayString(L"*Notes1", text), kModelResultOk);
    EXPECT_EQ(text, L"Notes");
    text = L"untouched";
    EXPECT_EQ(model->KeyToDisplayString(L"", text), kModelResultFailed);
    // The model has no mixed media feature and no control of this name, so nothing can supply a
    // display text.
    EXPECT_EQ(model->KeyToDisplayString(L"RangeNum1", text), kModelResultFailed);
    EXPECT_EQ(text, L"untouched");
    std::vector<KeyValue> mapped;
    EXPECT_EQ(model->GetMappedOptionKeys(L"*QnSimulation", mapped), kModelResultFailed);
}

TEST_F(Facade, OptionListsShowOnlyEnabledOptions)
{
    model->CreateControlOptions(L"*Duplex", {KeyValue(L"Tumble", L"Short edge")}, false);
    // Disabling keeps the option in the control and merely takes it out of the two lists read
    // below.
    EXPECT_EQ(model->SetControlOptionEnabled(L"*Duplex", L"True", false), kModelResultOk);
    std::vector<CStdStr<wchar_t>> keys;
    std::vector<CStdStr<wchar_t>> names;
    model->GetControlOptionKeys(L"*Duplex", keys);
    model->GetControlOptionNames(L"*Duplex", names);
    EXPECT_EQ(keys, (std::vector<CStdStr<wchar_t>>{L"False", L"Tumble"}));
    EXPECT_EQ(names, (std::vector<CStdStr<wchar_t>>{L"False", L"Short edge"}));
    int32_t count = 0;
    model->GetControlOptionCount(L"*Duplex", count);
    // The count includes the disabled option, so it is 3 while the lists have two entries. It must
    // not be used as the length of those lists.
    EXPECT_EQ(count, 3);
    CStdStr<wchar_t> key;
    // With three options the last index is 2, so 3 is the first one past the end.
    EXPECT_EQ(model->GetControlOptionByIndex(L"*Duplex", 3, key), kModelResultFailed);
    EXPECT_EQ(model->SetControlOptionEnabled(L"*Duplex", L"Missing", false), kModelResultFailed);
}

TEST_F(Facade, PrinterDefaultIsAddedOnceAsAnOption)
{
    // The printer default needs its key and display name before AddPrinterDefault can offer it as
    // an option under that name.
    model->FindSettingControl(L"*Duplex")->SetPPDDefault(L"DuplexDEF", L"Printer default");
    EXPECT_EQ(model->AddPrinterDefault(L"*Duplex", false), kModelResultOk);
    // The option is already there, so the second call fails, whatever its flag says.
    EXPECT_EQ(model->AddPrinterDefault(L"*Duplex", true), kModelResultFailed);
    CStdStr<wchar_t> name;
    EXPECT_EQ(model->GetControlOptionName(L"*Duplex", L"DuplexDEF", name), kModelResultOk);
    EXPECT_EQ(name, L"Printer default");
}

} // namespace
