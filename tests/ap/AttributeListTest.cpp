// RPC attribute lists as objects: read from an RPC list or key/value pairs, built back into an
// RPC list that they own, and the narrow copies those lists hold.
#include "gateway/AllocateStringCopy.h"
#include "comm/CHAttributes.h"
#include "ScopedLocale.h"
#include "TestAttributeList.h"

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>

namespace {

using namespace quarn_ap_internal_framework;

// Two RPC lists hold the same entries, flags and nested lists at every depth.
void ExpectSameList(const ConcordAttributes* expected, const ConcordAttributes* actual,
                    const std::string& where)
{
    // A failed ASSERT leaves only this call, not the test, so a mismatch in one nested list ends
    // that branch while the caller goes on with its next entry. Null is compared first because
    // count is read from both lists below.
    ASSERT_EQ(expected == nullptr, actual == nullptr) << where;
    if (expected == nullptr)
        return;
    ASSERT_EQ(expected->count, actual->count) << where;
    for (int32_t i = 0; i < expected->count; ++i) {
        const std::string entry = where + "/" + std::to_string(i);
        EXPECT_STREQ(expected->names[i], actual->names[i]) << entry;
        // A missing value and an empty one count as different here. Both sides must agree on null
        // before the texts are compared.
        ASSERT_EQ(expected->values[i] == nullptr, actual->values[i] == nullptr) << entry;
        if (expected->values[i] != nullptr) {
            EXPECT_STREQ(expected->values[i], actual->values[i]) << entry;
        }
        EXPECT_EQ(expected->flags[i], actual->flags[i]) << entry;
        // The recursion ends where both nested pointers are null. The path grows by one index per
        // level, so "top/0/0" in a failure means the first entry of the list under the first
        // entry.
        ExpectSameList(expected->subAttributes[i], actual->subAttributes[i], entry);
    }
}

TEST(AttributeList, BuildsAnEmptyListWithoutArrays)
{
    CHAttributes attributes(std::vector<KeyValue>{});
    const ConcordAttributes* list = attributes.GetHAttributes();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count, 0);
    EXPECT_EQ(list->names, nullptr);
    EXPECT_EQ(list->values, nullptr);
    EXPECT_EQ(list->flags, nullptr);
    EXPECT_EQ(list->subAttributes, nullptr);
}

TEST(AttributeList, SendsPairsAsUtf8WithEmptyValuesPresent)
{
    // The expected bytes C3 A9 are the UTF-8 form of U+00E9, so the character locale is set to
    // UTF-8 before any list is built.
    ScopedLocale locale(LC_CTYPE, "C.UTF-8");
    CHAttributes attributes({KeyValue(L"Qualit\u00E9", L""), KeyValue(L"copies", L"2")});
    ConcordAttributes* list = attributes.GetHAttributes();
    // A second call must return the same pointer. The list belongs to the attributes object, so
    // the pointer is good only while that object lives.
    EXPECT_EQ(attributes.GetHAttributes(), list) << "built once";
    ASSERT_EQ(list->count, 2);
    EXPECT_STREQ(list->names[0], "Qualit\xC3\xA9");
    ASSERT_NE(list->values[0], nullptr) << "an empty value is an empty text, not an absent one";
    EXPECT_STREQ(list->values[0], "");
    EXPECT_STREQ(list->values[1], "2");
    EXPECT_EQ(list->flags[1], 0);
    EXPECT_EQ(list->subAttributes[1], nullptr);
}

TEST(AttributeList, RoundTripsEntriesFlagsAndNestedListsAtEveryDepth)
{
    ScopedLocale locale(LC_CTYPE, "C.UTF-8");
    // The lists are made from the innermost outwards because each parent stores the raw pointer of
    // its child. They all have to stay in scope until the last comparison.
    TestAttributeList deepest({{"c", "3", nullptr, 1}, {"c2", nullptr, nullptr, 0}});
    TestAttributeList middle({{"b", nullptr, deepest.get(), 0}});
    // The entry with a null name is dropped together with its value and its nested list, so "d"
    // moves from index 2 to index 1, as expectedTop has it.
    TestAttributeList top({{"a", "caf\xC3\xA9", middle.get(), 1},
                           {nullptr, "dropped", deepest.get(), 1},
                           {"d", nullptr, nullptr, 1}});
    TestAttributeList expectedTop({{"a", "caf\xC3\xA9", middle.get(), 1},
                                   {"d", nullptr, nullptr, 1}});

    CHAttributes attributes(*top.get());
    ExpectSameList(expectedTop.get(), attributes.GetHAttributes(), "top");

    const CHAttributes::Attributes& read = attributes.GetCHAttributes();
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->GetValue(), L"caf\u00E9");
    EXPECT_TRUE(read[1]->IsValueAbsent());
    // GetKeyValSet appends and returns how many pairs it added: one pair already there plus "a"
    // and "d" gives 3. The nested "b", "c" and "c2" are not counted, and the absent value of "d"
    // comes out as an empty text.
    std::vector<KeyValue> pairs{KeyValue(L"kept")};
    EXPECT_EQ(attributes.GetKeyValSet(pairs), 2) << "top level only";
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[1].key, L"a");
    EXPECT_EQ(pairs[2].value, L"");
}

TEST(AttributeList, ReadsListsWithoutSomeArrays)
{
    TestAttributeList withoutValues({{"a", "1"}, {"b", "2"}});
    // The entry count stays at 2 while the value and nested arrays are gone, so the reader has to
    // test each array before it indexes it. Both entries survive with their values marked absent.
    withoutValues.WithoutValues().WithoutNested();
    CHAttributes noValues(*withoutValues.get());
    ASSERT_EQ(noValues.GetCHAttributes().size(), 2u);
    EXPECT_TRUE(noValues.GetCHAttributes()[1]->IsValueAbsent());

    // Without a names array no entry has a name, and entries without names are dropped, so a count
    // of 1 still reads as nothing.
    TestAttributeList withoutNames({{"a", "1"}});
    CHAttributes noNames(*withoutNames.WithoutNames().get());
    EXPECT_TRUE(noNames.GetCHAttributes().empty());
}

TEST(AttributeList, ReadsNestedListsToTheRuntimesDepthOnly)
{
    std::vector<std::unique_ptr<TestAttributeList>> chain;
    ConcordAttributes* below = nullptr;
    // Each pass wraps the list of the pass before, so below ends as the outermost of 40 levels and
    // the first one made has no child. The chain holds pointers to the lists, so growing the
    // vector does not move a list that a parent points to.
    for (int i = 0; i < 40; ++i) {
        chain.push_back(std::make_unique<TestAttributeList>(
            std::initializer_list<TestAttributeList::Entry>{{"level", "x", below}}));
        below = chain.back()->get();
    }
    CHAttributes attributes(*below);
    int depth = 0;
    // front() needs a non-empty list, which holds because each level has exactly one entry. Of the
    // 40 levels the outer 32 are kept and the inner 8 are cut off, leaving the last kept entry
    // without children.
    for (const CHAttributes* list = &attributes; list != nullptr;
         list = list->GetCHAttributes().front()->GetChildren())
        ++depth;
    EXPECT_EQ(depth, 32);
    int sentDepth = 0;
    for (const ConcordAttributes* list = attributes.GetHAttributes(); list != nullptr;
         list = list->subAttributes[0])
        ++sentDepth;
    EXPECT_EQ(sentDepth, 32);
}

TEST(AllocateStringCopy, CopiesUpToTheFirstNulIntoAZeroedBuffer)
{
    struct Case { std::string text; std::string copied; };
    // The length 5 is given explicitly because a plain literal would stop at the embedded NUL and
    // the case would shrink to "ab".
    const Case cases[] = {
        {std::string("ab\0cd", 5), "ab"}, {"", ""}, {"plain", "plain"},
    };
    for (const Case& c : cases) {
        char* copy = nullptr;
        AllocateStringCopy(copy, c.text);
        const std::unique_ptr<char[]> owner(copy);
        // The whole buffer is read, not just the text up to its first NUL, so stray bytes behind
        // the copy would show. For "ab\0cd" that is 6 bytes: "ab" and four zeros.
        const std::string whole(copy, c.text.size() + 1);
        std::string expected = c.copied;
        expected.resize(c.text.size() + 1, '\0');
        EXPECT_EQ(whole, expected) << testing::PrintToString(c.text);
    }
}

} // namespace
