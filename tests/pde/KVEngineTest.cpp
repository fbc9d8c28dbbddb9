/*
 * Checks the cache of key and option pairs, the table that gives texts their ids, and the
 * constraint lists with the engine that searches them. Most engine tests fill one set of tables,
 * take an engine that reads them and propose a delta, then look at the conflicts and alternatives
 * that come back. The engine sees later changes to those tables, so the tables have to outlive it.
 * Many checks compare pairs in order, which makes the order of results part of what is tested.
 */
#include "CStringSoup.h"
#include "ConstraintForest.h"
#include "ConstraintsEngine.h"
#include "KVCache.h"
#include "KeyForest.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Uses add rather than Insert, so a key may occur more than once, as the multiset comparison below
// needs.
KVCache Cache(std::initializer_list<KVPair> pairs)
{
    KVCache cache;
    for (const KVPair& pair : pairs)
        cache.add(pair);
    return cache;
}

// Turns a cache into a vector to compare it in order, because the cache's own equality ignores
// order.
std::vector<KVPair> Pairs(const KVCache& cache)
{
    return std::vector<KVPair>(cache.begin(), cache.end());
}

// Tables of one engine: keys 0 (A), 1 (B), 2 (C) with the options the test gives them.
struct Tables
{
    ConstraintForest constraints;
    KeyForest keys;
    KVCache current;
    KVCache locked;

    void Options(int64_t key, std::initializer_list<int64_t> options)
    {
        for (int64_t option : options)
            keys.insert(key, option);
    }
    // The engine keeps reading these members after its construction: tests change current or the
    // constraints later and expect the next call to notice. Without withLocks it gets a null
    // pointer and knows no locks.
    ConstraintsEngine Engine(bool withLocks = false) const
    {
        return ConstraintsEngine(current, constraints, keys, withLocks ? &locked : nullptr);
    }
};

constexpr int64_t A = 0;
constexpr int64_t B = 1;
constexpr int64_t C = 2;

} // namespace

// Both output operators stand outside the unnamed namespace so that GoogleTest finds them by
// argument-dependent lookup when it prints a failed comparison.
std::ostream& operator<<(std::ostream& out, const KVPair& pair)
{
    return out << "(" << pair.key << "," << pair.option << ")";
}

std::ostream& operator<<(std::ostream& out, const KVCache& cache)
{
    for (const KVPair& pair : cache)
        out << pair;
    return out;
}

TEST(KVCache, InsertReplacesAKeysOptionInPlaceAndIgnoresNegativeKeys)
{
    KVCache cache = Cache({{5, 1}, {7, 2}});
    cache.Insert(5, 3);
    cache.Insert(-1, 9);
    cache.Insert(8, 4);
    // Key 5 keeps its first place with the new option, key -1 leaves no trace, and the new key 8
    // goes to the end.
    EXPECT_EQ(Pairs(cache), (std::vector<KVPair>{{5, 3}, {7, 2}, {8, 4}}));
    EXPECT_EQ(cache.GetItem(7), 2);
    EXPECT_EQ(cache.GetItem(6), -1);
    // Lookup gives the position of a whole pair, so (8,5) is not found although key 8 is there.
    // GetItem goes by the key alone and gives its option, or -1 for an absent key.
    EXPECT_EQ(cache.Lookup({8, 4}), 2);
    EXPECT_EQ(cache.Lookup({8, 5}), -1);
}

TEST(KVCache, EqualityComparesPairsAsAMultiset)
{
    EXPECT_EQ(Cache({{1, 1}, {2, 2}, {2, 2}}), Cache({{2, 2}, {1, 1}, {2, 2}}));
    // Repeats count: one (2,2) against two of them makes the caches unequal.
    EXPECT_NE(Cache({{1, 1}, {2, 2}}), Cache({{1, 1}, {2, 2}, {2, 2}}));
    EXPECT_NE(Cache({{1, 1}, {2, 2}}), Cache({{1, 1}, {2, 3}}));
}

TEST(KVCache, SumAppendsAndMergeInserts)
{
    const KVCache left = Cache({{1, 1}, {2, 2}});
    const KVCache right = Cache({{2, 5}, {-3, 0}, {4, 4}});
    // The sum keeps both pairs of key 2, while merge puts (2,5) in the place of (2,2). The pair
    // with key -3 reaches neither result.
    EXPECT_EQ(Pairs(left + right), (std::vector<KVPair>{{1, 1}, {2, 2}, {2, 5}, {4, 4}}));
    KVCache merged = left;
    merged.merge(right);
    EXPECT_EQ(Pairs(merged), (std::vector<KVPair>{{1, 1}, {2, 5}, {4, 4}}));
    KVCache empty;
    // An empty cache answers with (0,0), which is also a possible real pair, so a caller has to
    // ask for emptiness first.
    EXPECT_EQ(empty.pop_front(), (KVPair{0, 0}));
    EXPECT_EQ(empty.pop_back(), (KVPair{0, 0}));
}

TEST(CStringSoup, InternsEachTextOnceAndKeepsLongTextsApart)
{
    CStringSoup soup;
    // The two long texts share 64 characters and differ only in the 65th.
    const std::string common(64, 'x');
    EXPECT_EQ(soup.Insert("*Duplex"), 0);
    EXPECT_EQ(soup.Insert("None"), 1);
    EXPECT_EQ(soup.Insert("*Duplex"), 0);
    EXPECT_EQ(soup.Insert((common + "A").c_str()), 2);
    EXPECT_EQ(soup.Insert((common + "B").c_str()), 3);
    // The cast picks the search by id rather than by text.
    EXPECT_STREQ(soup.Find(int64_t{1}), "None");
    // The search heeds case, so "none" is not "None".
    EXPECT_EQ(soup.Find("none"), -1);
    EXPECT_EQ(soup.Find(int64_t{4}), nullptr);
    // A null text gets no id and adds nothing, which is why the size stays at 4.
    EXPECT_EQ(soup.Insert(nullptr), -1);
    EXPECT_EQ(soup.size(), 4u);
    // An empty view without data, as an empty constraint token arrives, is the empty text.
    const int64_t empty = soup.Intern(std::string_view());
    EXPECT_EQ(soup.Insert(""), empty);
    EXPECT_STREQ(soup.Find(empty), "");
}

TEST(ConstraintsEngine, AConstraintHoldsInItsOwnDirectionOnly)
{
    Tables tables;
    tables.Options(B, {10, 11, 12});
    tables.constraints.insert(A, 1, B, 11);
    tables.current = Cache({{B, 11}});
    const ConstraintsEngine engine = tables.Engine();

    const _KVErrorSet forward = engine.Test(Cache({{A, 1}}));
    EXPECT_EQ(Pairs(forward.conflicts), (std::vector<KVPair>{{B, 11}}));
    // B's remaining options are offered with 12, the one after the conflicting 11, ahead of 10.
    EXPECT_EQ(Pairs(forward.alternatives), (std::vector<KVPair>{{B, 12}, {B, 10}}));

    // The entry stands only in the list of (A,1). Proposing B=11 searches the list of (B,11),
    // which has none, although A=1 is the current choice. The engine built above must see the new
    // current pairs.
    tables.current = Cache({{A, 1}});
    EXPECT_TRUE(engine.Test(Cache({{B, 11}})).conflicts.empty());
}

TEST(ConstraintsEngine, AlternativesLeaveOutOptionsTheSameListConstrains)
{
    Tables tables;
    tables.Options(B, {10, 11, 12});
    tables.constraints.insert(A, 1, B, 11);
    tables.constraints.insert(A, 1, B, 12);
    tables.current = Cache({{B, 12}});
    // Moving B from 12 to 11 would run into the same list of (A,1), so only 10 remains as a way
    // out.
    EXPECT_EQ(Pairs(tables.Engine().Test(Cache({{A, 1}})).alternatives),
              (std::vector<KVPair>{{B, 10}}));
}

TEST(ConstraintsEngine, AnOptionOfMinusOneTestsEveryOptionOfItsKey)
{
    Tables tables;
    tables.constraints.insert(A, 1, B, 10);
    tables.constraints.insert(A, 2, C, 20);
    tables.current = Cache({{C, 20}});
    const ConstraintsEngine engine = tables.Engine();
    // With -1 both lists of A are searched, and the one of option 2 meets the current C=20. Option
    // 1 alone constrains B, which has no current choice, so it gives no conflict.
    EXPECT_EQ(Pairs(engine.Test(Cache({{A, -1}})).conflicts), (std::vector<KVPair>{{C, 20}}));
    EXPECT_TRUE(engine.Test(Cache({{A, 1}})).conflicts.empty());
}

TEST(ConstraintsEngine, SolveLeavesADeltaWithoutConflictsAsItIs)
{
    Tables tables;
    tables.constraints.insert(A, 1, B, 10);
    ConstraintsEngine engine = tables.Engine();
    // B has no current choice, so the constraint on (B,10) is not met and nothing needs to be
    // added to the delta.
    KVCache delta = Cache({{A, 1}});
    EXPECT_TRUE(engine.Solve(delta, false).conflicts.empty());
    EXPECT_EQ(Pairs(delta), (std::vector<KVPair>{{A, 1}}));
}

TEST(ConstraintsEngine, SolveChangesTheConflictingKeyUnlessKept)
{
    Tables tables;
    tables.Options(B, {10, 11});
    tables.constraints.insert(A, 1, B, 10);
    tables.current = Cache({{B, 10}});
    ConstraintsEngine engine = tables.Engine();

    // A=1 conflicts with the current B=10. Solve writes its remedy into the delta it was given,
    // here (B,11), after the proposed pair.
    KVCache delta = Cache({{A, 1}});
    EXPECT_TRUE(engine.Solve(delta, false).conflicts.empty());
    EXPECT_EQ(Pairs(delta), (std::vector<KVPair>{{A, 1}, {B, 11}}));

    // Here both sides of the conflict are in the delta, and the second argument forbids changing
    // them, so the conflict is returned.
    KVCache kept = Cache({{A, 1}, {B, 10}});
    EXPECT_FALSE(engine.Solve(kept, true).conflicts.empty());
}

TEST(ConstraintsEngine, LockedAlternativesAreNotOffered)
{
    Tables tables;
    tables.Options(B, {10, 11});
    tables.constraints.insert(A, 1, B, 10);
    tables.current = Cache({{B, 10}});
    // A lock with option -1 holds for its key whatever the option.
    tables.locked = Cache({{B, -1}});
    ConstraintsEngine engine = tables.Engine(/*withLocks=*/true);

    KVCache alternatives = Cache({{B, 11}, {C, 20}});
    // The alternatives are both input and output: (B,11) is taken out because B is locked, while
    // (C,20) stays. The result names the current pair of the locked key, not the alternative that
    // was removed.
    EXPECT_EQ(Pairs(engine.TestLockedStatus(alternatives)), (std::vector<KVPair>{{B, 10}}));
    EXPECT_EQ(Pairs(alternatives), (std::vector<KVPair>{{C, 20}}));

    KVCache delta = Cache({{A, 1}});
    // The only remedy would be (B,11). As B is locked, the conflict comes back without
    // alternatives.
    const _KVErrorSet result = engine.Solve(delta, false);
    EXPECT_EQ(Pairs(result.conflicts), (std::vector<KVPair>{{B, 10}}));
    EXPECT_TRUE(result.alternatives.empty());
}

// A proposal that no change of B and C can rescue: every option of B conflicts with C's
// current choice and every option of C with the proposal itself. The search must give up.
TEST(ConstraintsEngine, SearchWithoutSolutionEndsWithTheConflicts)
{
    Tables tables;
    tables.constraints.insert(A, 1, B, 100);
    tables.current = Cache({{B, 100}, {C, 200}});
    // B and C get 61 options each. From A=1 the search has to leave B=100, but B=101 conflicts
    // with C=200, and moving C to 201 conflicts with A=1 again. The other options lead round in
    // the same way, so only a bounded search returns.
    for (int64_t i = 0; i <= 60; ++i) {
        tables.keys.insert(B, 100 + i);
        tables.keys.insert(C, 200 + i);
        tables.constraints.insert(B, 100 + i, C, 200);
        tables.constraints.insert(C, 200 + i, A, 1);
    }
    ConstraintsEngine engine = tables.Engine();
    KVCache delta = Cache({{A, 1}});
    EXPECT_FALSE(engine.Solve(delta, false).conflicts.empty());
    EXPECT_FALSE(engine.Solve(delta, true).conflicts.empty());
}

TEST(ConstraintsEngine, BlockingConstraintsLeaveOnlyTheOptionAsked)
{
    Tables tables;
    tables.Options(A, {1, 2, 3});
    tables.Options(B, {10, 11});
    tables.constraints.insert(B, 10, A, 2);
    tables.constraints.insert(B, 10, A, 3);
    tables.constraints.insert(B, 11, A, 3);
    const ConstraintsEngine engine = tables.Engine();
    // B=10 rules out 2 and 3 and so leaves A nothing but 1. B=11 rules out only 3, which still
    // allows 2, and is therefore not listed.
    EXPECT_EQ(Pairs(engine.ListBlockingConstraints(A, 1, B)), (std::vector<KVPair>{{B, 10}}));
    // With -1 no option is asked for, and the list is empty.
    EXPECT_TRUE(engine.ListBlockingConstraints(A, -1, B).empty());
}

TEST(ConstraintsEngine, CurrentAndScreenedConstraintListings)
{
    Tables tables;
    tables.Options(A, {1, 2});
    tables.constraints.insert(B, 10, A, 2);
    tables.constraints.insert(A, 1, B, 10);
    tables.constraints.insert(A, 1, C, 20);
    tables.current = Cache({{B, 10}});
    const ConstraintsEngine engine = tables.Engine();
    // Works from the current choices towards the key: B=10 is current and its list holds (A,2), so
    // that option of A is constrained now.
    EXPECT_EQ(Pairs(engine.ListCurrentConstraints(A)), (std::vector<KVPair>{{A, 2}}));
    EXPECT_TRUE(engine.ListCurrentConstraints(-1).empty());
    // This listing reads the lists of A's own options instead: (B,10) stands in the list of (A,1).
    // The entry from (B,10) to (A,2) plays no part.
    EXPECT_EQ(Pairs(engine.ListScreenedConstraints(Cache({{B, 10}}), false, A)),
              (std::vector<KVPair>{{A, 1}}));
    // With true, one match is not enough: the list of (A,1) holds (B,10) but not (C,21), so option
    // 1 drops out. The next check passes both of its pairs in reverse order and shows that their
    // order does not matter.
    EXPECT_TRUE(engine.ListScreenedConstraints(Cache({{B, 10}, {C, 21}}), true, A).empty());
    EXPECT_EQ(Pairs(engine.ListScreenedConstraints(Cache({{C, 20}, {B, 10}}), true, A)),
              (std::vector<KVPair>{{A, 1}}));
}

TEST(ConstraintForest, DisabledConstraintsComeBackWhenEnabled)
{
    Tables tables;
    tables.constraints.insert(A, 1, B, 10);
    tables.constraints.insert(A, 1, C, 20);
    tables.constraints.insert(B, 10, A, 1);
    tables.current = Cache({{B, 10}, {C, 20}});
    const ConstraintsEngine engine = tables.Engine();
    // Runs the test anew at each call, so it shows the constraints as they are at that moment.
    auto conflicts = [&] { return engine.Test(Cache({{A, 1}})).conflicts; };

    // No list belongs to key C, so nothing can be disabled and the answer is false.
    EXPECT_FALSE(tables.constraints.DisableConstraints(C, -1, -1, -1));
    // The -1 stands for any option of B, so (B,10) goes while (C,20) in the same list stays.
    ASSERT_TRUE(tables.constraints.DisableConstraints(A, 1, B, -1));
    EXPECT_EQ(conflicts(), Cache({{C, 20}}));
    ASSERT_TRUE(tables.constraints.EnableConstraints(A, 1, B, 10));
    // These comparisons are between caches and ignore order, so an entry that comes back may stand
    // at another place in its list.
    EXPECT_EQ(conflicts(), Cache({{C, 20}, {B, 10}}));

    // Without a second key the list empties and the reverse entry (B,10) -> (A,1) goes too.
    ASSERT_TRUE(tables.constraints.DisableConstraints(A, 1, -1, -1));
    EXPECT_TRUE(conflicts().empty());
    EXPECT_TRUE(tables.constraints.GetConstraintList(B, 10)->empty());
    // With -1 as the option this reaches the list of (A,1) as well, and it restores the entries in
    // both directions.
    ASSERT_TRUE(tables.constraints.EnableConstraints(A, -1, -1, -1));
    EXPECT_EQ(conflicts(), Cache({{C, 20}, {B, 10}}));
    EXPECT_EQ(tables.constraints.GetConstraintList(B, 10)->Pairs(), (std::vector<KVPair>{{A, 1}}));
}

// Past its first index and its first block of text the table must still find every text it
// holds, whatever its length, and tell texts of the same start and length apart.
TEST(CStringSoup, FindsEveryTextAfterGrowing)
{
    CStringSoup soup;
    std::vector<std::string> texts;
    // The tail of 0 to 39 letters varies the lengths. Ids follow the order of first insertion, so
    // each text's id must equal its index.
    for (int index = 0; index < 2000; ++index)
        texts.push_back("*Option" + std::to_string(index) + std::string(index % 40, 'x'));
    texts.emplace_back(5000, 'L');
    texts.emplace_back("");
    for (std::size_t id = 0; id < texts.size(); ++id)
        ASSERT_EQ(soup.Insert(texts[id].c_str()), static_cast<int64_t>(id)) << texts[id];
    for (std::size_t id = 0; id < texts.size(); ++id) {
        EXPECT_EQ(soup.Find(texts[id].c_str()), static_cast<int64_t>(id)) << texts[id];
        EXPECT_STREQ(soup.Find(static_cast<int64_t>(id)), texts[id].c_str());
        EXPECT_EQ(soup.Intern(texts[id]), static_cast<int64_t>(id));
    }
    // Index 1 was stored with a single x, so this text matches a stored one except for its last
    // letter and must not be found.
    EXPECT_EQ(soup.Find("*Option1xx"), -1);
    EXPECT_EQ(soup.size(), texts.size());
    // Clearing forgets the texts and starts the ids at 0 again.
    soup.Clear();
    EXPECT_EQ(soup.Find(texts[0].c_str()), -1);
    EXPECT_EQ(soup.Insert("again"), 0);
}

// The ids a caller guesses are checked against the texts: a wrong or stale guess never stands
// for another text, and texts that differ only past their first word or in one short byte
// stay apart.
TEST(CStringSoup, GuessedIdsAreCheckedNotTrusted)
{
    CStringSoup soup;
    const int64_t duplex = soup.Insert("*Duplex");
    const int64_t none = soup.Insert("None");
    const int64_t a4 = soup.Insert("A4");
    // Either guess may be the right one: here the second fits, and in the next line again the
    // second.
    EXPECT_EQ(soup.Intern("None", duplex, none), none);
    EXPECT_EQ(soup.Intern("*Duplex", none, duplex), duplex);
    // "A5" differs from the guessed "A4" in one byte, so it is stored as a new text under the next
    // id, 3.
    EXPECT_EQ(soup.Intern("A5", a4, none), 3);
    EXPECT_EQ(soup.Intern("*DuplexTumble", duplex, -1), 4);
    // Guesses outside the range of ids, too high or negative, are passed over, and the ordinary
    // search finds the text.
    EXPECT_EQ(soup.Intern("*Duplex", 99, -5), duplex);
    soup.Clear();
    // Both guesses date from before the clearing, so "None" is stored afresh as 0. In the next
    // line, guess 0 now means "None" and must not be taken for "*Duplex", which becomes 1.
    EXPECT_EQ(soup.Intern("None", none, duplex), 0);
    EXPECT_EQ(soup.Intern("*Duplex", none, 0), 1);
}

// Entries go to the list of their own key and option in the order given, however they
// alternate between lists and however many lists the forest finds them in, and a cleared
// forest starts over.
TEST(ConstraintForest, EntriesLandInTheirOwnListsInOrder)
{
    constexpr int64_t Lists = 100;
    ConstraintForest forest;
    for (int64_t round = 0; round < 3; ++round) {
        // Successive entries go to different lists, and each list gets one entry per round: list 7
        // receives options 7, 107 and 207 in that order.
        for (int64_t list = 0; list < Lists; ++list)
            forest.insert(list % 3, list, B, round * Lists + list);
    }
    for (int64_t list = 0; list < Lists; ++list) {
        SCOPED_TRACE(list);
        ASSERT_NE(forest.GetConstraintList(list % 3, list), nullptr);
        EXPECT_EQ(forest.GetConstraintList(list % 3, list)->Pairs(),
                  (std::vector<KVPair>{{B, list}, {B, Lists + list}, {B, 2 * Lists + list}}));
    }
    forest.clear();
    forest.insert(A, 0, C, 7);
    EXPECT_EQ(forest.GetConstraintList(A, 0)->Pairs(), (std::vector<KVPair>{{C, 7}}));
    // One tree remains because only key A has been given an entry since the clearing.
    EXPECT_EQ(forest.Trees().size(), 1u);
}
