#pragma once

#include <string>
#include <vector>

// The booklet maker wizard's page order, without the toolkit. Pages by index: 0 type, 1 cover
// (wrap cover), 2 size, 3 page alignment, 4 cover content, 5 cover media, 6 summary. The progress
// list groups them into five steps: "Booklet Type" (0, 1), "Paper Size" (2), "Page Alignment"
// (3), "Cover" (4, 5) and "Summary" (6). Plain functions; any thread.
namespace BookletWizardSteps {

constexpr int TypePage = 0;
constexpr int WrapCoverPage = 1;
constexpr int SizePage = 2;
constexpr int PageAlignPage = 3;
constexpr int CoverContentPage = 4;
constexpr int CoverMediaPage = 5;
constexpr int SummaryPage = 6;
constexpr int PageCount = 7;

// Progress-list step states.
constexpr int StepToDo = 0;
constexpr int StepCurrent = 1;
constexpr int StepDone = 2;

// What the page order depends on.
struct CoverState
{
    bool coverEnabled = false;    // the current booklet type may have a cover
    bool coverDefined = false;    // "*QnBookCoverEnabled" is "True"
    bool coverMediaEmpty = false; // the cover media page shows no control
};

// The page to show for `page` when moving in `direction` (+1 forward, -1 back): the cover page
// needs a type that may have a cover, the two cover pages a cover switched on; a page skipped
// gives the next one in the direction. Any other index is returned unchanged.
int GetValidGroupIndex(int page, int direction, const CoverState& state);
// The page after `current` in `direction`, with an empty cover media page skipped.
int NextPage(int current, int direction, const CoverState& state);
// The progress step of a page; an index outside the pages is returned unchanged.
int GetUISelectionFromIndex(int page);
// The states of `count` steps with `selection` current: the steps before it done, the steps
// after it to be done. A selection outside the steps leaves every step done.
std::vector<int> StepStates(int count, long selection);
// The first current step; -1 when none.
int CurrentStep(const std::vector<int>& states);

} // namespace BookletWizardSteps
