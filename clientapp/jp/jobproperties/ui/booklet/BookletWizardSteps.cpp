/*
 * Decides which wizard page follows a move and how the step list shows progress. NextPage adds the
 * direction, lets GetValidGroupIndex skip pages the cover state rules out, then skips an empty
 * media page.
 */
#include "BookletWizardSteps.h"

namespace BookletWizardSteps {

int GetValidGroupIndex(int page, int direction, const CoverState& state)
{
    switch (page) {
    case WrapCoverPage:
        return state.coverEnabled ? page : page + direction;
    case CoverContentPage:
    case CoverMediaPage:
        if (state.coverEnabled && state.coverDefined)
            return page;
        // Both cover pages are skipped at once: forward lands on the summary, backward on page
        // alignment.
        return direction > 0 ? SummaryPage : PageAlignPage;
    default:
        return page;
    }
}

int NextPage(int current, int direction, const CoverState& state)
{
    const int next = GetValidGroupIndex(current + direction, direction, state);
    if (next == CoverMediaPage && state.coverMediaEmpty)
        return CoverMediaPage + direction;
    return next;
}

int GetUISelectionFromIndex(int page)
{
    switch (page) {
    case TypePage:
    case WrapCoverPage:
        return 0;
    case SizePage:
        return 1;
    case PageAlignPage:
        return 2;
    case CoverContentPage:
    case CoverMediaPage:
        return 3;
    case SummaryPage:
        return 4;
    default:
        return page;
    }
}

std::vector<int> StepStates(int count, long selection)
{
    // A count of zero or less gives an empty list.
    std::vector<int> states(static_cast<std::size_t>(count > 0 ? count : 0), StepDone);
    if (selection < 0 || selection >= count)
        return states;
    // Five steps with selection 2 become done, done, current, to do, to do. A selection out of
    // range has returned above with every step done, for which CurrentStep answers -1.
    for (long i = selection; i < count; ++i)
        states[static_cast<std::size_t>(i)] = i == selection ? StepCurrent : StepToDo;
    return states;
}

int CurrentStep(const std::vector<int>& states)
{
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i] == StepCurrent)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace BookletWizardSteps
