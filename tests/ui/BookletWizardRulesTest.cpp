// The booklet maker's wizard and gang-up rules without a window: the page order by type and cover
// state, the progress list's step states, the gang-up pictures, which entries go with the
// custom-size entry, and the document size in the locale's numbers.
#include "BookletWizardSteps.h"
#include "DocumentSizeText.h"
#include "GangupPrintRules.h"
#include "ScopedLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace {

using namespace BookletWizardSteps;

// The pages Next visits from the type page up to the summary.
std::vector<int> ForwardWalk(const CoverState& state)
{
    std::vector<int> pages = {TypePage};
    // A full walk lists at most the seven pages 0 to 6, so the limit of 10 only matters when
    // NextPage never reaches the summary. The walk then ends as a list that is too long and fails
    // its comparison, where an unbounded loop would hang the test run.
    while (pages.back() != SummaryPage && pages.size() < 10)
        pages.push_back(NextPage(pages.back(), +1, state));
    return pages;
}

// The pages Back visits from the summary down to the type page.
std::vector<int> BackwardWalk(const CoverState& state)
{
    // The same limit as in ForwardWalk keeps a Back that never arrives at the type page from
    // looping forever.
    std::vector<int> pages = {SummaryPage};
    while (pages.back() != TypePage && pages.size() < 10)
        pages.push_back(NextPage(pages.back(), -1, state));
    return pages;
}

} // namespace

TEST(BookletWizardSteps, SingleMovesFollowTheTypeAndTheCover)
{
    // A nested saddle (or a perfect booklet without a wrap cover) may have no cover.
    const CoverState noCover{false, false, false};
    // Going by the cases below, the flags say in order: the type allows a cover, the cover is on,
    // and nothing is printed on the cover media.
    const CoverState coverOff{true, false, false};
    const CoverState coverOn{true, true, false};
    const CoverState coverOnEmptyMedia{true, true, true};
    struct Case
    {
        const char* name;
        CoverState state;
        int from;
        int direction;
        int to;
    };
    // Pages are written as plain numbers: 0 type, 1 cover, 2 size, 3 page alignment, 4 cover
    // content, 5 cover media, 6 summary. The first flag decides whether page 1 shows, the second
    // adds pages 4 and 5, and the third takes page 5 out again.
    const Case cases[] = {
        {"nested saddle: Next from the type page skips the cover page", noCover, 0, +1, 2},
        {"nested saddle: Next from page alignment goes to the summary", noCover, 3, +1, 6},
        {"nested saddle: Back from the summary goes to page alignment", noCover, 6, -1, 3},
        {"nested saddle: Back from the size page skips the cover page", noCover, 2, -1, 0},
        {"saddle, cover off: the cover page shows", coverOff, 0, +1, 1},
        {"saddle, cover off: the cover pages are skipped", coverOff, 3, +1, 6},
        {"saddle, cover on: the cover content page follows", coverOn, 3, +1, 4},
        {"saddle, cover on: the cover media page follows", coverOn, 4, +1, 5},
        {"saddle, cover on: Back from the summary to cover media", coverOn, 6, -1, 5},
        {"empty cover media: Next from cover content to the summary", coverOnEmptyMedia, 4, +1, 6},
        {"empty cover media: Back from the summary to cover content", coverOnEmptyMedia, 6, -1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NextPage(c.from, c.direction, c.state), c.to);
    }
}

TEST(BookletWizardSteps, WalksVisitThePagesTheTypeAndCoverCallFor)
{
    struct Case
    {
        const char* name;
        CoverState state;
        std::vector<int> forward;
    };
    // The last row has the cover on for a type that does not allow one. Its walk equals that of
    // the nested saddle, so a cover setting left on must not bring pages 1, 4 and 5 back.
    const Case cases[] = {
        {"nested saddle", {false, false, false}, {0, 2, 3, 6}},
        {"saddle with the cover off", {true, false, false}, {0, 1, 2, 3, 6}},
        {"saddle with the cover on", {true, true, false}, {0, 1, 2, 3, 4, 5, 6}},
        {"cover on, nothing on cover media", {true, true, true}, {0, 1, 2, 3, 4, 6}},
        {"cover defined but not allowed by the type", {false, true, false}, {0, 2, 3, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ForwardWalk(c.state), c.forward);
        // Back has to retrace Next exactly, so the expected backward walk is the forward one
        // reversed: 0, 2, 3, 6 becomes 6, 3, 2, 0.
        const std::vector<int> backward(c.forward.rbegin(), c.forward.rend());
        EXPECT_EQ(BackwardWalk(c.state), backward);
    }
}

TEST(BookletWizardSteps, GetValidGroupIndexLeavesOtherIndexesAlone)
{
    // Pages 1, 4 and 5 are left out of the loop because they are the ones this state skips. The
    // pages that show come back unchanged, and so do -1, 7 and 42, which are no pages at all: they
    // are not clamped into the range.
    const CoverState noCover{false, false, false};
    for (int page : {-1, 0, 2, 3, 6, 7, 42})
        EXPECT_EQ(GetValidGroupIndex(page, +1, noCover), page) << page;
}

TEST(BookletWizardSteps, EachPageBelongsToItsProgressStep)
{
    // Seven pages share five steps: type and cover are both step 0, cover content and cover media
    // both step 3. A page added to PageCount without a value here would silently expect step 0,
    // since C++ fills the rest of the array with zeros.
    const int steps[PageCount] = {0, 0, 1, 2, 3, 3, 4};
    for (int page = 0; page < PageCount; ++page)
        EXPECT_EQ(GetUISelectionFromIndex(page), steps[page]) << page;
    // An index outside the pages is handed back as it is, not turned into a step.
    EXPECT_EQ(GetUISelectionFromIndex(-1), -1);
    EXPECT_EQ(GetUISelectionFromIndex(9), 9);
}

TEST(BookletProgressList, StepsBeforeTheCurrentAreDoneAndNoneAfterIt)
{
    const int D = StepDone;
    const int C = StepCurrent;
    const int T = StepToDo;
    struct Case
    {
        long selection;
        std::vector<int> states;
        int current;
    };
    // With selection 2 of five steps, steps 0 and 1 are done, 2 is current, 3 and 4 are to do. A
    // selection that matches no step, such as 5 or -1, leaves all five done, and CurrentStep then
    // finds none and gives -1.
    const Case cases[] = {
        {0, {C, T, T, T, T}, 0},  {2, {D, D, C, T, T}, 2}, {4, {D, D, D, D, C}, 4},
        {5, {D, D, D, D, D}, -1}, {-1, {D, D, D, D, D}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        const std::vector<int> states = StepStates(5, c.selection);
        EXPECT_EQ(states, c.states);
        EXPECT_EQ(CurrentStep(states), c.current);
    }
    // With no steps the list is empty, even though selection 0 would otherwise name the first
    // step.
    EXPECT_TRUE(StepStates(0, 0).empty());
}

TEST(GangupPrintRules, PictureFollowsTypeOrientationAndDuplex)
{
    struct Case
    {
        const char* name;
        bool otherType;
        bool landscape;
        bool twoSided;
        const wchar_t* duplex;
        int picture;
    };
    // The expected numbers add up from 40: 6 more for the second type, 3 more for landscape, then
    // 0 for one-sided, 1 or 2 for two-sided. The edge that gives 2 depends on the orientation:
    // long edge for portrait, short edge for landscape. So landscape, second type, short edge is
    // 40 + 6 + 3 + 2 = 51. A two-sided portrait job with an unknown key gets 1, like the short
    // edge.
    const Case cases[] = {
        {"portrait, second type, long edge", true, false, true, L"LongEdge", 48},
        {"landscape, first type, one-sided", false, true, false, L"False", 43},
        {"landscape, first type, short edge", false, true, true, L"ShortEdge", 45},
        {"portrait, first type, one-sided", false, false, false, L"", 40},
        {"portrait, first type, short edge", false, false, true, L"ShortEdge", 41},
        {"landscape, first type, long edge", false, true, true, L"LongEdge", 44},
        {"landscape, second type, short edge", true, true, true, L"ShortEdge", 51},
        {"two-sided with another duplex key", false, false, true, L"Booklet", 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GangupPrintRules::PictureIndex(c.otherType, c.landscape, c.twoSided, c.duplex),
                  c.picture);
    }
}

TEST(GangupPrintRules, TheCustomEntryTakesOnlyASeparatorItWouldLeaveDangling)
{
    // The short names let each list below be read as a picture of the menu order.
    const bool S = true;  // separator line
    const bool E = false; // entry
    struct Case
    {
        const char* name;
        std::vector<bool> list;
        int entry;
        std::vector<int> deleted;
    };
    // A separator goes along only when removing the entry would leave it first, last or next to
    // another separator. In E S E S E E, removing entry 2 alone would leave two separators side by
    // side, so 3 goes too and E S E E remains. An index that is outside the list or names a
    // separator deletes nothing.
    const Case cases[] = {
        {"between two separators: the one after goes", {E, S, E, S, E, E}, 2, {3, 2}},
        {"first, a separator after: both go", {E, S, E, S, E}, 0, {1, 0}},
        {"last, a separator before: both go", {E, E, S, E}, 3, {3, 2}},
        {"before a separator that would end the list", {E, E, S}, 1, {2, 1}},
        {"between entries: only the entry", {E, S, E, E, E}, 3, {3}},
        {"after a separator, before an entry", {E, S, E, E}, 2, {2}},
        {"before a separator, after an entry", {E, E, S, E}, 1, {1}},
        {"the only entry", {E}, 0, {0}},
        {"not in the list", {E, S, E}, -1, {}},
        {"past the list", {E, S, E}, 3, {}},
        {"a separator is no entry", {E, S, E}, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The comparison covers the order as well. The higher index comes first, so a caller
        // deleting one by one does not shift the position still to be deleted: after 3 is gone, 2
        // still names the same item.
        EXPECT_EQ(GangupPrintRules::EntryDeletions(c.list, c.entry), c.deleted);
    }
}

TEST(DocumentSizeText, PointsBecomeTheLocalesDecimalPoint)
{
    // The decimal point is passed in here, so this check does not depend on the locale. Both
    // numbers in the text are converted and the space between them stays.
    EXPECT_EQ(DocumentSizeText::WithPoint(L"612.5 792.25", L','), L"612,5 792,25");
    // This has to run before the German locale is set below: a C program starts in the "C" locale,
    // whose decimal point is already the one in the text.
    EXPECT_EQ(DocumentSizeText::WithLocalePoint(L"612.5 792"), L"612.5 792") << "C locale";
    ScopedLocale german(LC_ALL, "de_DE.UTF-8");
    // GTEST_SKIP returns from the test, so only the checks below need the locale; those above have
    // already run.
    if (!german.IsSet())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed (scripts/setup.sh generates it)";
    EXPECT_EQ(DocumentSizeText::WithLocalePoint(L"612.5 792.25"), L"612,5 792,25");
    // A named size has no point to replace and passes through unchanged.
    EXPECT_EQ(DocumentSizeText::WithLocalePoint(L"A4"), L"A4");
}
