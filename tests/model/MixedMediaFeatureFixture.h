#pragma once

#include "MixedMediaFixture.h"
#include "QnMixedMediaInfo.h"

#include <initializer_list>

// A model whose device offers mixed media with the sub-features named, built the way the model
// builds its feature: device attributes in the job-management scope, then InitMixedMediaInfo. It
// has the insertion type, a paper catalog control and an input slot besides the controls of
// MixedMediaFixture.
class MixedMediaFeatureFixture : public MixedMediaFixture
{
protected:
    static constexpr const wchar_t* AllSubFeatures[] = {L"QnEnableChapter",
                                                        L"QnEnableSubsetFinishing",
                                                        L"QnEnableMixedMediaCoverPages",
                                                        L"QnEnableMixedMediaTabs",
                                                        L"QnEnableMixedMediaInsertion",
                                                        L"QnMixedMediaEnforceConstraints"};

    MixedMediaFeatureFixture()
    {
        AddFlagged(L"*QnMMInsType", L"", {L"None", L"Blank", L"Tab"});
        QnOptionControl* catalog = AddFlagged(L"*QnPCMID", L"", {L"-1"});
        EXPECT_EQ(catalog->AddOption(KeyValue(L"3", L"Gloss 120"), /*atFront=*/false),
                  kModelResultOk);
        AddFlagged(L"*InputSlot", L"", {L"Tray1", L"Tray2"});
    }

    // Creates the feature with the sub-features given (all by default).
    QnMixedMediaInfo& MakeFeature(std::initializer_list<const wchar_t*> subFeatures = {
                                      AllSubFeatures[0], AllSubFeatures[1], AllSubFeatures[2],
                                      AllSubFeatures[3], AllSubFeatures[4], AllSubFeatures[5]})
    {
        model->AddQuarnKeyValue(L"QnMixedMedia", L"KRD");
        for (const wchar_t* attribute : subFeatures)
            model->AddQuarnKeyValue(attribute, L"KRD");
        EXPECT_EQ(model->InitMixedMediaInfo(), kModelResultOk);
        return *model->GetMixedMediaInfo();
    }
};
