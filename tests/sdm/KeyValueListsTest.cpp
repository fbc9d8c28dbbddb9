// Flat texts and key/value lists: tagged ones released by SDMFree, plain ones by
// FreeKeyValueList (the leak checker of the sanitizer build watches both).
#include "SDMKeyValueLists.h"
#include "SDMResultCodes.h"

#include "SDMHeap.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <vector>

namespace {

bool IsLiveBlock(void* block)
{
    // Resizing to its own size keeps a live block as it is; the heap refuses any other pointer.
    return SDMRealloc(block, sizeof(wchar_t)) != nullptr;
}

} // namespace

TEST(TaggedKeyValueList, CopiesThePairsIntoSeparateBlocksThatOneFreeReleases)
{
    const std::vector<KeyValue> pairs = {{L"*Duplex", L"None"}, {L"*Copies", L"2"}, {L"k", L""}};
    SDMKeyValueList* list = nullptr;
    ASSERT_EQ(SDMAllocKeyValueListFromKeyValueSet(pairs, &list), 0);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->nCount, 3);
    std::vector<void*> blocks = {list, list->pKeyValues};
    for (int32_t i = 0; i < list->nCount; ++i) {
        EXPECT_STREQ(list->pKeyValues[i].szKey, pairs[i].key.c_str());
        EXPECT_STREQ(list->pKeyValues[i].szValue, pairs[i].value.c_str());
        blocks.push_back(list->pKeyValues[i].szKey);
        blocks.push_back(list->pKeyValues[i].szValue);
    }
    ASSERT_EQ(blocks.size(), 8u);
    SDMFree(list);
    // The list's own block went with it too; the other seven were its contents.
    for (void* block : blocks)
        EXPECT_FALSE(IsLiveBlock(block));
}

TEST(TaggedKeyValueList, AnEmptyVectorGivesAnEmptyList)
{
    SDMKeyValueList* list = nullptr;
    ASSERT_EQ(SDMAllocKeyValueListFromKeyValueSet({}, &list), 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->nCount, 0);
    SDMFree(list);
    EXPECT_EQ(SDMAllocKeyValueListFromKeyValueSet({}, nullptr), kSDMNullParameter);
}

TEST(TaggedText, HoldsACopyWithItsTerminator)
{
    wchar_t* text = nullptr;
    ASSERT_TRUE(SDMAllocWFromString(L"Stra\u00DFe", &text));
    EXPECT_STREQ(text, L"Stra\u00DFe");
    SDMFree(text);
    ASSERT_TRUE(SDMAllocWFromwxString(wxString(L"\u65E5\u672C"), &text));
    EXPECT_STREQ(text, L"\u65E5\u672C");
    SDMFree(text);
    ASSERT_TRUE(SDMAllocWFromString(L"", &text));
    EXPECT_STREQ(text, L"");
    SDMFree(text);
}

TEST(PlainKeyValueList, KeysFromStringsKeepNullValues)
{
    SDMKeyValueList* list = AllocKeyValueListFromStringVector({L"*Locked1", L"*Locked2"});
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->nCount, 2);
    EXPECT_STREQ(list->pKeyValues[1].szKey, L"*Locked2");
    EXPECT_EQ(list->pKeyValues[0].szValue, nullptr);
    EXPECT_EQ(list->pKeyValues[1].szValue, nullptr);
    FreeKeyValueList(&list);

    list = AllocKeyValueListFromKeyValueSet({{L"*Duplex", L"None"}});
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list->pKeyValues[0].szValue, L"None");
    FreeKeyValueList(&list);

    list = AllocKeyValueListFromStringVector({});
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->nCount, 0);
    FreeKeyValueList(&list);
    FreeKeyValueList(nullptr);
    SDMKeyValueList* none = nullptr;
    FreeKeyValueList(&none);
}
