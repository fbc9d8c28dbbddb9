// The description-file reader end to end: fixture files load into models whose dumps equal the
// reviewed golden files beside them (DECK_UPDATE_GOLDEN=1 rewrites the golden files).

#include "ModelDump.h"
#include "GoldenFile.h"
#include "ModelFixtures.h"
#include "QnControlInfo.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct GoldenCase
{
    const char* fixture;
    CTRL_SCOPE scope;
    const char* golden;
};

const GoldenCase GoldenCases[] = {
    {"kitchen-sink.ppd", ScopeJobManagement, "kitchen-sink-krd.dump"},
    {"kitchen-sink.ppd", ScopeDriver, "kitchen-sink-driver.dump"},
    {"kitchen-sink.pdd", ScopeJobManagement, "kitchen-sink-pdd.dump"},
};

TEST(ReaderGolden, FixturesLoadIntoTheReviewedModels)
{
    for (const GoldenCase& c : GoldenCases) {
        SCOPED_TRACE(std::string(c.fixture) + " in scope " + std::to_string(c.scope));
        const auto model = LoadModelFixture(c.fixture, c.scope);
        EXPECT_EQ(model->CheckConstraintLinks(), "");
        const std::string dump = DumpModel(*model);
        EXPECT_EQ(dump, ReadOrUpdateGolden(ModelFixturePath(c.golden), dump));
    }
}

} // namespace
