// The per-job values of a setting control, held as indexes into a pool of distinct values: each
// job reads back what it was given, whether the pool is scanned or indexed, as values come and go.
#include "QnJobValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The same steps on the pooled values and on a plain list, compared after each step.
class JobValuesAgainstAList
{
public:
    void Resize(std::size_t jobs, const std::wstring& value)
    {
        m_values.Resize(jobs, value);
        m_list.resize(jobs, value);
        Check();
    }
    void Set(std::size_t job, const std::wstring& value)
    {
        m_values.Set(job, value);
        m_list[job] = value;
        Check();
    }
    void Erase(std::size_t job)
    {
        m_values.Erase(job);
        m_list.erase(m_list.begin() + static_cast<std::ptrdiff_t>(job));
        Check();
    }
    void Clear()
    {
        m_values.Clear();
        m_list.clear();
        Check();
    }
    void ExpectHeld(const std::wstring& value) const
    {
        const bool inList = std::find(m_list.begin(), m_list.end(), value) != m_list.end();
        EXPECT_EQ(m_values.IsHeld(value), inList) << testing::PrintToString(value);
    }

private:
    void Check() const
    {
        ASSERT_EQ(m_values.Size(), m_list.size());
        for (std::size_t job = 0; job < m_list.size(); ++job)
            EXPECT_EQ(m_values[job], m_list[job]) << "job " << job;
    }

    QnJobValues m_values;
    std::vector<std::wstring> m_list;
};

std::wstring Value(int number)
{
    return L"Value" + std::to_wstring(number);
}

} // namespace

TEST(JobValues, EachJobReadsBackItsValueAsThePoolGrowsPastItsScan)
{
    JobValuesAgainstAList values;
    values.Resize(40, L"None");
    for (int number = 0; number < 40; ++number) // the pool passes its scanned size on the way
        values.Set(static_cast<std::size_t>(number), Value(number % 25));
    values.Set(3, L"None");
    values.Set(39, L"");
    values.Resize(50, Value(7)); // new jobs take a value the pool holds
    values.Resize(60, L"Fresh"); // and one it does not
    values.Resize(45, L"Unused");
    values.Erase(0);
    values.Erase(43);
    for (const std::wstring& value :
         {Value(0), Value(1), Value(24), std::wstring(L"None"), std::wstring(L"Fresh"),
          std::wstring(L"Unused"), std::wstring(L"")})
        values.ExpectHeld(value);
    values.Clear();
    values.Resize(3, Value(30));
    values.ExpectHeld(Value(0));
    values.ExpectHeld(Value(30));
}

// A value the pool keeps after its last job gave it up is held by no job.
TEST(JobValues, AValueNoJobHoldsAnyMoreIsNotHeld)
{
    for (int distinct : {2, 30}) { // scanned, and indexed
        SCOPED_TRACE(distinct);
        JobValuesAgainstAList values;
        values.Resize(static_cast<std::size_t>(distinct), L"Start");
        for (int number = 0; number < distinct; ++number)
            values.Set(static_cast<std::size_t>(number), Value(number));
        values.ExpectHeld(L"Start");
        values.Set(0, Value(1));
        values.ExpectHeld(Value(0));
        values.Erase(1);
        values.ExpectHeld(Value(1));
        values.Erase(0);
        values.ExpectHeld(Value(1));
    }
}
