#include <gtest/gtest.h>

#include <clocale>

namespace {

// Tells CTest that the program ran nothing but skipped tests (deck_add_test's SKIP_RETURN_CODE),
// so a test that cannot run here shows as skipped, never as passed.
constexpr int AllSkipped = 77;

} // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    const testing::UnitTest& run = *testing::UnitTest::GetInstance();
    if (result == 0 && run.successful_test_count() == 0 && run.skipped_test_count() > 0)
        return AllSkipped;
    return result;
}
