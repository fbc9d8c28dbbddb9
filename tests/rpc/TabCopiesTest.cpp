// The conversions between old and extended tab records: which records convert, where each
// value lands, what a failed conversion leaves, and that every string is released exactly once
// (the sanitizer run sees a second release or a leak).
#include "HandleCredentials.h"
#include "cquarn.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Values = std::vector<int32_t>;
using Text = std::optional<std::string>;

// Keeps null apart from an empty string and compares by content rather than by address.
Text TextOf(const char* text) { return text != nullptr ? Text(text) : std::nullopt; }

// Gathers the eight separately named fields in order, so they compare directly with an extended
// record's valueList.
Values OldRun(const ConcordTabTemplate& record)
{
    return {record.value13, record.value14, record.value15, record.value16,
            record.value17, record.value18, record.value19, record.value20};
}

// In a setting the same run of eight starts at value2 instead of value13.
Values OldRun(const ConcordTabSetting& setting)
{
    return {setting.value2, setting.value3, setting.value4, setting.value5,
            setting.value6, setting.value7, setting.value8, setting.value9};
}

// A null list gives an empty result whatever the count; otherwise count must not exceed the
// elements allocated.
Values ListOf(const int32_t* list, int32_t count)
{
    return list != nullptr ? Values(list, list + count) : Values{};
}

// An old template as a reply hands it out: a runtime block with runtime strings.
ConcordTabTemplate* OldTemplate(const char* first, const char* second, int32_t base)
{
    // The zeroed block matters: value14 to value19 are never set here, and a later test expects
    // them as zeros.
    auto* record = static_cast<ConcordTabTemplate*>(concord_core_calloc(1, sizeof(ConcordTabTemplate)));
    record->string1 = RuntimeCopy(first);
    record->string2 = RuntimeCopy(second);
    // Marks the ends of both stretches of values, so a shifted copy shows up: base 100 gives
    // value1 100, value12 111, value13 112 and value20 119.
    record->value1 = base;
    record->value12 = base + 11;
    record->value13 = base + 12;
    record->value20 = base + 19;
    return record;
}

// The first call releases what the record holds, the second the block itself, so the contents must
// go first.
void ReleaseOld(ConcordTabTemplate* record)
{
    EXPECT_EQ(trpc_blocking_TAB_freeConcordTabTemplate(record, nullptr), 0);
    concord_core_free(record);
}

TEST(TabCopies, AnExtendedTemplateConvertsOnlyWithEightValuesToRead)
{
    struct Case
    {
        const char* name;
        Values values;
        // Nulls the list pointer but leaves the count at 8, so the count alone cannot make the
        // record convertible.
        bool dropsList;
        ConcordResult result;
    };
    const Case cases[] = {
        {"8", {1, 2, 3, 4, 5, 6, 7, 8}, false, 0},
        {"7", {1, 2, 3, 4, 5, 6, 7}, false, -1},
        {"9", {1, 2, 3, 4, 5, 6, 7, 8, 9}, false, -1},
        {"0", {}, false, -1},
        {"8 counted, no list", {1, 2, 3, 4, 5, 6, 7, 8}, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Values values = c.values;
        std::string first = "Blue";
        ConcordTabTemplateEx source{};
        source.string1 = first.data();
        source.value1 = 1;
        source.value12 = 12;
        source.valueList = c.dropsList ? nullptr : values.data();
        source.valueCount = static_cast<int32_t>(values.size());

        ConcordTabTemplate* copy = nullptr;
        ASSERT_EQ(tab_copy_template(&source, &copy), c.result);
        // A failed conversion also hands over a block, which is why ReleaseOld below runs for
        // every case.
        ASSERT_NE(copy, nullptr) << "the block is stored either way";
        EXPECT_EQ(copy->value1, 1);
        EXPECT_EQ(copy->value12, 12);
        if (c.result == 0) {
            EXPECT_EQ(TextOf(copy->string1), Text("Blue"));
            // The source string belongs to a std::string, so the copy needs its own memory or
            // ReleaseOld would free the test's.
            EXPECT_NE(copy->string1, source.string1);
            EXPECT_EQ(OldRun(*copy), c.values);
        } else {
            EXPECT_EQ(copy->string1, nullptr) << "released at once, and cleared";
            // Parentheses make eight zeros; braces would make the two values 8 and 0.
            EXPECT_EQ(OldRun(*copy), Values(8, 0));
        }
        ReleaseOld(copy);
    }

    // A null source counts as success and stores nothing, so there is no block to release.
    ConcordTabTemplate* untouched = nullptr;
    EXPECT_EQ(tab_copy_template(nullptr, &untouched), 0);
    EXPECT_EQ(untouched, nullptr);
}

TEST(TabCopies, OldTemplatesBecomeExtendedOnesAndGiveUpTheirStrings)
{
    ConcordTabTemplate* old[] = {OldTemplate("Blue", "one", 100), OldTemplate("Green", nullptr, 200),
                                 OldTemplate(nullptr, "three", 300)};
    ConcordTabTemplateEx** list = nullptr;
    tab_copy_templateEx(old, &list, 3);
    ASSERT_NE(list, nullptr);
    const Text firsts[] = {"Blue", "Green", std::nullopt};
    const Text seconds[] = {"one", std::nullopt, "three"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Matches the bases given to OldTemplate: for i = 1 the base is 200, so value12 is 211 and
        // the list runs from 212 to 219 with six zeros between.
        const int32_t base = 100 * (i + 1);
        EXPECT_EQ(TextOf(list[i]->string1), firsts[i]);
        EXPECT_EQ(TextOf(list[i]->string2), seconds[i]);
        EXPECT_EQ(list[i]->value1, base);
        EXPECT_EQ(list[i]->value12, base + 11);
        EXPECT_EQ(list[i]->valueCount, 8);
        EXPECT_EQ(ListOf(list[i]->valueList, 8), Values({base + 12, 0, 0, 0, 0, 0, 0, base + 19}));
        // The old records must end up without strings, since both they and the extended ones are
        // released below and a shared string would be freed twice.
        EXPECT_EQ(old[i]->string1, nullptr);
        EXPECT_EQ(old[i]->string2, nullptr);
        ReleaseOld(old[i]);
        EXPECT_EQ(trpc_blocking_TAB_freeConcordTabTemplateEx(list[i], nullptr), 0);
        concord_core_free(list[i]);
    }
    // The pointer array goes last because the loop reads each record through it.
    concord_core_free(list);
}

TEST(TabCopies, NoOldTemplatesLeaveTheDestinationAlone)
{
    ConcordTabTemplate* old = OldTemplate("Blue", "one", 1);
    // Gives list a known non-null address, so any store by the four calls below would show.
    ConcordTabTemplateEx* placeholder[1] = {};
    ConcordTabTemplateEx** list = placeholder;
    tab_copy_templateEx(&old, &list, 0);
    tab_copy_templateEx(&old, &list, -2);
    tab_copy_templateEx(nullptr, &list, 1);
    tab_copy_templateEx(&old, nullptr, 1);
    EXPECT_EQ(list, placeholder);
    EXPECT_EQ(TextOf(old->string1), Text("Blue")) << "nothing was taken";
    ReleaseOld(old);
}

// An extended job with one setting per value list, its strings the test's own.
struct ExtendedJob
{
    // The object must stay where it was built: record and settings point into its own text and
    // vectors, and a copy would still point into the first object.
    explicit ExtendedJob(std::vector<Values> lists) : values(std::move(lists))
    {
        for (Values& list : values) {
            ConcordTabSettingEx setting{};
            setting.string1 = text.data();
            // Read before the push_back, so the settings are numbered 10, 11, 12 in order.
            setting.value1 = 10 + static_cast<int32_t>(settings.size());
            setting.valueList = list.data();
            setting.valueCount = static_cast<int32_t>(list.size());
            settings.push_back(setting);
        }
        record.string1 = text.data();
        record.value1 = 1;
        record.value5 = 5;
        // Taken only after the loop, because push_back may move the array while it grows.
        record.settings = settings.data();
        record.settingCount = static_cast<int32_t>(settings.size());
    }

    std::string text = "tab";
    std::vector<Values> values;
    std::vector<ConcordTabSettingEx> settings;
    ConcordTabJobEx record{};
};

TEST(TabCopies, ExtendedSettingsFillTheOldRunAndPadItWithZero)
{
    // The empty list has count 0 and converts to eight zeros, even if its data pointer is null; a
    // null list fails only when values are counted.
    ExtendedJob job({{7, 8, 9}, {1, 2, 3, 4, 5, 6, 7, 8}, {}});
    job.settings[2].string1 = nullptr;
    ConcordTabJob old{};
    ASSERT_EQ(tab_copy_tab_jobEx(&job.record, &old), 0);
    EXPECT_EQ(TextOf(old.string1), Text("tab"));
    EXPECT_EQ(old.string2, nullptr);
    EXPECT_EQ(old.value5, 5);
    ASSERT_EQ(old.settingCount, 3);
    EXPECT_EQ(OldRun(old.settings[0]), Values({7, 8, 9, 0, 0, 0, 0, 0}));
    EXPECT_EQ(OldRun(old.settings[1]), job.values[1]);
    EXPECT_EQ(OldRun(old.settings[2]), Values(8, 0));
    EXPECT_EQ(old.settings[1].value1, 11);
    EXPECT_EQ(old.settings[2].string1, nullptr);
    // old lives on the stack, so only its contents are released and no block is freed.
    EXPECT_EQ(trpc_blocking_TAB_freeConcordTabJob(&old, nullptr), 0);
}

// A setting that does not fit stops the copy: it and the ones before it are copied as far as
// they go, the ones behind it stay zero, and one free releases all of it.
TEST(TabCopies, ASettingThatDoesNotFitFailsTheJob)
{
    struct Case
    {
        const char* name;
        std::vector<Values> lists;
        bool dropsMiddleList;
        bool dropsSettings;
    };
    const Case cases[] = {
        {"nine values", {{1}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {3}}, false, false},
        {"counted values without a list", {{1}, {1, 2}, {3}}, true, false},
        {"counted settings without an array", {{1}, {1, 2}, {3}}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExtendedJob job(c.lists);
        if (c.dropsMiddleList)
            job.settings[1].valueList = nullptr;
        if (c.dropsSettings)
            job.record.settings = nullptr;
        ConcordTabJob old{};
        EXPECT_EQ(tab_copy_tab_jobEx(&job.record, &old), -1);
        // Without a settings array there is nothing to inspect, so that case checks only the
        // result and the release.
        if (!c.dropsSettings) {
            ASSERT_NE(old.settings, nullptr);
            EXPECT_EQ(old.settings[0].value2, 1);
            // The failing setting already has its string when its values are refused, so the
            // release below has to reach it.
            EXPECT_EQ(TextOf(old.settings[1].string1), Text("tab"));
            EXPECT_EQ(old.settings[2].string1, nullptr);
            // The source's third setting has value1 12, so zero here shows the copy stopped before
            // it.
            EXPECT_EQ(old.settings[2].value1, 0);
        }
        EXPECT_EQ(trpc_blocking_TAB_freeConcordTabJob(&old, nullptr), 0);
    }
}

TEST(TabCopies, OldSettingsBecomeExtendedOnesOfEightValues)
{
    ConcordTabSetting settings[2] = {};
    settings[0].string1 = RuntimeCopy("first");
    settings[0].value1 = 3;
    settings[0].value2 = 4;
    settings[0].value9 = 11;
    settings[1].string2 = RuntimeCopy("second");
    ConcordTabJob old{};
    old.string2 = RuntimeCopy("job");
    old.value1 = 1;
    old.settings = settings;
    old.settingCount = 2;

    ConcordTabJobEx copy{};
    ASSERT_EQ(tab_copy_tab_job(&old, &copy), 0);
    EXPECT_EQ(copy.string1, nullptr);
    EXPECT_EQ(TextOf(copy.string2), Text("job"));
    EXPECT_EQ(copy.value1, 1);
    ASSERT_EQ(copy.settingCount, 2);
    EXPECT_EQ(copy.settings[0].value1, 3);
    // value2 becomes the first list entry and value9 the last, with the unset fields between them
    // as zeros.
    EXPECT_EQ(ListOf(copy.settings[0].valueList, copy.settings[0].valueCount),
              Values({4, 0, 0, 0, 0, 0, 0, 11}));
    // Going this way the count is 8 even for a setting whose values are all zero.
    EXPECT_EQ(copy.settings[1].valueCount, 8);
    // Unlike tab_copy_templateEx, this conversion must leave the old strings in place: the copy's
    // and the old ones are both freed below.
    EXPECT_EQ(TextOf(copy.settings[1].string2), Text("second"));
    EXPECT_EQ(copy.settings[1].string1, nullptr);
    EXPECT_EQ(trpc_blocking_TAB_freeConcordTabJobEx(&copy, nullptr), 0);

    old.settings = nullptr; // the array is the test's own; its strings go with the job
    // Each setting has one null string, so concord_core_free is also called with null here.
    for (ConcordTabSetting& setting : settings) {
        concord_core_free(setting.string1);
        concord_core_free(setting.string2);
    }
    // settingCount is still 2 although settings is null, so this call has to cope with counted
    // settings that have no array while it releases the job's own string.
    EXPECT_EQ(trpc_blocking_TAB_freeConcordTabJob(&old, nullptr), 0);
}

} // namespace
