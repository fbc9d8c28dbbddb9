#pragma once

#include "MixedMediaTestSupport.h"
#include "QnMixedMediaSettings.h"
#include "QnOptionControl.h"

#include <memory>

// A model whose controls carry the mixed-media flags the way a device description sets them:
// media type in page ranges, covers, blank inserts and the tab set; page size in page ranges,
// covers and the tab set; print size in page ranges; the tab order internal, with its device
// default "FirstToLast".
class MixedMediaFixture : public ModelFixture
{
protected:
    MixedMediaFixture()
    {
        AddFlagged(L"*MediaType", L"MixedMedia|MMCover|MMInsertion", {L"Plain", L"Glossy"});
        AddFlagged(L"*PageSize", L"MixedMedia|MMCover|MMTab",
                   {L"Letter", L"A4", L"CustomPageSize0"});
        AddFlagged(L"*QnPrintSize", L"MixedMedia", {L"SameAsPageSize"});
        QnOptionControl* order =
            AddFlagged(L"*QnMMTabOrder", L"MMTab", {L"FirstToLast", L"LastToFirst"});
        order->SetInternal(true);
        order->SetPPDDefault(L"FirstToLast", L"First to last");
    }

    QnOptionControl* AddFlagged(const std::wstring& keyword, const std::wstring& flags,
                                std::initializer_list<const wchar_t*> keys)
    {
        auto* control = static_cast<QnOptionControl*>(model->CreateControl(
            L"FPMedia", UITypePickOne, flags, KeyValue(keyword, keyword), /*atFront=*/false));
        for (const wchar_t* key : keys)
            EXPECT_EQ(control->AddOption(KeyValue(key, key), /*atFront=*/false), kModelResultOk);
        return control;
    }

    // A collection with `jobs` jobs, all selected in the model.
    std::unique_ptr<QnMixedMediaSettings> MakeSettings(int32_t jobs = 0, bool covers = true,
                                                       bool tabs = true)
    {
        auto settings = std::make_unique<QnMixedMediaSettings>(*model, covers, tabs);
        if (jobs > 0)
            CreateSelectedJobs(jobs);
        for (int32_t job = 0; job < jobs; ++job)
            EXPECT_EQ(settings->CreateJob(), kModelResultOk);
        return settings;
    }

    void Select(std::vector<int32_t> jobs) { model->SetJobSelected(jobs); }
};
