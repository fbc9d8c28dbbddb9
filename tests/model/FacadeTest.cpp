#include "ModelFixture.h"

#include "QnOption.h"

#include <functional>

namespace {

// A model with one control of each kind the facade tells apart.
class Facade : public ModelFixture
{
protected:
    Facade()
    {
        model->AddControl(std::make_unique<QnControl>(model.get(), L"FPMedia",
                                                      KeyValue(L"*Label", L"Label"), UITypeNone,
                                                      L"Spooler"),
                          false);
        AddRange(L"*Copies", 1, 999);
        model->CreateControl(L"FPJobInfo", UITypeNote, L"", KeyValue(L"*Notes1", L"Notes"), false);
        AddOptions(L"*Duplex", {L"False", L"True"});
        model->InitMultiJobInfo();
        model->CreateJob();
    }
};

using Call = std::function<int64_t(QnControlInfo&, const std::wstring&)>;

struct FacadeCase
{
    const char* operation;
    Call call;
    int64_t onFailure;
    // Keywords of the wrong kind, besides one that names no control.
    std::vector<std::wstring> wrongKinds;
    // A control on which the operation gives something else; empty for operations whose
    // failure value is also an ordinary answer.
    std::wstring rightKind = L"*Duplex";
};

std::vector<FacadeCase> FacadeCases()
{
    const std::vector<std::wstring> noSetting = {L"*Label"};
    const std::vector<std::wstring> noOptions = {L"*Label", L"*Copies", L"*Notes1"};
    const int64_t failed = kModelResultFailed;
    CStdStr<wchar_t> text;
    bool flag = false;
    int32_t number = 0;
    std::vector<CStdStr<wchar_t>> list;
    std::vector<QnOptionConstraints> saved;
    return {
        {"SetControlEnabled", [](QnControlInfo& m, const std::wstring& k) { return m.SetControlEnabled(k, false); }, failed, {}},
        {"GetControlEnabled", [flag](QnControlInfo& m, const std::wstring& k) mutable { return m.GetControlEnabled(k, flag); }, failed, noSetting},
        {"SetControlHidden", [](QnControlInfo& m, const std::wstring& k) { return m.SetControlHidden(k, false); }, failed, {}},
        {"IsControlHidden", [](QnControlInfo& m, const std::wstring& k) { return m.IsControlHidden(k); }, true, {}},
        {"IsControlInternal", [](QnControlInfo& m, const std::wstring& k) { return m.IsControlInternal(k); }, false, {}, L""},
        {"GetControlUIInfo", [flag, number](QnControlInfo& m, const std::wstring& k) mutable { return m.GetControlUIInfo(k, flag, number); }, false, {}},
        {"GetTextControlMaxLength", [](QnControlInfo& m, const std::wstring& k) { return m.GetTextControlMaxLength(k); }, 0, {L"*Label", L"*Copies", L"*Duplex"}, L"*Notes1"},
        {"ControlHasFlag", [](QnControlInfo& m, const std::wstring& k) { return m.ControlHasFlag(k, L"Spooler"); }, false, {}, L"*Label"},
        {"ControlHasSubGroup", [](QnControlInfo& m, const std::wstring& k) { return m.ControlHasSubGroup(k, L""); }, false, {}},
        {"SetControlName", [](QnControlInfo& m, const std::wstring& k) { return m.SetControlName(k, L"Name"); }, failed, {}},
        {"SetControlLocked", [](QnControlInfo& m, const std::wstring& k) { return m.SetControlLocked(k, true); }, failed, noSetting},
        {"GetControlLocked", [flag](QnControlInfo& m, const std::wstring& k) mutable { return m.GetControlLocked(k, flag); }, failed, noSetting},
        {"SetControlDefaultLocked", [](QnControlInfo& m, const std::wstring& k) { return m.SetControlDefaultLocked(k, true); }, failed, noSetting},
        {"GetControlDefaultLocked", [flag](QnControlInfo& m, const std::wstring& k) mutable { return m.GetControlDefaultLocked(k, flag); }, failed, noSetting},
        {"GetControlPPDDefault", [text](QnControlInfo& m, const std::wstring& k) mutable { return m.GetControlPPDDefault(k, text); }, failed, noSetting},
        {"SetControlSetting", [](QnControlInfo& m, const std::wstring& k) { return m.SetControlSetting(k, L"True"); }, failed, noSetting},
        {"SetControlCurrentSetting", [](QnControlInfo& m, const std::wstring& k) { return m.SetControlCurrentSetting(k, L"True"); }, failed, noSetting},
        {"GetControlCurrentSetting", [text](QnControlInfo& m, const std::wstring& k) mutable { return m.GetControlCurrentSetting(k, text); }, failed, noSetting},
        {"SetControlDefaultSetting", [](QnControlInfo& m, const std::wstring& k) { return m.SetControlDefaultSetting(k, L"True"); }, failed, noSetting},
        {"GetControlDefaultSetting", [text](QnControlInfo& m, const std::wstring& k) mutable { return m.GetControlDefaultSetting(k, text); }, failed, noSetting},
        {"IsControlValidValue", [](QnControlInfo& m, const std::wstring& k) { return m.IsControlValidValue(KeyValue(k, L"True")); }, failed, noSetting},
        {"ConvertSettingFromUI", [text](QnControlInfo& m, const std::wstring& k) mutable { return m.ConvertSettingFromUI(k, text); }, failed, noSetting, L"*Copies"},
        {"ConvertSettingToUI", [text](QnControlInfo& m, const std::wstring& k) mutable { return m.ConvertSettingToUI(k, text); }, failed, noSetting, L"*Copies"},
        {"GetControlOptionName", [text](QnControlInfo& m, const std::wstring& k) mutable { return m.GetControlOptionName(k, L"True", text); }, failed, noSetting},
        {"ControlSettingHasBeenChanged", [flag](QnControlInfo& m, const std::wstring& k) mutable { return m.ControlSettingHasBeenChanged(k, 0, flag); }, failed, noSetting},
        {"SetJobControlSetting", [](QnControlInfo& m, const std::wstring& k) { return m.SetJobControlSetting(0, KeyValue(k, L"True")); }, failed, noSetting},
        {"SetJobControlDefaultSetting", [](QnControlInfo& m, const std::wstring& k) { return m.SetJobControlDefaultSetting(0, KeyValue(k, L"True")); }, failed, noSetting},
        {"GetJobControlSetting", [](QnControlInfo& m, const std::wstring& k) { KeyValue p{CStdStr<wchar_t>(k)}; return m.GetJobControlSetting(0, p); }, failed, noSetting},
        {"GetJobControlDefaultSetting", [](QnControlInfo& m, const std::wstring& k) { KeyValue p{CStdStr<wchar_t>(k)}; return m.GetJobControlDefaultSetting(0, p); }, failed, noSetting},
        {"SetJobControlEnabled", [](QnControlInfo& m, const std::wstring& k) { return m.SetJobControlEnabled(0, k, true); }, failed, noSetting},
        {"GetJobControlEnabled", [flag](QnControlInfo& m, const std::wstring& k) mutable { return m.GetJobControlEnabled(0, k, flag); }, failed, noSetting},
        {"ControlHasIcon", [flag](QnControlInfo& m, const std::wstring& k) mutable { return m.ControlHasIcon(k, flag); }, failed, noSetting},
        {"GetControlOptionNames", [list](QnControlInfo& m, const std::wstring& k) mutable { return m.GetControlOptionNames(k, list); }, failed, noOptions},
        {"GetControlOptionKeys", [list](QnControlInfo& m, const std::wstring& k) mutable { return m.GetControlOptionKeys(k, list); }, failed, noOptions},
        {"GetControlOptionCount", [number](QnControlInfo& m, const std::wstring& k) mutable { return m.GetControlOptionCount(k, number); }, failed, noOptions},
        {"GetControlOptionByIndex", [text](QnControlInfo& m, const std::wstring& k) mutable { return m.GetControlOptionByIndex(k, 0, text); }, failed, noOptions},
        {"SetControlOptionName", [](QnControlInfo& m, const std::wstring& k) { return m.SetControlOptionName(k, L"True", L"Yes"); }, failed, noOptions},
        {"SetControlOptionEnabled", [](QnControlInfo& m, const std::wstring& k) { return m.SetControlOptionEnabled(k, L"True", true); }, failed, noOptions},
        {"GetControlOptionEnabled", [flag](QnControlInfo& m, const std::wstring& k) mutable { return m.GetControlOptionEnabled(k, L"True", flag); }, failed, noOptions},
        {"SetControlOptionAvailableBits", [](QnControlInfo& m, const std::wstring& k) { return m.SetControlOptionAvailableBits(KeyValue(k, L"True"), 1); }, failed, noOptions},
        {"SetControlDynamicOptions", [saved](QnControlInfo& m, const std::wstring& k) mutable { return m.SetControlDynamicOptions(k, {KeyValue(L"False", L"Off"), KeyValue(L"True", L"On")}, saved); }, failed, noOptions},
        {"AddPrinterDefault", [](QnControlInfo& m, const std::wstring& k) { return m.AddPrinterDefault(k, false); }, failed, noOptions},
        {"CreateControlOptions", [](QnControlInfo& m, const std::wstring& k) { return m.CreateControlOptions(k, {KeyValue(L"Extra", L"Extra")}, false); }, failed, noOptions},
        {"GetControlUIType", [](QnControlInfo& m, const std::wstring& k) { return m.GetControlUIType(k); }, 0, {}},
        {"RemoveControl", [](QnControlInfo& m, const std::wstring& k) { return m.RemoveControl(k); }, failed, {}, L""},
    };
}

TEST_F(Facade, EveryOperationAnswersItsFailureValueForAMissingOrWrongControl)
{
    for (const FacadeCase& c : FacadeCases()) {
        SCOPED_TRACE(c.operation);
        std::vector<std::wstring> keywords = c.wrongKinds;
        keywords.push_back(L"*Missing");
        keywords.push_back(L"Duplex");   // without its '*'
        keywords.push_back(L"*duplex");  // another letter case
        for (const std::wstring& keyword : keywords) {
            SCOPED_TRACE(testing::PrintToString(keyword));
            EXPECT_EQ(c.call(*model, keyword), c.onFailure);
        }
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
    EXPECT_EQ(model->GetControlOptionName(L"*Notes1", L"some text", name), kModelResultOk);
    EXPECT_EQ(name, L"some text");
}

TEST_F(Facade, CurrentDefaultAndJobSettingsAreSeparate)
{
    model->SetJobSelected({0});
    EXPECT_EQ(model->SetControlDefaultSetting(L"*Duplex", L"False"), kModelResultOk);
    EXPECT_EQ(model->SetControlCurrentSetting(L"*Duplex", L"True"), kModelResultOk);
    EXPECT_NE(JobSetting(*model, 0, L"*Duplex"), L"True"); // the current option only
    EXPECT_EQ(model->SetControlSetting(L"*Duplex", L"True"), kModelResultOk);
    EXPECT_EQ(JobSetting(*model, 0, L"*Duplex"), L"True");
    EXPECT_EQ(model->SetJobControlSetting(0, KeyValue(L"*Duplex", L"False")), kModelResultOk);
    EXPECT_EQ(CurrentSetting(*model, L"*Duplex"), L"True"); // one job only
    CStdStr<wchar_t> defaultSetting;
    EXPECT_EQ(model->GetControlDefaultSetting(L"*Duplex", defaultSetting), kModelResultOk);
    EXPECT_EQ(defaultSetting, L"False");
    EXPECT_EQ(model->SetJobControlSetting(1, KeyValue(L"*Duplex", L"False")), kModelResultFailed);
    EXPECT_EQ(model->SetJobControlSetting(-1, KeyValue(L"*Duplex", L"False")),
              kModelResultFailed);
}

TEST_F(Facade, KeyToDisplayStringNeedsAControlOrTheMixedMediaFeature)
{
    CStdStr<wchar_t> text = L"untouched";
    EXPECT_EQ(model->KeyToDisplayString(L"*Notes1", text), kModelResultOk);
    EXPECT_EQ(text, L"Notes");
    text = L"untouched";
    EXPECT_EQ(model->KeyToDisplayString(L"", text), kModelResultFailed);
    EXPECT_EQ(model->KeyToDisplayString(L"RangeNum1", text), kModelResultFailed);
    EXPECT_EQ(text, L"untouched");
    std::vector<KeyValue> mapped;
    EXPECT_EQ(model->GetMappedOptionKeys(L"*QnSimulation", mapped), kModelResultFailed);
}

TEST_F(Facade, OptionListsShowOnlyEnabledOptions)
{
    model->CreateControlOptions(L"*Duplex", {KeyValue(L"Tumble", L"Short edge")}, false);
    EXPECT_EQ(model->SetControlOptionEnabled(L"*Duplex", L"True", false), kModelResultOk);
    std::vector<CStdStr<wchar_t>> keys;
    std::vector<CStdStr<wchar_t>> names;
    model->GetControlOptionKeys(L"*Duplex", keys);
    model->GetControlOptionNames(L"*Duplex", names);
    EXPECT_EQ(keys, (std::vector<CStdStr<wchar_t>>{L"False", L"Tumble"}));
    EXPECT_EQ(names, (std::vector<CStdStr<wchar_t>>{L"False", L"Short edge"}));
    int32_t count = 0;
    model->GetControlOptionCount(L"*Duplex", count);
    EXPECT_EQ(count, 3);
    CStdStr<wchar_t> key;
    EXPECT_EQ(model->GetControlOptionByIndex(L"*Duplex", 3, key), kModelResultFailed);
    EXPECT_EQ(model->SetControlOptionEnabled(L"*Duplex", L"Missing", false), kModelResultFailed);
}

TEST_F(Facade, PrinterDefaultIsAddedOnceAsAnOption)
{
    model->FindSettingControl(L"*Duplex")->SetPPDDefault(L"DuplexDEF", L"Printer default");
    EXPECT_EQ(model->AddPrinterDefault(L"*Duplex", false), kModelResultOk);
    EXPECT_EQ(model->AddPrinterDefault(L"*Duplex", true), kModelResultFailed);
    CStdStr<wchar_t> name;
    EXPECT_EQ(model->GetControlOptionName(L"*Duplex", L"DuplexDEF", name), kModelResultOk);
    EXPECT_EQ(name, L"Printer default");
}

} // namespace
