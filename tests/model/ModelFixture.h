#pragma once

#include "QnControlInfo.h"
#include "QnOptionControl.h"
#include "QnValueControl.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

// A model of the job-management scope with a server, no keyword conversion, and helpers that
// add controls the way the description-file reader does.
class ModelFixture : public testing::Test
{
protected:
    explicit ModelFixture(CTRL_SCOPE scope = ScopeJobManagement, bool convertPPD = false,
                          bool hasServer = true)
        : model(std::make_unique<QnControlInfo>(convertPPD, hasServer, scope, PdlPostScript,
                                                LanguageDefault))
    {
        for (const wchar_t* group : {L"FPJobInfo", L"FPMedia", L"FPLayout"})
            model->CreateGroup(KeyValue(group, group), /*atFront=*/false);
    }

    // A pick-one control whose options have their keys as display names.
    QnOptionControl* AddOptions(const std::wstring& keyword,
                                std::initializer_list<const wchar_t*> keys,
                                const std::wstring& group = L"FPMedia")
    {
        auto* control = static_cast<QnOptionControl*>(model->CreateControl(
            group, UITypePickOne, L"", KeyValue(keyword, keyword), /*atFront=*/false));
        for (const wchar_t* key : keys)
            EXPECT_EQ(control->AddOption(KeyValue(key, key), /*atFront=*/false), kModelResultOk);
        return control;
    }

    // An integer range control from `minimum` to `maximum`.
    QnValueControl* AddRange(const std::wstring& keyword, int32_t minimum, int32_t maximum)
    {
        auto* control = static_cast<QnValueControl*>(model->CreateControl(
            L"FPLayout", UITypeIntegerRange, L"", KeyValue(keyword, keyword), false));
        control->SetMinimum(minimum);
        control->SetMaximum(maximum);
        return control;
    }

    // A description-file constraint line: while `constraining` is in force for a selected job,
    // `constrained` is forbidden.
    void Line(const KeyValue& constraining, const KeyValue& constrained)
    {
        model->HandleConstraints({constraining, constrained});
    }

    // Creates `count` jobs and selects them all, as loading the selected jobs would.
    void CreateSelectedJobs(int32_t count)
    {
        model->InitMultiJobInfo();
        std::vector<int32_t> jobs;
        for (int32_t job = 0; job < count; ++job) {
            ASSERT_EQ(model->CreateJob(), kModelResultOk);
            jobs.push_back(job);
        }
        model->SetJobSelected(jobs);
        model->SetSelectedJobs(jobs);
    }

    void TearDown() override { EXPECT_EQ(model->CheckConstraintLinks(), ""); }

    std::unique_ptr<QnControlInfo> model;
};

// Shown as text in test messages rather than as a container of characters.
inline void PrintTo(const CStdStr<wchar_t>& text, std::ostream* out)
{
    *out << testing::PrintToString(static_cast<const std::wstring&>(text));
}

// A model's current option of a control, or "<failed>".
inline std::wstring CurrentSetting(const QnControlInfo& model, const std::wstring& keyword)
{
    CStdStr<wchar_t> value;
    return model.GetControlCurrentSetting(keyword, value) == kModelResultOk ? value : L"<failed>";
}

// A job's setting of a control, or "<failed>".
inline std::wstring JobSetting(const QnControlInfo& model, int32_t job, const std::wstring& keyword)
{
    KeyValue pair{CStdStr<wchar_t>(keyword)};
    return model.GetJobControlSetting(job, pair) == kModelResultOk ? pair.value : L"<failed>";
}
