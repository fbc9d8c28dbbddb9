#pragma once

// The feature panels' special sub-group containers (image shift, booklet) over a session of a
// description file of tests/fixtures/ui, built in the test frame.
#include "OptionContainers.h"

#include "JPUIImageShift.h"

#include <string>
#include <vector>

class SubGroupTest : public ShownContainerTest
{
protected:
    // The model's image-shift keys as the panel hands them over: a key the model lacks empty.
    std::vector<CStdStr<wchar_t>> ImageShiftKeys() const
    {
        std::vector<CStdStr<wchar_t>> keys;
        Model().GetImageShiftKeys(keys);
        for (CStdStr<wchar_t>& key : keys) {
            if (Model().FindQnControlFromKeyword(key) == nullptr)
                key.clear();
        }
        return keys;
    }
    // The image-shift control of tests/fixtures/ui/image-shift.ppd with the keys removed from
    // the model first, shown in the frame with the model's values.
    JPUIImageShift* OpenImageShift(const std::vector<std::wstring>& removed = {}, int jobs = 1)
    {
        const long session = OpenOn("image-shift.ppd", jobs, 1);
        for (const std::wstring& key : removed)
            EXPECT_EQ(Model().RemoveControl(key), 0) << "no control to remove";
        auto* shift = new JPUIImageShift(
            session, &Frame(), KeyValue(L"FPImageShift", L"Image Shift"), ImageShiftKeys());
        const wxSize size = shift->GetSizer()->GetMinSize();
        Frame().SetClientSize(size);
        shift->SetSize(size);
        shift->Layout();
        shift->SetUISettings();
        shift->UpdateUIs();
        PumpEvents();
        return shift;
    }
};
