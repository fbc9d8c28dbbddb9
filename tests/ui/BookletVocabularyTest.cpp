// The booklet type and binding vocabulary without a window: the rules on option keys, the cells
// of a printer's offer, the predicates, the pictures, the session's current type, and the list of
// remembered cover sizes.
#include "JobPagesSession.h"

#include "BookletTypeTable.h"
#include "CoverSizeMemory.h"
#include "JPUIBMMaker.h"

#include "QnUnknownSetting.h"

#include <gtest/gtest.h>

namespace {

using Keys = std::vector<CStdStr<wchar_t>>;

// The order is the cell order: row by row, one row per type, with the columns left, top, right. A
// key's index is therefore 3 * row + column, so L"NestSaddleT" sits at 3 * 1 + 1 = 4. The left
// keys of TwoUp and Perfect carry no suffix, while NestSaddle and WrapCoverBook spell out the
// letter L.
const Keys EveryCell = {L"TwoUp",        L"TwoUpTop",       L"TwoUpRight",     L"NestSaddleL",
                        L"NestSaddleT",  L"NestSaddleR",    L"Perfect",        L"PerfectTop",
                        L"PerfectRight", L"WrapCoverBookL", L"WrapCoverBookT", L"WrapCoverBookR"};

// The full booklet device's offer, non-booklet options among them.
BookletTypeTable FullOffer()
{
    // Keys that name no booklet type stand both before and after the cells, so a table that took
    // its cells from positions in the offer instead of from the keys would be off by two.
    Keys keys = {L"False", L"Speed"};
    keys.insert(keys.end(), EveryCell.begin(), EveryCell.end());
    keys.push_back(L"Double");
    BookletTypeTable table;
    table.Init(keys);
    return table;
}

// Each wide character is cut to one char, which is enough for the ASCII option keys used in trace
// messages. Text outside ASCII would come out garbled.
std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

} // namespace

// GetType writes its pair only when it finds a type in the key. A caller has to fill the pair
// beforehand if it wants a defined result for keys such as L"False" or the empty key.
TEST(BookletVocabulary, GetTypeNamesTheFirstTypeTheKeyContainsAndLeavesOtherKeysAlone)
{
    struct Case
    {
        const wchar_t* optionKey;
        KeyValue type; // the pair afterwards; it starts as ("was", "untouched")
    };
    const Case cases[] = {
        {L"TwoUpRight", {L"TwoUp", L"Saddle"}},
        {L"NestSaddleT", {L"NestSaddle", L"Nested Saddle"}},
        {L"PerfectTop", {L"Perfect", L"Perfect"}},
        {L"WrapCoverBookL", {L"WrapCoverBook", L"Perfect With Cover"}},
        {L"False", {L"was", L"untouched"}},
        {L"Speed", {L"was", L"untouched"}},
        {L"Double", {L"was", L"untouched"}},
        {L"", {L"was", L"untouched"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.optionKey));
        // A fresh pair for each case: were it shared, the result of L"WrapCoverBookL" would still
        // be in it when L"False" is checked.
        KeyValue type(L"was", L"untouched");
        JPUIBMMaker::GetType(c.optionKey, type);
        EXPECT_EQ(type.key, c.type.key);
        EXPECT_EQ(type.value, c.type.value);
    }
}

// Unlike GetType, GetBinding overwrites the pair for any key here, the empty one included, because
// left is the fallback. L"False" thus reads as left bound although it is no booklet.
TEST(BookletVocabulary, GetBindingReadsTopAndRightThenTheLastLetterElseLeft)
{
    struct Case
    {
        const wchar_t* optionKey;
        const wchar_t* key;
        const wchar_t* name;
    };
    // The two ways of reading a binding need separate cases. L"PerfectTop" ends in "p" and
    // L"TwoUpRight" in a small "t", so only the whole word gives their binding, while
    // L"NestSaddleR" has nothing but its capital last letter.
    const Case cases[] = {
        {L"NestSaddleR", L"Right", L"Right Binding"}, // by its last letter
        {L"WrapCoverBookT", L"Top", L"Top Binding"},  {L"PerfectTop", L"Top", L"Top Binding"},
        {L"TwoUpRight", L"Right", L"Right Binding"},  {L"NestSaddleL", L"Left", L"Left Binding"},
        {L"False", L"Left", L"Left Binding"},         {L"", L"Left", L"Left Binding"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.optionKey));
        KeyValue binding(L"was", L"overwritten");
        JPUIBMMaker::GetBinding(c.optionKey, binding);
        EXPECT_EQ(binding.key, c.key);
        EXPECT_EQ(binding.value, c.name);
    }
}

TEST(BookletVocabulary, EveryCellHasItsOptionKeyAndBack)
{
    const BookletTypeTable table = FullOffer();
    // Both directions are checked against the same array, so a cell and its key have to map to
    // each other and not merely to something consistent.
    for (int cell = 0; cell < BookletTypeTable::CellCount; ++cell) {
        SCOPED_TRACE(cell);
        EXPECT_EQ(table.GetOptionKeyFromUI(cell), EveryCell[static_cast<std::size_t>(cell)]);
        EXPECT_EQ(table.GetIndexFromOptionKey(EveryCell[static_cast<std::size_t>(cell)]), cell);
    }
    // The nearest indexes outside the range at either end: they give an empty key rather than the
    // key of a neighbouring cell.
    for (int outside : {-1, BookletTypeTable::CellCount})
        EXPECT_EQ(table.GetOptionKeyFromUI(outside), L"") << outside;
    // Index 0 is also the cell of L"TwoUp", so the index alone does not tell "no booklet" from a
    // left saddle. Code that needs the difference has to look at the key.
    for (const wchar_t* noBooklet : {L"False", L"Speed", L"Double", L""})
        EXPECT_EQ(table.GetIndexFromOptionKey(noBooklet), 0) << Narrow(noBooklet);
}

TEST(BookletVocabulary, PredicatesFollowTheOfferedTypes)
{
    struct Case
    {
        const wchar_t* optionKey;
        bool saddle, nested, perfect, wrapCover;
        bool left, top, right;
        bool coverEnabled;
    };
    // Nested saddle is the one type in this list without a cover. The last two rows show that a
    // key without a type still reads as left bound, so a binding predicate says nothing about
    // whether a booklet is made at all.
    const Case cases[] = {
        {L"TwoUpTop", true, false, false, false, false, true, false, true},
        {L"NestSaddleR", false, true, false, false, false, false, true, false},
        {L"PerfectRight", false, false, true, false, false, false, true, true},
        {L"WrapCoverBookT", false, false, false, true, false, true, false, true},
        {L"False", false, false, false, false, true, false, false, false},
        {L"Double", false, false, false, false, true, false, false, false},
    };
    const BookletTypeTable table = FullOffer();
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.optionKey));
        EXPECT_EQ(BookletTypeTable::IsSaddleType(c.optionKey), c.saddle);
        EXPECT_EQ(table.IsNestedSaddleType(c.optionKey), c.nested);
        EXPECT_EQ(table.IsPerfectType(c.optionKey), c.perfect);
        EXPECT_EQ(table.IsWrapCoverType(c.optionKey), c.wrapCover);
        EXPECT_EQ(table.IsLeftBinding(c.optionKey), c.left);
        EXPECT_EQ(table.IsTopBinding(c.optionKey), c.top);
        EXPECT_EQ(table.IsRightBinding(c.optionKey), c.right);
        EXPECT_EQ(table.IsCoverEnabled(c.optionKey), c.coverEnabled);
    }

    // A second, smaller offer, because some answers depend on the table and not just on the key:
    // L"Perfect" allows a cover only while a wrap cover type is offered, whereas L"TwoUp" needs no
    // such partner.
    BookletTypeTable withoutWrapCover;
    withoutWrapCover.Init({L"TwoUp", L"Perfect", L"PerfectTop"});
    EXPECT_FALSE(withoutWrapCover.IsWrapCoverAvailable());
    EXPECT_FALSE(withoutWrapCover.IsCoverEnabled(L"Perfect")) << "no wrap cover to put around it";
    EXPECT_TRUE(withoutWrapCover.IsCoverEnabled(L"TwoUp"));
    EXPECT_EQ(withoutWrapCover.GetTypeFromOptionKey(L"NestSaddleL"), L"") << "not offered";
}

TEST(BookletVocabulary, ASmallOfferLeavesTheMissingTypesAndTheTopBindingEmpty)
{
    BookletTypeTable table;
    table.Init({L"False", L"TwoUp", L"TwoUpRight", L"NestSaddleL", L"NestSaddleR"});
    // A type that is not offered keeps its key and loses only its name, so the list stays at four
    // entries and row numbers keep their meaning.
    const std::vector<KeyValue> types = {{L"TwoUp", L"Saddle"},
                                         {L"NestSaddle", L"Nested Saddle"},
                                         {L"Perfect", L""},
                                         {L"WrapCoverBook", L""}};
    // A binding that no offered key uses loses both key and name, yet its slot stays, so right
    // remains column 2.
    const std::vector<KeyValue> bindings = {
        {L"Left", L"Left Binding"}, {L"", L""}, {L"Right", L"Right Binding"}};
    ASSERT_EQ(table.Types().size(), types.size());
    for (std::size_t i = 0; i < types.size(); ++i) {
        EXPECT_EQ(table.Types()[i].key, types[i].key) << i;
        EXPECT_EQ(table.Types()[i].value, types[i].value) << i;
    }
    ASSERT_EQ(table.Bindings().size(), bindings.size());
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        EXPECT_EQ(table.Bindings()[i].key, bindings[i].key) << i;
        EXPECT_EQ(table.Bindings()[i].value, bindings[i].value) << i;
    }

    Keys typeNames;
    Keys bindingKeys;
    // The flag changes only the second list, which holds binding keys or binding names. The first
    // list holds the type names either way.
    table.GetTypeAndBindingNames(typeNames, bindingKeys, /*withKeys=*/true);
    EXPECT_EQ(typeNames, (Keys{L"Saddle", L"Nested Saddle", L"", L""}));
    EXPECT_EQ(bindingKeys, (Keys{L"Left", L"", L"Right"}));
    EXPECT_FALSE(table.IsWrapCoverAvailable());
    // Cell 4 is row 1, column 1. The row still has its key, but the top column is empty, so the
    // result is the bare type key, which is not one of the offered options.
    EXPECT_EQ(table.GetOptionKeyFromUI(4), L"NestSaddle") << "no binding letter to add";
    EXPECT_EQ(table.GetOptionKeyFromUI(5), L"NestSaddleR");
    // This direction reads the binding from the key itself and not from the offered bindings: row
    // 1 and the letter T give 3 * 1 + 1 = 4.
    EXPECT_EQ(table.GetIndexFromOptionKey(L"NestSaddleT"), 4) << "the last letter still reads";

    // The vectors still hold the first call's results. Three entries afterwards show that the call
    // replaces the contents instead of appending to them.
    table.GetTypeAndBindingNames(typeNames, bindingKeys, /*withKeys=*/false);
    EXPECT_EQ(bindingKeys, (Keys{L"Left Binding", L"", L"Right Binding"}));
}

TEST(BookletVocabulary, PicturesWithoutCoverAreThirtyOneToThirtyNineAndWithCoverFiftyTwoOn)
{
    struct Case
    {
        const wchar_t* optionKey;
        int withoutCover;
        int withCover;
    };
    // Without a cover the picture is 31 plus the cell for the first nine cells, and wrap covers
    // reuse the perfect row: cell 11 shows 39, as cell 8 does. With a cover only the binding
    // counts within a family: both saddle types use 52 to 54, both perfect types 55 to 57.
    const Case cases[] = {
        {L"TwoUp", 31, 52},          {L"TwoUpTop", 32, 53},       {L"TwoUpRight", 33, 54},
        {L"NestSaddleL", 34, 52},    {L"NestSaddleT", 35, 53},    {L"NestSaddleR", 36, 54},
        {L"Perfect", 37, 55},        {L"PerfectTop", 38, 56},     {L"PerfectRight", 39, 57},
        {L"WrapCoverBookL", 37, 55}, {L"WrapCoverBookT", 38, 56}, {L"WrapCoverBookR", 39, 57},
    };
    const BookletTypeTable table = FullOffer();
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.optionKey));
        EXPECT_EQ(table.GetBitmapIndex(c.optionKey, /*coverDefined=*/false), c.withoutCover);
        EXPECT_EQ(table.GetBitmapIndex(c.optionKey, /*coverDefined=*/true), c.withCover);
    }
}

TEST(BookletVocabulary, CurrentTypeBindingReadsTheSessionsBookletSetting)
{
    JobPagesSession session(UIFixture("booklet-maker.ppd"));
    struct Case
    {
        const wchar_t* setting;
        bool perfect;
        bool top;
    };
    const Case cases[] = {
        {L"WrapCoverBookR", true, false}, {L"PerfectTop", true, true},
        {L"NestSaddleT", false, true},    {L"TwoUp", false, false},
        {L"False", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.setting));
        session.Set({{L"*QnRIPBooklet", c.setting}});
        // Both outputs start as the opposite of what is expected, so a call that left either one
        // unwritten would fail the case.
        bool perfect = !c.perfect;
        bool top = !c.top;
        JPUIBMMaker::GetCurrentTypeBinding(session.Id(), perfect, top);
        EXPECT_EQ(perfect, c.perfect);
        EXPECT_EQ(top, c.top);
    }
    bool perfect = true;
    bool top = true;
    // Both flags start as true here, so the call has to clear them for an unknown session instead
    // of returning early and leaving the caller's values.
    JPUIBMMaker::GetCurrentTypeBinding(session.Id() + 100, perfect, top);
    EXPECT_FALSE(perfect || top) << "no such session";
}

TEST(RememberedCoverSizes, TheLatestComesFirstOnceAndFiveAreKept)
{
    Keys sizes = {L"100 200", L"300 400", L"500 600"};
    // The size is already in the list, so it moves to the front and the others keep their order. A
    // second copy would use up one of the five places.
    CoverSizeMemory::Remember(sizes, L"300 400");
    EXPECT_EQ(sizes, (Keys{L"300 400", L"100 200", L"500 600"})) << "moved, not copied";
    CoverSizeMemory::Remember(sizes, L"700 800");
    EXPECT_EQ(sizes, (Keys{L"700 800", L"300 400", L"100 200", L"500 600"}));
    // Trim reports whether it removed something. Four sizes are below the limit, so the list stays
    // as it is.
    EXPECT_FALSE(CoverSizeMemory::Trim(sizes));

    Keys seven = {L"1 1", L"2 2", L"3 3", L"4 4", L"5 5", L"6 6", L"7 7"};
    // The entries beyond the fifth go from the back, where the sizes used longest ago stand.
    EXPECT_TRUE(CoverSizeMemory::Trim(seven));
    EXPECT_EQ(seven, (Keys{L"1 1", L"2 2", L"3 3", L"4 4", L"5 5"}));
    // Remembering the last of five entries leaves five: it is taken out before it is put in front,
    // so no other size is pushed off the end.
    CoverSizeMemory::Remember(seven, L"5 5");
    EXPECT_EQ(seven, (Keys{L"5 5", L"1 1", L"2 2", L"3 3", L"4 4"}));
}
