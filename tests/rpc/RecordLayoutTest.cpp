// The static check of hand-written records: a struct agrees with its format only when every
// field has the item's size and lies where C places it, in the format's reverse order.
#include "cquarn.h"

#include <concord/RecordLayout.h>

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using concord::records::FieldsFollowFormat;

// Gives FieldsFollowFormat eight pairings of a format, a field list and a struct size, and checks
// which ones it accepts. The structs after NamedCount each depart from it in one respect, so a
// refusal of theirs has a single cause. Fields are listed in the order of the format's items, so
// count comes before name for "%n%0s".
struct NamedCount
{
    char* name;
    int32_t count;
};

struct CountFirst
{
    int32_t count;
    char* name;
};

// With 8-byte pointers count still starts at 8 and the struct still takes 16 bytes, so only the
// field's own size, 8 instead of 4, shows the mismatch.
struct WideCount
{
    char* name;
    int64_t count;
};

// With 8-byte pointers hidden fills what is padding in NamedCount: the struct stays at 16 bytes
// and only count's offset, 12 instead of 8, shows the gap.
struct HiddenField
{
    char* name;
    int32_t hidden;
    int32_t count;
};

// Both listed fields lie as in NamedCount, so only the struct size, 24 instead of 16 with 8-byte
// pointers, shows the extra member.
struct TrailingField
{
    char* name;
    int32_t count;
    double trailing;
};

TEST(RecordLayout, AgreesOnlyWithTheFormatsOwnLayout)
{
    struct Case
    {
        const char* what;
        // Holds the answer the check gave while the table was built, not the expected one.
        bool agrees;
    };
    const Case cases[] = {
        {"fields in the format's reverse order",
         FieldsFollowFormat("%n%0s",
                            {CONCORD_FIELD(NamedCount, count), CONCORD_FIELD(NamedCount, name)},
                            sizeof(NamedCount))},
        {"the generated service record",
         FieldsFollowFormat(g_ConcordServiceObj_fmt,
                            {CONCORD_FIELD(ConcordServiceObj, secondNumber),
                             CONCORD_FIELD(ConcordServiceObj, firstNumber),
                             CONCORD_FIELD(ConcordServiceObj, secondText),
                             CONCORD_FIELD(ConcordServiceObj, firstText)},
                            sizeof(ConcordServiceObj))},
        {"!fields in declaration order",
         FieldsFollowFormat("%n%0s",
                            {CONCORD_FIELD(CountFirst, name), CONCORD_FIELD(CountFirst, count)},
                            sizeof(CountFirst))},
        {"!a 64-bit count for %n",
         FieldsFollowFormat("%n%0s",
                            {CONCORD_FIELD(WideCount, count), CONCORD_FIELD(WideCount, name)},
                            sizeof(WideCount))},
        {"!a field the format does not name",
         FieldsFollowFormat("%n%0s",
                            {CONCORD_FIELD(HiddenField, count), CONCORD_FIELD(HiddenField, name)},
                            sizeof(HiddenField))},
        {"!a trailing field the format does not name",
         FieldsFollowFormat(
             "%n%0s", {CONCORD_FIELD(TrailingField, count), CONCORD_FIELD(TrailingField, name)},
             sizeof(TrailingField))},
        {"!an item without a field",
         FieldsFollowFormat("%n%n%0s",
                            {CONCORD_FIELD(NamedCount, count), CONCORD_FIELD(NamedCount, name)},
                            sizeof(NamedCount))},
        {"!a fixed array, which belongs in a table",
         FieldsFollowFormat("%n%&n",
                            {CONCORD_FIELD(NamedCount, count), CONCORD_FIELD(NamedCount, name)},
                            sizeof(NamedCount))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The expectation comes from the text: a leading '!' means the check must refuse, so a new
        // case needs its mark set correctly.
        EXPECT_EQ(c.agrees, c.what[0] != '!');
    }
}

} // namespace
