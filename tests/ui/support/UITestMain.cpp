// The main of the UI layer's GUI tests: the C locale from the environment, as in every program of
// ours, then the tests inside UITestEnvironment. As the shared main does, a run whose every test
// was skipped (no display) answers 77, which deck_add_ui_test tells CTest means "skipped".
#include "UITestEnvironment.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

constexpr int AllSkipped = 77;

} // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new UITestEnvironment); // gtest owns it
    const int result = RUN_ALL_TESTS();
    const testing::UnitTest& run = *testing::UnitTest::GetInstance();
    if (result == 0 && run.successful_test_count() == 0 && run.skipped_test_count() > 0)
        return AllSkipped;
    return result;
}
