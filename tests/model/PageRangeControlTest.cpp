/*
 * Checks how a page-range control turns typed ranges such as "1-3" into options beside its fixed
 * ones. The fixture builds a plain option control, swaps the page-range control into its place and
 * attaches constraints to "Even". Setting a range through the model then adds an option that takes
 * over the constraints of "Even", and ResetControls removes both again. The tests follow this
 * cycle by reading option keys, constraint lists and the constrained state with two selected jobs.
 */
#include "ModelFixture.h"

#include "QnConstraint.h"
#include "QnGroupControl.h"
#include "QnPageRangeControl.h"
#include "QnUnknownSetting.h"

namespace {

// A description file's page range, replaced by the page-range control as the loader does,
// before the file's constraints are attached.
class PageRange : public ModelFixture
{
protected:
    PageRange()
    {
        QnOptionControl* source =
            AddOptions(L"*QnPageRange", {L"All", L"Even", L"Odd"}, L"FPJobInfo");
        source->SetSubGroupKeyword(L"FPPages");
        source->SetPPDDefault(L"All", L"All pages");
        EXPECT_EQ(model->GetGroupControl().ReplaceControl(
                      source, std::make_unique<QnPageRangeControl>(*source)),
                  kModelResultOk);
        // Ownership of the new control passed to the group control with the unique_ptr, so the
        // pointer is fetched again by keyword. The source has been replaced and is not used after
        // this point.
        range = static_cast<QnPageRangeControl*>(model->FindOptionControl(L"*QnPageRange"));
        duplex = AddOptions(L"*Duplex", {L"False", L"True"});
        media = AddOptions(L"*MediaType", {L"Plain", L"Film"});
        // The true makes this pair work in both directions: duplex blocks "Even" and "Even" blocks
        // duplex. The next pair passes false, and the tests ask about it in one direction only,
        // from the range to film.
        model->AddConstraint(KeyValue(L"*Duplex", L"True"), KeyValue(L"*QnPageRange", L"Even"),
                             true, false);
        model->AddConstraint(KeyValue(L"*QnPageRange", L"Even"), KeyValue(L"*MediaType", L"Film"),
                             false, false);
        CreateSelectedJobs(2);
    }

    std::vector<CStdStr<wchar_t>> Keys() const
    {
        std::vector<CStdStr<wchar_t>> keys;
        range->GetOptionKeys(keys);
        return keys;
    }

    QnPageRangeControl* range = nullptr;
    QnOptionControl* duplex = nullptr;
    QnOptionControl* media = nullptr;
};

TEST_F(PageRange, TakesTheSourceControlsPlace)
{
    EXPECT_EQ(range->GetUIType(), UITypeIntegerRange);
    EXPECT_EQ(range->GetSubGroupKeyword(), L"FPPages");
    EXPECT_EQ(range->GetFixedOptionCount(), 3);
    KeyValue ppdDefault;
    range->GetPPDDefault(ppdDefault);
    EXPECT_EQ(ppdDefault.key, L"All");
    EXPECT_EQ(ppdDefault.value, L"All pages");
    std::vector<CStdStr<wchar_t>> jobInfo;
    model->GetGroupControls(L"FPJobInfo", jobInfo, false);
    EXPECT_EQ(jobInfo, std::vector<CStdStr<wchar_t>>{L"*QnPageRange"});
}

TEST_F(PageRange, TypedRangesBecomeOptionsOnce)
{
    EXPECT_EQ(model->SetJobControlSetting(0, KeyValue(L"*QnPageRange", L"1-3")), kModelResultOk);
    // The same text in a second job must reuse the option made for job 0. The default setting "5"
    // then adds one more, while the unknown setting and the fixed "Odd" add none, so five keys
    // remain, with typed ones after the fixed ones in order of first use.
    EXPECT_EQ(model->SetJobControlSetting(1, KeyValue(L"*QnPageRange", L"1-3")), kModelResultOk);
    EXPECT_EQ(model->SetJobControlDefaultSetting(1, KeyValue(L"*QnPageRange", L"5")),
              kModelResultOk);
    EXPECT_EQ(model->SetControlCurrentSetting(L"*QnPageRange", GetUnknownSetting()),
              kModelResultOk);
    EXPECT_EQ(model->SetControlCurrentSetting(L"*QnPageRange", L"Odd"), kModelResultOk);
    EXPECT_EQ(Keys(), (std::vector<CStdStr<wchar_t>>{L"All", L"Even", L"Odd", L"1-3", L"5"}));
    CStdStr<wchar_t> name;
    model->GetControlOptionName(L"*QnPageRange", L"1-3", name);
    EXPECT_EQ(name, L"1-3");
    // The unknown setting is valid although it is not among the keys. Asking about "7-9" does not
    // create it; a range counts as valid only once it has been set or added.
    EXPECT_TRUE(range->IsValidOption(GetUnknownSetting()));
    EXPECT_FALSE(range->IsValidOption(L"7-9"));
    EXPECT_EQ(range->IsValidValue(L"7-9"), kModelResultFailed);
    EXPECT_EQ(range->AddNewOption(L""), kModelResultFailed);
}

TEST_F(PageRange, TypedRangeIsForbiddenWhereEvenIsAndForbidsWhatEvenForbids)
{
    // The range becomes an option here without entering a job. Duplex is then turned on in job 0
    // only, which is enough to constrain the range although job 1 is selected too.
    model->SetControlCurrentSetting(L"*QnPageRange", L"2-4");
    model->SetJobControlSetting(0, KeyValue(L"*Duplex", L"True"));
    bool constrained = false;
    range->IsOptionConstrained(L"2-4", constrained);
    EXPECT_TRUE(constrained);
    range->IsOptionConstrained(L"All", constrained);
    EXPECT_FALSE(constrained);

    // Duplex is turned off before the range enters the job, so what follows tests the other
    // direction: the range in force blocks other settings.
    model->SetJobControlSetting(0, KeyValue(L"*Duplex", L"False"));
    model->SetJobControlSetting(0, KeyValue(L"*QnPageRange", L"2-4"));
    media->IsOptionConstrained(L"Film", constrained);
    EXPECT_TRUE(constrained);
    // "Even" was attached both ways to duplex: the typed range forbids duplex too.
    duplex->IsOptionConstrained(L"True", constrained);
    EXPECT_TRUE(constrained);
}

TEST_F(PageRange, ResetRemovesTypedRangesAndEveryConstraintOnThem)
{
    model->SetJobControlSetting(0, KeyValue(L"*QnPageRange", L"1-3"));
    model->SetJobControlSetting(1, KeyValue(L"*QnPageRange", L"8"));
    const std::size_t filmConstraints =
        media->GetOptionByOptionKeyword(L"Film")->GetConstraintList().size();
    // One constraint comes from "Even"; anything above that was added for the typed ranges. After
    // the reset the count must be back to exactly that one.
    EXPECT_GT(filmConstraints, 1u);

    model->ResetControls();
    EXPECT_EQ(Keys(), (std::vector<CStdStr<wchar_t>>{L"All", L"Even", L"Odd"}));
    EXPECT_EQ(media->GetOptionByOptionKeyword(L"Film")->GetConstraintList().size(), 1u);
    EXPECT_EQ(duplex->GetOptionByOptionKeyword(L"True")->GetConstraintList().size(), 1u);
    EXPECT_EQ(model->CheckConstraintLinks(), "");
}

TEST_F(PageRange, RangesOfAControlWithoutEvenTakeNoConstraints)
{
    // With only "All" there is no "Even" whose constraints a new range could take over. The film
    // option keeps its single constraint, which belongs to the fixture's other page-range control.
    QnOptionControl* source = AddOptions(L"*QnPrange", {L"All"}, L"FPJobInfo");
    model->GetGroupControl().ReplaceControl(source, std::make_unique<QnPageRangeControl>(*source));
    auto* plain = static_cast<QnPageRangeControl*>(model->FindOptionControl(L"*QnPrange"));
    EXPECT_EQ(plain->AddNewOption(L"1-2"), kModelResultOk);
    EXPECT_TRUE(plain->GetOptionByOptionKeyword(L"1-2")->GetConstraintList().empty());
    EXPECT_EQ(media->GetOptionByOptionKeyword(L"Film")->GetConstraintList().size(), 1u);
}

} // namespace
