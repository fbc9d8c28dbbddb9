#pragma once

// The strip of the mixed-media job (MixedMediaJob.h), laid out: front cover, tab, an A3 range
// printed on both sides, an insert and the back cover at 10, 75, 148, 276 and 341; 396 x 74.

#include "JPJobMediaView.h"
#include "JPJobPageInfo.h"
#include "MixedMediaJob.h"

#include <gtest/gtest.h>

struct MixedMediaStrip
{
    MixedMediaStrip()
    {
        EXPECT_TRUE(info.UpdateMediaViewSettings());
        view.SetMixedMediaViewSize();
    }

    MixedMediaJob job;
    JPJobPageInfo info{job.Id()};
    JPJobMediaView view{job.Id(), &info};
};
