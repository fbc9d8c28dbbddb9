// The column sets of a device: names by scope, pooled once in the data manager's string pool.
#include "data/CColumnInfoSrv.h"
#include "data/CDataMgr.h"
#include "gateway/SingletonHolderMod.h"

#include <gtest/gtest.h>

namespace {

using namespace quarn_ap_internal_framework;

TEST(ColumnInfo, AddsNamesOnlyToTheScopeNamedExactly)
{
    struct Case { const wchar_t* scope; std::size_t column, sans, jobLog; };
    // A scope has to match in full: another case, a trailing space or an empty text adds the name
    // to none of the three sets, and no error is reported.
    const Case cases[] = {
        {L"column", 1, 0, 0},
        {L"static_sans_ppd_overlap", 0, 1, 0},
        {L"joblog", 0, 0, 1},
        {L"JobLog", 0, 0, 0},
        {L"joblog ", 0, 0, 0},
        {L"", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.scope)));
        CColumnInfoSrv columns;
        columns.AddColumn(c.scope, L"owner");
        EXPECT_EQ(columns.GetColumnsScopeColumn().size(), c.column);
        EXPECT_EQ(columns.GetColumnsScopeSans().size(), c.sans);
        EXPECT_EQ(columns.GetColumnsScopeJobLog().size(), c.jobLog);
    }
}

TEST(ColumnInfo, SharesPooledNamesAndKeepsEmptyOnesAsAbsent)
{
    CColumnInfoSrv first;
    first.AddColumn(L"joblog", L"owner");
    first.AddColumn(L"joblog", L"");
    CColumnInfoSrv second;
    // The name is joined from two parts so that it shares only its text with the first "owner".
    // The equal pointers below then come from a lookup by content.
    second.AddColumn(L"column", std::wstring(L"own") + L"er");
    const CColumnInfoSrv copy = first;

    ASSERT_EQ(first.GetColumnsScopeJobLog().size(), 2u);
    EXPECT_EQ(*first.GetColumnsScopeJobLog()[0], L"owner");
    EXPECT_EQ(first.GetColumnsScopeJobLog()[0], second.GetColumnsScopeColumn()[0]);
    // An empty name still takes its place in the set, but as a null pointer, so code that walks a
    // set has to check before it dereferences.
    EXPECT_EQ(first.GetColumnsScopeJobLog()[1], nullptr);
    EXPECT_EQ(copy.GetColumnsScopeJobLog(), first.GetColumnsScopeJobLog());

    const CStdStr<wchar_t>* pooled = nullptr;
    // "ownerX" begins with a name already pooled and must get its own entry, which shows that the
    // whole text is compared.
    SingletonHolderMod<CDataMgr>::GetInstance()->AddStringToDictionary(L"ownerX", pooled);
    EXPECT_NE(pooled, first.GetColumnsScopeJobLog()[0]);
}

} // namespace
