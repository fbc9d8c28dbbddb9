// The model's road to the host and back, end to end on the kitchen-sink device: jobs made from
// host lists, two of them loaded into the controls, a change a constraint refuses, its proposal
// applied, and every job handed back as a host list equal to the reviewed golden list
// (DECK_UPDATE_GOLDEN=1 rewrites it).

#include "ModelDump.h"
#include "GoldenFile.h"
#include "ModelFixtures.h"
#include "QnControlInfo.h"
#include "StrFmt.h"

#include "../core/KeyValueTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Pairs = std::vector<KeyValue>;
using Keywords = std::vector<CStdStr<wchar_t>>;

// As the host writes them: keys without their '*', the custom size as its own pair.
const std::vector<Pairs> HostJobs = {
    {{L"PageSize", L"Letter"},
     {L"InputSlot", L"Tray1"},
     {L"QnCollate", L"True"},
     {L"num copies", L"3"},
     {L"QnNotes1", L"Quarterly report"}},
    {{L"PageSize", L"A4"}, {L"InputSlot", L"Tray1"}, {L"QnBookMargin", L"1.5"}},
    {{L"PageSize", L"custom"}, {L"CustomPageSize", L"500 600"}, {L"InputSlot", L"Tray2"}},
};

std::string Text(const Pairs& pairs)
{
    std::string text;
    for (const KeyValue& pair : pairs)
        text += "  " + StrFmt::String2string(pair.key, false) + " = " +
                StrFmt::String2string(pair.value, false) + "\n";
    return text;
}

TEST(JobRoundTrip, KitchenSinkJobsComeBackAsTheReviewedHostLists)
{
    const auto model = LoadModelFixture("kitchen-sink.ppd");
    ASSERT_EQ(model->InitControls(ScopeJobManagement), kModelResultOk);
    for (std::size_t job = 0; job < HostJobs.size(); ++job) {
        ASSERT_EQ(model->CreateJob(), kModelResultOk);
        Pairs ui;
        Pairs mixedMedia;
        model->ConvertJobPropertiesToUI(HostJobs[job], ui, mixedMedia, /*fixRange=*/true);
        (void)model->SetJobProperties(static_cast<int32_t>(job), ui, mixedMedia,
                                      /*alsoDefaults=*/true);
    }

    model->SetJobSelected({0, 1});
    model->LoadSelectedJobs();
    ASSERT_EQ(model->SetControlSetting(L"*PageSize", L"Tabloid"), kModelResultConstrained)
        << "the selected jobs take paper from tray 1";
    Pairs conflicts;
    Pairs changes;
    (void)model->GetConstraintInfo(conflicts, changes);
    EXPECT_EQ(conflicts, (Pairs{{L"*PageSize", L"Tabloid"}, {L"*InputSlot", L"Tray1"}}));
    ASSERT_EQ(changes, (Pairs{{L"*InputSlot", L"Tray1"}, {L"*InputSlot", L"Tray2"}}));
    EXPECT_EQ(model->SetControlSetting(changes[1].key, changes[1].value), kModelResultOk);
    EXPECT_EQ(model->SetControlSetting(L"*PageSize", L"Tabloid"), kModelResultOk);
    for (const auto& [job, changed] :
         {std::pair<int32_t, Keywords>{0, {L"*InputSlot", L"*PageSize"}},
          std::pair<int32_t, Keywords>{2, {}}}) {
        Keywords keywords;
        model->ControlsHaveBeencChanged(keywords, job);
        EXPECT_EQ(keywords, changed) << "job " << job;
    }

    std::string hostLists;
    for (int32_t job = 0; job < static_cast<int32_t>(HostJobs.size()); ++job) {
        Pairs settings;
        Pairs mixedMedia;
        ASSERT_EQ(model->GetJobProperties(job, settings, mixedMedia, /*changedOnly=*/false),
                  kModelResultOk);
        model->ConvertJobPropertiesFromUI(settings, mixedMedia, /*fixRange=*/true);
        hostLists += "job " + std::to_string(job) + "\n" + Text(settings);
        if (!mixedMedia.empty())
            hostLists += " mixed media\n" + Text(mixedMedia);
    }
    EXPECT_EQ(hostLists,
              ReadOrUpdateGolden(ModelFixturePath("jobs/kitchen-sink-jobs.golden"), hostLists));
    EXPECT_EQ(model->CheckConstraintLinks(), "");
}

} // namespace
