#include "QnJobValues.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

std::vector<std::wstring> Values(const QnJobValues& values)
{
    std::vector<std::wstring> held;
    for (std::size_t job = 0; job < values.Size(); ++job)
        held.emplace_back(values[job]);
    return held;
}

using Texts = std::vector<std::wstring>;

TEST(JobValues, SetResizeAndEraseKeepEachJobsValue)
{
    QnJobValues values;
    values.Resize(3, L"None");
    EXPECT_EQ(Values(values), (Texts{L"None", L"None", L"None"}));
    values.Set(1, L"Long Edge");
    values.Set(2, L"Long Edge");
    values.Set(0, L"None"); // the value it holds
    EXPECT_TRUE(values.Same(1, 2));
    EXPECT_FALSE(values.Same(0, 1));
    values.Resize(5, L"Short");
    EXPECT_EQ(Values(values), (Texts{L"None", L"Long Edge", L"Long Edge", L"Short", L"Short"}));
    values.Erase(1);
    EXPECT_EQ(Values(values), (Texts{L"None", L"Long Edge", L"Short", L"Short"}));
    values.Resize(2, L"ignored");
    EXPECT_EQ(Values(values), (Texts{L"None", L"Long Edge"}));
    values.Clear();
    EXPECT_EQ(values.Size(), 0u);
    EXPECT_FALSE(values.IsHeld(L"None"));
}

TEST(JobValues, IsHeldOnlyWhileAJobHoldsTheValue)
{
    QnJobValues values;
    values.Resize(2, L"A");
    values.Set(1, L"B");
    EXPECT_TRUE(values.IsHeld(L"A"));
    EXPECT_TRUE(values.IsHeld(L"B"));
    values.Set(1, L"A");
    EXPECT_FALSE(values.IsHeld(L"B")); // known, but no job holds it
    EXPECT_FALSE(values.IsHeld(L"C"));
    values.Erase(0);
    EXPECT_TRUE(values.IsHeld(L"A"));
}

// Many distinct values, found through the index, and a long run of edits on few jobs: each job
// keeps its own value while the values no job holds are dropped.
TEST(JobValues, ManyValuesAndManyEditsKeepEveryJobsValue)
{
    QnJobValues values;
    constexpr std::size_t Jobs = 40;
    values.Resize(Jobs, L"0");
    for (std::size_t job = 0; job < Jobs; ++job)
        values.Set(job, std::to_wstring(job * 7));
    for (int round = 0; round < 50; ++round) {
        for (std::size_t job = 0; job < Jobs; job += 3)
            values.Set(job, L"edit " + std::to_wstring(round) + L"/" + std::to_wstring(job));
    }
    values.Set(1, L"0");
    values.Set(2, L"0");
    for (std::size_t job = 0; job < Jobs; ++job) {
        SCOPED_TRACE(job);
        const std::wstring expected = job == 1 || job == 2 ? L"0"
                                      : job % 3 == 0 ? L"edit 49/" + std::to_wstring(job)
                                                     : std::to_wstring(job * 7);
        EXPECT_EQ(std::wstring(values[job]), expected);
    }
    EXPECT_TRUE(values.Same(1, 2));
    EXPECT_TRUE(values.IsHeld(L"edit 49/39"));
    EXPECT_FALSE(values.IsHeld(L"edit 48/39"));
    EXPECT_FALSE(values.IsHeld(L"7")); // job 1's value before
}

std::vector<std::wstring> Defaults(const QnJobValues& values)
{
    std::vector<std::wstring> held;
    for (std::size_t job = 0; job < values.Size(); ++job)
        held.emplace_back(values.Default(job));
    return held;
}

// Each job's default stays its own through edits of the values, of other defaults and of the
// jobs, also while values no job holds are dropped around it.
TEST(JobValues, DefaultsKeepTheirTextThroughEditsOfTheValues)
{
    QnJobValues values;
    constexpr std::size_t Jobs = 6;
    values.Resize(Jobs, L"None");
    values.SetDefault(1, L"first");
    values.SetDefault(2, L"second");
    values.Set(3, L"third");
    values.SetDefaultToValue(3);
    for (int round = 0; round < 60; ++round) {
        for (std::size_t job = 0; job < Jobs; ++job)
            values.Set(job, L"edit " + std::to_wstring(round) + L"/" + std::to_wstring(job));
    }
    values.Set(0, L"None");
    values.Erase(4);
    EXPECT_EQ(Defaults(values), (Texts{L"None", L"first", L"second", L"third", L"None"}));
    EXPECT_EQ(Values(values),
              (Texts{L"None", L"edit 59/1", L"edit 59/2", L"edit 59/3", L"edit 59/5"}));
    const std::vector<bool> isDefault{true, false, false, false, false};
    for (std::size_t job = 0; job < values.Size(); ++job)
        EXPECT_EQ(values.IsDefault(job), isDefault[job]) << job;
    EXPECT_TRUE(values.IsHeld(L"first")); // as a default only
    EXPECT_TRUE(values.IsHeld(L"third"));
    EXPECT_FALSE(values.IsHeld(L"edit 58/1"));
    values.Set(1, L"first");
    EXPECT_TRUE(values.IsDefault(1));
}

// Whether any job's value is not its default is known without a pass over the jobs: after every
// kind of edit (values and defaults set, defaults made the values, jobs added, erased and cut
// off, the store cleared, values no job holds dropped on the way) it is what asking each job
// gives.
TEST(JobValues, KnowsWhetherAnyJobHoldsAValueOtherThanItsDefault)
{
    QnJobValues values;
    const auto anyApart = [&values] {
        for (std::size_t job = 0; job < values.Size(); ++job) {
            if (!values.IsDefault(job))
                return true;
        }
        return false;
    };
    values.Resize(4, L"None");
    EXPECT_FALSE(values.AnyNotDefault());
    uint32_t seed = 7;
    const auto next = [&seed](uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % below;
    };
    for (int step = 0; step < 3000; ++step) {
        const std::wstring value =
            next(3) == 0 ? L"None" : L"v" + std::to_wstring(next(step < 1500 ? 40 : 4));
        const std::size_t job = values.Size() == 0 ? 0 : next(static_cast<uint32_t>(values.Size()));
        switch (values.Size() == 0 ? 4 : next(9)) {
        case 0:
        case 1:
        case 2:
            values.Set(job, value);
            break;
        case 3:
            values.SetDefault(job, value);
            break;
        case 4:
            values.Resize(values.Size() + 1 + next(3), value);
            break;
        case 5:
            values.SetDefaultToValue(job);
            break;
        case 6:
            values.Erase(job);
            break;
        case 7:
            values.Resize(job, value); // cuts the jobs from `job` on
            break;
        default:
            if (next(20) == 0)
                values.Clear();
            else
                values.Set(job, values.Default(job));
        }
        ASSERT_EQ(values.AnyNotDefault(), anyApart()) << "step " << step;
    }
}

} // namespace
