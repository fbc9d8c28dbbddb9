/*
 * Checks how the groups of a PPD model are linked and walked: a page leads to a pane, a pane to
 * its roll-downs, a roll-down to its controls. Most tests build groups by hand on the stack and
 * link them with SetParent and Add, while the last lets the parser build the same chain from PPD
 * text. What First and Next hand out depends on the shared QuarnPPD::Options, so the tests that
 * set it hold a KeepDisplayOptions.
 */
#include "PPDXGroups.h"

#include "PPDXGroup.h"
#include "PPDXProperties.h"
#include "PPDXProperty.h"
#include "PPDXRollDown.h"
#include "PPDXScrollPane.h"
#include "ParsedModel.h"

#include <gtest/gtest.h>

TEST(PPDXGroups, IterationFollowsTheDisplayOptionsAndFindDoesNot)
{
    KeepDisplayOptions keep;
    PPDXProperty page("FPMain", CFString(L"Main"), true, true, true);
    PPDXScrollPane pane("FPPane", CFString(L"Pane"), true);
    pane.SetParent(&page);
    PPDXRollDown shown("FPShown", CFString(L"Shown"), true);
    PPDXRollDown hidden("FPPaperSource", CFString(L"Hidden"), false);
    shown.SetParent(&pane);
    hidden.SetParent(&pane);
    pane.RollDowns().Add(&shown);
    pane.RollDowns().Add(&hidden);

    // Value 2 lets the hidden roll-down through: options 0 and 1 give only the visible one, 2 and
    // 3 give both. Value 1 changes nothing here because both roll-downs have a parent.
    const std::size_t admitted[] = {1, 1, 2, 2}; // roll-downs under options 0 to 3
    for (uint32_t options = 0; options < 4; ++options) {
        QuarnPPD::Options(options);
        std::size_t count = 0;
        // Next takes no argument and goes on from where the last call stopped, so a second walk of
        // the same list inside this loop would disturb it.
        for (PPDXGroup* group = pane.RollDowns().First(); group != nullptr;
             group = pane.RollDowns().Next())
            ++count;
        EXPECT_EQ(count, admitted[options]) << "options " << options;
        EXPECT_EQ(pane.RollDowns().Count(), static_cast<int64_t>(admitted[options]));
        EXPECT_FALSE(pane.RollDowns().Empty());
    }
    QuarnPPD::Options(0);
    // Under options 0 the walk skips the hidden roll-down, yet Find returns it. "Paper" is only
    // part of "FPPaperSource", so the exact search finds nothing.
    EXPECT_EQ(pane.RollDowns().Find("Paper", /*exact=*/false), &hidden);
    EXPECT_EQ(pane.RollDowns().Find("Paper", /*exact=*/true), nullptr);
    // 9 is 8 + 1. With it even the visible roll-down is left out, and Empty and Count follow the
    // filter rather than the stored entries.
    QuarnPPD::Options(9);
    EXPECT_TRUE(pane.RollDowns().Empty());
    EXPECT_EQ(pane.RollDowns().Count(), 0);
}

TEST(PPDXGroups, AnOrphanGroupNeedsTheOrphanOption)
{
    KeepDisplayOptions keep;
    PPDXGroup orphan("FPLoose", CFString(L"Loose"), true);
    PPDXGroups groups;
    EXPECT_TRUE(groups.Empty());
    groups.Add(&orphan);
    EXPECT_FALSE(groups.Empty());
    // Only the options with value 1 in them, 1 and 3, admit a group that has no parent.
    const bool admitted[] = {false, true, false, true};
    for (uint32_t options = 0; options < 4; ++options) {
        QuarnPPD::Options(options);
        EXPECT_EQ(groups.First() == &orphan, admitted[options]) << "options " << options;
    }
}

TEST(PPDXProperties, PagesKeepTheirFlagsAndPane)
{
    PPDXProperty page("FPMain", CFString(L"Main"), true, /*showInPrintProp=*/true,
                      /*showInApp=*/false);
    EXPECT_TRUE(page.ShowInPrintProp());
    EXPECT_FALSE(page.ShowInApp());
    EXPECT_EQ(page.GetScrollDown(), nullptr);
    PPDXScrollPane pane("FPPane", CFString(L"Pane"), true);
    page.SetScrollDown(&pane);
    EXPECT_EQ(page.GetScrollDown(), &pane);
    // Initialize puts the page back to its blank state: the pane link is dropped and the print
    // flag is cleared.
    page.Initialize();
    EXPECT_EQ(page.GetScrollDown(), nullptr);
    EXPECT_FALSE(page.ShowInPrintProp());

    PPDXProperties pages;
    EXPECT_EQ(pages.First(), nullptr);
    // A null entry is not stored: First gives the page at once and Next then ends the walk.
    pages.Add(nullptr);
    pages.Add(&page);
    EXPECT_EQ(pages.First(), &page);
    EXPECT_EQ(pages.Next(), nullptr);
    EXPECT_EQ(pages.Find("Main", false), &page);
    EXPECT_EQ(pages.Find(nullptr, false), nullptr);
}

// The hierarchy a parse builds, walked from the pages down.
TEST(PPDXGroups, TheParserBuildsPagesPanesRollDownsAndControls)
{
    ParsedModel ppd(std::string(TestHeader) +
                    "*%QuarnPropPage: FPMain/Main: True\n"
                    "*%QuarnGroupName: FPPane/Pane: True\n"
                    "*%QuarnGroupName: FPRoll/Roll: True\n"
                    "*%QuarnParent: FPPane/FPMain: True|Scrollpane\n"
                    "*%QuarnParent: FPRoll/FPPane: True|Rolldown\n"
                    "*%QuarnFlags *QnX\n*%QuarnGroup *QnX: FPRoll/\n"
                    "*OpenUI *QnX/X: PickOne\n*DefaultQnX: A\n*QnX A/A: \"\"\n*CloseUI: *QnX\n");
    KeepDisplayOptions keep(0);
    PPDXProperty* page = ppd->GetProperties()->First();
    ASSERT_NE(page, nullptr);
    PPDXScrollPane* pane = page->GetScrollDown();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetParent(), page);
    auto* roll = static_cast<PPDXRollDown*>(pane->RollDowns().First());
    ASSERT_NE(roll, nullptr);
    EXPECT_STREQ(roll->Keyword(), "FPRoll");
    PPDXControl* control = roll->Controls().First(nullptr);
    ASSERT_NE(control, nullptr);
    EXPECT_STREQ(control->Keyword(), "*QnX");
    EXPECT_EQ(control->GetParent(), roll);
    EXPECT_TRUE(ppd.ErrorCodes().empty());
}
