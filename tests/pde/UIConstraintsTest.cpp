/*
 * Checks how constraints between printer options are stored, expanded and compared with the
 * current choices, first on a bare UIConstraints and then through a parsed PPD. Add records an
 * entry, and KVSInsert makes a keyword's options known so that Resolve can expand entries that
 * lack an option. UpdateKVCache sets a keyword's current choice, against which IsKVConstrained
 * tests the stored entries. In the parsed tests the constraint lines stand before the popups whose
 * options they name.
 */
#include "UIConstraints.h"

#include "PPDXControls.h"
#include "PPDXResultCodes.h"
#include "ParsedModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using Entry = std::pair<std::string, std::string>; // "key=option" -> "key=option"

// Flattens a forest into text pairs: a tree gives the first keyword, a list its option, and the
// list's pairs the other side. Keys and options are looked up in the store's string table, so the
// forest must belong to the same store.
std::vector<Entry> Entries(UIConstraints& store, ConstraintForest& forest)
{
    CStringSoup& strings = store.GetConstraintStrings();
    std::vector<Entry> entries;
    for (const auto& [key, tree] : forest.Trees()) {
        for (const auto& [option, list] : tree.Lists()) {
            for (const KVPair& pair : list.Pairs())
                entries.emplace_back(std::string(strings.Find(key)) + "=" + strings.Find(option),
                                     std::string(strings.Find(pair.key)) + "=" +
                                         strings.Find(pair.option));
        }
    }
    return entries;
}

// Gives the store the options that Resolve later puts in place of an empty one, so it has to run
// before Resolve.
void Learn(UIConstraints& store, const char* keyword, std::vector<const char*> options)
{
    for (const char* option : options)
        store.KVSInsert(keyword, option);
}

} // namespace

TEST(UIConstraints, AConstraintLineForbidsOneDirectionOnly)
{
    UIConstraints store;
    Learn(store, "*Duplex", {"None", "DuplexNoTumble"});
    Learn(store, "*MediaType", {"Plain", "Transparency"});
    // The first pair is the one that becomes forbidden, the second the choice that forbids it. The
    // final false files the entry as a constraint, not as a requirement.
    store.Add("*Duplex", "DuplexNoTumble", "*MediaType", "Transparency", false);
    store.Resolve();
    store.UpdateKVCache("*MediaType", "Transparency");
    store.UpdateKVCache("*Duplex", "None");
    EXPECT_TRUE(store.IsKVConstrained("*Duplex", "DuplexNoTumble"));
    EXPECT_FALSE(store.IsKVConstrained("*Duplex", "None"));

    // Choosing the first pair leaves the second free, because no entry has *MediaType as its first
    // keyword. A ban in both directions takes a second entry with the pairs swapped.
    store.UpdateKVCache("*Duplex", "DuplexNoTumble");
    EXPECT_FALSE(store.IsKVConstrained("*MediaType", "Transparency"));
}

TEST(UIConstraints, AnEntryWithoutOptionStandsForEveryOptionButNoneAndFalse)
{
    UIConstraints store;
    Learn(store, "*InputSlot", {"Auto", "Manual"});
    Learn(store, "*Duplex", {"None", "DuplexNoTumble", "DuplexTumble", "False"});
    Learn(store, "*Staple", {"True", "False"});
    Learn(store, "*Punch", {"True", "False"});
    store.Add("*InputSlot", "Manual", "*Duplex", "", false);
    store.Add("*Staple", "", "*Punch", "", false);
    store.Add("*Duplex", "", "*InputSlot", "Manual", true);
    store.Add("*Duplex", "None", "*InputSlot", "", false);
    // Each constraint above lacks an option on at least one side, so none reaches the forest
    // before Resolve.
    EXPECT_TRUE(Entries(store, store.GetConstraintForest()).empty());
    store.Resolve();

    // An empty *Duplex option expands to two of its four options, and *Staple with *Punch gives
    // one pair instead of four. None is skipped in expansion alone: the entry that names it keeps
    // it, and pairs it with both input slots. The three constraints thus make 2 + 1 + 2 = 5 pairs.
    const std::vector<Entry> constraints = {
        {"*Duplex=None", "*InputSlot=Auto"},
        {"*Duplex=None", "*InputSlot=Manual"},
        {"*InputSlot=Manual", "*Duplex=DuplexNoTumble"},
        {"*InputSlot=Manual", "*Duplex=DuplexTumble"},
        {"*Staple=True", "*Punch=True"},
    };
    std::vector<Entry> found = Entries(store, store.GetConstraintForest());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, constraints);
    // The requirement expands by the same rule, but into its own forest. This result is not
    // sorted, so the order of the two options counts.
    EXPECT_EQ(Entries(store, store.GetRequiresForest()),
              (std::vector<Entry>{{"*Duplex=DuplexNoTumble", "*InputSlot=Manual"},
                                  {"*Duplex=DuplexTumble", "*InputSlot=Manual"}}));
}

TEST(UIConstraints, RequiresEntriesNeverConstrain)
{
    UIConstraints store;
    store.Add("*Staple", "True", "*Finisher", "Installed", true);
    // The second pair is now the current choice, so the next check would fail if requirements were
    // searched like constraints.
    store.UpdateKVCache("*Finisher", "Installed");
    EXPECT_FALSE(store.IsKVConstrained("*Staple", "True"));
}

TEST(UIConstraints, UnknownTextsAreLookedUpNotInterned)
{
    UIConstraints store;
    store.Add("*Duplex", "DuplexTumble", "*Media", "Labels", false);
    store.Add("*Duplex", "DuplexNoTumble", "*Media", "Transparency", false);
    // This choice matches the DuplexNoTumble entry and not the DuplexTumble one. Both entries name
    // all their options, so no Resolve is needed.
    store.UpdateKVCache("*Media", "Transparency");
    const std::size_t known = store.GetConstraintStrings().size();
    EXPECT_FALSE(store.IsKVConstrained("*NeverSeen", "DuplexTumble"));
    // An unknown option stands for every option of the keyword.
    EXPECT_TRUE(store.IsKVConstrained("*Duplex", "NeverSeen"));
    EXPECT_FALSE(store.IsKVConstrained("*Duplex", "DuplexTumble"));
    EXPECT_EQ(store.GetConstraintStrings().size(), known);
}

// The forms of a constraint line and the lines that give PPDErr_BadConstraint.
TEST(UIConstraintLines, EachFormEntersItsConstraint)
{
    struct Case
    {
        const char* line;
        std::vector<Entry> entries;
        bool bad;
    };
    const Case cases[] = {
        {"*UIConstraints: *QnA On *QnB On", {{"*QnA=On", "*QnB=On"}}, false},
        {"*UIConstraints:\t*QnA   On \t *QnB\tOn", {{"*QnA=On", "*QnB=On"}}, false},
        {"*UIConstraints: *QnA On *QnB", {{"*QnA=On", "*QnB=On"}}, false},
        {"*UIConstraints: *QnA *QnB On", {{"*QnA=On", "*QnB=On"}}, false},
        {"*UIConstraints: *QnA *QnB", {{"*QnA=On", "*QnB=On"}}, false},
        {"*%QuarnUIConstraints: *QnA On *QnB On", {{"*QnA=On", "*QnB=On"}}, false},
        {"*UIConstraints: *QnA On", {}, true},
        {"*UIConstraints: *QnA", {}, true},
        {"*UIConstraints:", {}, true},
    };
    const std::string popups = "*%QuarnFlags *QnA\n*OpenUI *QnA/A: PickOne\n*DefaultQnA: Off\n"
                               "*QnA Off/Off: \"\"\n*QnA On/On: \"\"\n*CloseUI: *QnA\n"
                               "*%QuarnFlags *QnB\n*OpenUI *QnB/B: PickOne\n*DefaultQnB: Off\n"
                               "*QnB Off/Off: \"\"\n*QnB On/On: \"\"\n*CloseUI: *QnB\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ParsedModel ppd(std::string(TestHeader) + c.line + "\n" + popups);
        UIConstraints& store = *ppd->GetUIConstraints();
        std::vector<Entry> entries = Entries(store, store.GetConstraintForest());
        // An omitted option expands to Off as well as On, so "*QnA *QnB" gives four pairs.
        // Dropping those with Off lets all the valid forms share one expected pair.
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [](const Entry& entry) {
                                         return entry.first.find("Off") != std::string::npos ||
                                                entry.second.find("Off") != std::string::npos;
                                     }),
                      entries.end());
        EXPECT_EQ(entries, c.entries);
        const std::vector<int16_t> errors = ppd.ErrorCodes();
        // A line with fewer than two keywords reports its error once and adds no entry, and the
        // model is still usable.
        EXPECT_EQ(std::count(errors.begin(), errors.end(), PPDErr_BadConstraint), c.bad ? 1 : 0);
    }
}

// The current choices follow the controls: a popup set to an option makes what that option
// forbids constrained.
TEST(UIConstraintLines, TheCurrentChoicesFollowTheControls)
{
    ParsedModel ppd(std::string(TestHeader) +
                    "*UIConstraints: *QnMedia Labels *QnDuplex DuplexTumble\n"
                    "*UIConstraints: *QnDuplex DuplexTumble *QnMedia Labels\n"
                    "*%QuarnFlags *QnMedia\n*OpenUI *QnMedia/Media: PickOne\n"
                    "*DefaultQnMedia: Plain\n*QnMedia Plain/Plain: \"\"\n"
                    "*QnMedia Labels/Labels: \"\"\n*CloseUI: *QnMedia\n"
                    "*%QuarnFlags *QnDuplex\n*OpenUI *QnDuplex/Duplex: PickOne\n"
                    "*DefaultQnDuplex: None\n*QnDuplex None/Off: \"\"\n"
                    "*QnDuplex DuplexTumble/Short Edge: \"\"\n*CloseUI: *QnDuplex\n");
    auto* media = ppd->GetControls()->FindPopup("*QnMedia", true);
    ASSERT_NE(media, nullptr);
    EXPECT_FALSE(ppd->IsKVConstrained("*QnDuplex", "DuplexTumble"));
    media->SetKeywordSelect("Labels", true);
    EXPECT_TRUE(ppd->IsKVConstrained("*QnDuplex", "DuplexTumble"));
    EXPECT_FALSE(ppd->IsKVConstrained("*QnDuplex", "None"));
    // Plain is listed before Labels, yet value 1 lifts the constraint, so the popup's values do
    // not count from zero.
    media->SetValue(1);
    EXPECT_FALSE(ppd->IsKVConstrained("*QnDuplex", "DuplexTumble"));
}
