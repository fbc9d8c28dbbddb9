/*
 * Checks how constraints between option controls are built, judged and taken down. A constraint
 * hangs in the list of each option it forbids and names the control and option that impose it; it
 * bites only while that option is in force for the selected job. A refused setting leaves a record
 * in the model with two parts, the change that was asked for and the constraint that caused the
 * refusal. The cause may be an object from an option's list, so the later tests delete options,
 * controls and groups and check that neither lists nor record still point at what is gone.
 */
#include "ModelFixture.h"

#include "QnConstraint.h"
#include "QnGroupControl.h"
#include "QnPageRangeControl.h"

namespace {

// Two controls as in a description file: media types and duplex.
class Constraints : public ModelFixture
{
protected:
    // No lines are added here; each test builds its own constraints. The job comes last so that it
    // has settings for both controls.
    Constraints()
    {
        media = AddOptions(L"*MediaType", {L"None", L"Plain", L"Film"});
        duplex = AddOptions(L"*Duplex", {L"False", L"None", L"True", L"Tumble"});
        CreateSelectedJobs(1);
    }

    // Whether setting the value for the selected job is refused now.
    bool Forbidden(const std::wstring& keyword, const std::wstring& value)
    {
        bool constrained = false;
        EXPECT_EQ(model->FindOptionControl(keyword)->IsOptionConstrained(value, constrained),
                  kModelResultOk);
        return constrained;
    }

    // A failing ASSERT ends only this helper, not the test that called it.
    void SetJob(const std::wstring& keyword, const std::wstring& value)
    {
        ASSERT_EQ(model->SetJobControlSetting(0, KeyValue(keyword, value)), kModelResultOk);
    }

    // Returns null for an empty list, which the tests use as "not constrained". The option itself
    // must exist, since its look-up result is used unchecked.
    const QnConstraint* FirstConstraint(QnOptionControl* control, const std::wstring& key)
    {
        const auto& list = control->GetOptionByOptionKeyword(key)->GetConstraintList();
        return list.empty() ? nullptr : list.front();
    }

    // Borrowed from the model. Once a test has removed a control, it must not use that control's
    // pointer again.
    QnOptionControl* media;
    QnOptionControl* duplex;
};

TEST_F(Constraints, ALineForbidsItsSecondPairWhileTheFirstIsInForce)
{
    model->HandleConstraints({KeyValue(L"*MediaType", L"Film"), KeyValue(L"*Duplex", L"True")});
    SetJob(L"*MediaType", L"Plain");
    EXPECT_FALSE(Forbidden(L"*Duplex", L"True"));
    SetJob(L"*MediaType", L"Film");
    EXPECT_TRUE(Forbidden(L"*Duplex", L"True"));
    EXPECT_FALSE(Forbidden(L"*Duplex", L"Tumble"));
    SetJob(L"*MediaType", L"Plain");
    // Media has left Film by now, so True is free to be set. The question is then turned round:
    // does True forbid Film?
    SetJob(L"*Duplex", L"True");
    EXPECT_FALSE(Forbidden(L"*MediaType", L"Film")); // one way only
    const QnConstraint* line = FirstConstraint(duplex, L"True");
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->IsAutoSolved());
    EXPECT_TRUE(line->IsAutoSolveAllowed());
}

// An empty option on the forbidden side spreads over the real options, here True and Tumble; False
// and None are passed over. Both lists hold the same object, hence its use count of 2.
TEST_F(Constraints, AnEmptyConstrainedOptionForbidsEveryRealOptionWithOneObject)
{
    EXPECT_EQ(model->AddConstraint(KeyValue(L"*MediaType", L"Film"), KeyValue(L"*Duplex", L""),
                                   false, false),
              kModelResultOk);
    const QnConstraint* shared = FirstConstraint(duplex, L"True");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(FirstConstraint(duplex, L"Tumble"), shared);
    EXPECT_EQ(FirstConstraint(duplex, L"False"), nullptr);
    EXPECT_EQ(FirstConstraint(duplex, L"None"), nullptr);
    EXPECT_EQ(shared->GetUseCount(), 2);
}

TEST_F(Constraints, AnEmptyConstrainingOptionMeansAnyRealOptionInForce)
{
    model->AddConstraint(KeyValue(L"*MediaType", L""), KeyValue(L"*Duplex", L"True"), false, false);
    const struct
    {
        const wchar_t* media;
        bool forbidden;
    } cases[] = {{L"None", false}, {L"Plain", true}, {L"Film", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.media)));
        SetJob(L"*MediaType", c.media);
        EXPECT_EQ(Forbidden(L"*Duplex", L"True"), c.forbidden);
    }
    // Film is in force after the last row, yet the pairs name Plain as well: they list each real
    // option of the imposing control, not only the one that is set.
    const QnConstraint* wholeControl = FirstConstraint(duplex, L"True");
    std::vector<KeyValue> pairs;
    wholeControl->GetActiveKeyValuePairs(pairs);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].value, L"Plain");
    EXPECT_EQ(pairs[1].value, L"Film");
    // The keyword depends on an earlier check having run. The last row asked about True with Film
    // set, and that is what it still names.
    EXPECT_EQ(wholeControl->GetActiveOptionKeyword(), L"Film"); // found by the last IsActive
}

// Each row breaks one end of the constraint: no real option to forbid, an unknown control, an
// unknown option, or a value control in place of an option control.
TEST_F(Constraints, RefusedLinesAddNothing)
{
    AddOptions(L"*Fold", {L"None", L"False"});
    AddRange(L"*Copies", 1, 9);
    struct Case
    {
        KeyValue constraining;
        KeyValue constrained;
    };
    const Case cases[] = {
        {KeyValue(L"*MediaType", L"Film"), KeyValue(L"*Fold", L"")}, // only None and False
        {KeyValue(L"*Missing", L"Film"), KeyValue(L"*Duplex", L"True")},
        {KeyValue(L"*MediaType", L"Film"), KeyValue(L"*Missing", L"True")},
        {KeyValue(L"*MediaType", L"Paper"), KeyValue(L"*Duplex", L"True")},
        {KeyValue(L"*MediaType", L"Film"), KeyValue(L"*Duplex", L"Sideways")},
        {KeyValue(L"*Copies", L"2"), KeyValue(L"*Duplex", L"True")},
        {KeyValue(L"*MediaType", L"Film"), KeyValue(L"*Copies", L"")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.constraining.key)) + " -> " +
                     testing::PrintToString(std::wstring(c.constrained.key)));
        EXPECT_EQ(model->AddConstraint(c.constraining, c.constrained, false, false),
                  kModelResultFailed);
    }
    // The good end of most rows is duplex True, so a half-finished call would have left an entry
    // in one of these lists.
    for (const auto& option : duplex->GetOptions())
        EXPECT_TRUE(option->GetConstraintList().empty());
}

// The five entries make two pairs and a rest. The first pair fails on its unknown control and is
// skipped without losing step, the second adds Film against Tumble, and the lone Plain is dropped.
// The status is Ok all the same, so it does not tell that a line was refused.
TEST_F(Constraints, HandleConstraintsReadsPairsAndIgnoresALoneEntry)
{
    EXPECT_EQ(
        model->HandleConstraints({KeyValue(L"*Missing", L"X"), KeyValue(L"*Duplex", L"True"),
                                  KeyValue(L"*MediaType", L"Film"), KeyValue(L"*Duplex", L"Tumble"),
                                  KeyValue(L"*MediaType", L"Plain")}),
        kModelResultOk);
    EXPECT_EQ(FirstConstraint(duplex, L"True"), nullptr);
    ASSERT_NE(FirstConstraint(duplex, L"Tumble"), nullptr);
    EXPECT_EQ(FirstConstraint(duplex, L"Tumble")->GetOptionKeyword(), L"Film");
}

// The two directions are added one after the other without undoing the first. A failure of a
// both-ways call therefore does not mean that nothing was added.
TEST_F(Constraints, BothWaysKeepsTheFirstDirectionWhenTheReverseFails)
{
    AddOptions(L"*Fold", {L"None", L"False"});
    EXPECT_EQ(
        model->AddConstraint(KeyValue(L"*Fold", L""), KeyValue(L"*Duplex", L"True"), true, true),
        kModelResultFailed);
    // This is the direction from fold to duplex True. The reverse had nothing to hang on, because
    // fold has only None and False.
    const QnConstraint* kept = FirstConstraint(duplex, L"True");
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->IsAutoSolved());

    EXPECT_EQ(model->AddConstraint(KeyValue(L"*MediaType", L"Film"),
                                   KeyValue(L"*Duplex", L"Tumble"), true, false),
              kModelResultOk);
    ASSERT_NE(FirstConstraint(media, L"Film"), nullptr);
    EXPECT_EQ(FirstConstraint(media, L"Film")->GetOptionKeyword(), L"Tumble");
}

TEST_F(Constraints, SwitchedOffControlsImposeNothing)
{
    model->AddConstraint(KeyValue(L"*MediaType", L"Film"), KeyValue(L"*Duplex", L"True"), false,
                         false);
    SetJob(L"*MediaType", L"Film");
    media->ConstraintEnabled(false);
    EXPECT_FALSE(Forbidden(L"*Duplex", L"True"));
    // IsEnabled takes the switch of the imposing control into account, while GetEnabledFlag is the
    // constraint's own flag and stays set. Switching the control on again is therefore enough to
    // bring the constraint back.
    EXPECT_FALSE(FirstConstraint(duplex, L"True")->IsEnabled());
    EXPECT_TRUE(FirstConstraint(duplex, L"True")->GetEnabledFlag());
    media->ConstraintEnabled(true);
    EXPECT_TRUE(Forbidden(L"*Duplex", L"True"));
}

TEST_F(Constraints, InstallableOptionsMarkTheOptionsTheyConstrain)
{
    // The group must exist before the unit is put into it; constraints imposed by a control in
    // this group count as installable ones.
    model->CreateGroup(KeyValue(L"QnPPInstallableOptions", L""), false);
    AddOptions(L"*QnDuplexUnit", {L"False", L"True"}, L"QnPPInstallableOptions");
    model->AddConstraint(KeyValue(L"*QnDuplexUnit", L"False"), KeyValue(L"*Duplex", L"True"), false,
                         false);
    EXPECT_TRUE(FirstConstraint(duplex, L"True")->IsInstallableControl());
    bool constrained = true;
    EXPECT_EQ(duplex->IsOptionConstrainedyInstallableOptions(L"True", constrained), kModelResultOk);
    EXPECT_FALSE(constrained); // not in force yet
    // The unit came after the job was made; its current option stands for the job's setting.
    model->SetControlCurrentSetting(L"*QnDuplexUnit", L"False");
    duplex->IsOptionConstrainedyInstallableOptions(L"True", constrained);
    EXPECT_TRUE(constrained);
    // The unit is still set to False here, but no constraint hangs on Tumble, so the answer goes
    // back to no.
    duplex->IsOptionConstrainedyInstallableOptions(L"Tumble", constrained);
    EXPECT_FALSE(constrained);
}

// The record can hold a cause from an option's list or objects made for the record alone.
// Replacing it may delete only the latter; deleting a held cause would leave the option's list
// with a dangling pointer.
TEST_F(Constraints, ReplacingTheRecordDeletesOnlyWhatItOwns)
{
    model->AddConstraint(KeyValue(L"*MediaType", L"Film"), KeyValue(L"*Duplex", L"True"), false,
                         false);
    SetJob(L"*MediaType", L"Film");
    ASSERT_EQ(model->SetControlSetting(L"*Duplex", L"True"), kModelResultConstrained);
    const QnConstraint* heldCause = model->GetConstraintCause();
    // The cause is the very object in the list of True, not a copy, so its lifetime hangs on that
    // list.
    EXPECT_EQ(heldCause, FirstConstraint(duplex, L"True"));

    model->SetConstraintInfo(KeyValue(L"*MediaType", L"Film"), KeyValue(L"*Duplex", L"Tumble"));
    EXPECT_EQ(FirstConstraint(duplex, L"True"), heldCause); // survives the replacement
    // The list of True is the one user left; the record adds nothing to the count after the
    // replacement.
    EXPECT_EQ(heldCause->GetUseCount(), 1);
    const QnConstraint* change = model->GetConstraintChange();
    const QnConstraint* cause = model->GetConstraintCause();
    EXPECT_TRUE(change->IsOwnedByRecord());
    EXPECT_FALSE(change->IsAutoSolveAllowed());
    EXPECT_EQ(change->GetOptionKeyword(), L"Tumble");
    EXPECT_TRUE(cause->IsAutoSolveAllowed());
    EXPECT_EQ(cause->GetKeyValuePair().value, L"Film");

    // Both parts are made even when the names lead nowhere. An unknown keyword gives a null
    // control and an empty option gives a null option, so readers of the record must check for
    // null.
    model->SetConstraintInfo(KeyValue(L"*Missing", L"X"), KeyValue(L"*Duplex", L""));
    EXPECT_EQ(model->GetConstraintCause()->GetControl(), nullptr);
    EXPECT_EQ(model->GetConstraintChange()->GetOption(), nullptr);
    model->DeleteConstraints();
    EXPECT_EQ(model->GetConstraintChange(), nullptr);
    EXPECT_EQ(model->GetConstraintCause(), nullptr);
}

// Only the change is cleared when the cause belongs to an option's list. Whether a refusal is on
// record has to be read from the change, since the cause may still be set.
TEST_F(Constraints, DeleteConstraintsLeavesAHeldCauseInPlace)
{
    model->AddConstraint(KeyValue(L"*MediaType", L"Film"), KeyValue(L"*Duplex", L"True"), false,
                         false);
    SetJob(L"*MediaType", L"Film");
    ASSERT_EQ(model->SetControlSetting(L"*Duplex", L"True"), kModelResultConstrained);
    const QnConstraint* heldCause = model->GetConstraintCause();
    model->DeleteConstraints();
    EXPECT_EQ(model->GetConstraintChange(), nullptr);
    EXPECT_EQ(model->GetConstraintCause(), heldCause);
}

TEST_F(Constraints, DeletingAnOptionRemovesEveryConstraintThatNamesIt)
{
    // Both ways gives three entries: Film forbids True and Tumble, and any real duplex option
    // forbids Film. With the next line True carries two constraints, of which only the one by
    // Plain may survive.
    model->AddConstraint(KeyValue(L"*MediaType", L"Film"), KeyValue(L"*Duplex", L""), true, false);
    model->AddConstraint(KeyValue(L"*MediaType", L"Plain"), KeyValue(L"*Duplex", L"True"), false,
                         false);
    int32_t film = -1;
    media->GetOptionIndex(media->GetOptionByOptionKeyword(L"Film"), film);
    // Watermark deletion passes "without constraints"; none may stay behind either way.
    EXPECT_EQ(media->DeleteOption(film, /*removeConstraints=*/false), kModelResultOk);
    EXPECT_EQ(model->CheckConstraintLinks(), "");
    ASSERT_EQ(duplex->GetOptionByOptionKeyword(L"True")->GetConstraintList().size(), 1u);
    EXPECT_EQ(FirstConstraint(duplex, L"True")->GetOptionKeyword(), L"Plain");
    EXPECT_EQ(FirstConstraint(duplex, L"Tumble"), nullptr);
    // Only None and Plain are left, so index 7 is out of range and must be refused.
    EXPECT_EQ(media->DeleteOption(7, true), kModelResultFailed);
}

// The cause of the record is imposed by Film. When Film goes, the constraint is deleted, and the
// record would point at freed memory if it were not cleared with it.
TEST_F(Constraints, DeletingTheCauseOfARecordClearsTheRecord)
{
    model->AddConstraint(KeyValue(L"*MediaType", L"Film"), KeyValue(L"*Duplex", L"True"), false,
                         false);
    SetJob(L"*MediaType", L"Film");
    ASSERT_EQ(model->SetControlSetting(L"*Duplex", L"True"), kModelResultConstrained);
    ASSERT_NE(model->GetConstraintCause(), nullptr);
    media->DeleteAllOptions(true);
    EXPECT_EQ(model->GetConstraintChange(), nullptr);
    EXPECT_EQ(model->GetConstraintCause(), nullptr);
    EXPECT_TRUE(duplex->GetOptionByOptionKeyword(L"True")->GetConstraintList().empty());
}

// Here the option gives up the constraint while both controls and their options stay. The cause
// has to go, but the change still describes a value that exists and is kept, unlike when the
// imposing option is deleted.
TEST_F(Constraints, HeldCauseGivenBackByItsOptionLeavesNoRecordBehind)
{
    model->AddConstraint(KeyValue(L"*MediaType", L"Film"), KeyValue(L"*Duplex", L"True"), false,
                         false);
    SetJob(L"*MediaType", L"Film");
    ASSERT_EQ(model->SetControlSetting(L"*Duplex", L"True"), kModelResultConstrained);
    duplex->GetOptionByOptionKeyword(L"True")->RemoveConstraints(L"*MediaType");
    EXPECT_EQ(model->GetConstraintCause(), nullptr);
    EXPECT_NE(model->GetConstraintChange(), nullptr);
    EXPECT_EQ(model->CheckConstraintLinks(), "");
}

TEST_F(Constraints, RemovingOrReplacingControlsLeavesNoConstraintOnThem)
{
    // Placed in another group than media and duplex, so that it can be replaced on its own and is
    // still there when their group is removed.
    AddOptions(L"*QnPageRange", {L"All", L"Even"}, L"FPJobInfo");
    // Both constraints run both ways, so each removal below has to clean two sides: the lists of
    // the control that goes and the lists of duplex.
    model->AddConstraint(KeyValue(L"*MediaType", L""), KeyValue(L"*Duplex", L"True"), true, false);
    model->AddConstraint(KeyValue(L"*QnPageRange", L"Even"), KeyValue(L"*Duplex", L"Tumble"), true,
                         false);
    SetJob(L"*MediaType", L"Film");
    ASSERT_EQ(model->SetControlSetting(L"*Duplex", L"True"), kModelResultConstrained);

    EXPECT_EQ(model->RemoveControl(L"*MediaType"), kModelResultOk);
    EXPECT_EQ(model->CheckConstraintLinks(), "");
    EXPECT_EQ(model->GetConstraintCause(), nullptr);
    EXPECT_EQ(FirstConstraint(duplex, L"True"), nullptr);

    // The new control is built from the old one before the call swaps them. After that oldRange
    // must not be used. The constraints are not carried over, so Tumble ends up free.
    auto* oldRange = model->FindOptionControl(L"*QnPageRange");
    EXPECT_EQ(model->GetGroupControl().ReplaceControl(
                  oldRange, std::make_unique<QnPageRangeControl>(*oldRange)),
              kModelResultOk);
    EXPECT_EQ(model->CheckConstraintLinks(), "");
    EXPECT_EQ(FirstConstraint(duplex, L"Tumble"), nullptr);

    // Takes duplex away with its group, so the test asks by keyword from here on and no longer
    // through the pointer.
    model->RemoveGroup(L"FPMedia");
    EXPECT_EQ(model->FindQnControlFromKeyword(L"*Duplex"), nullptr);
    EXPECT_EQ(model->CheckConstraintLinks(), "");
}

TEST(ConstraintLinks, AManyConstraintModelIsBuiltAndDestroyedWhole)
{
    QnControlInfo model(false, true, ScopeJobManagement, PdlPostScript, LanguageDefault);
    model.CreateGroup(KeyValue(L"FPMedia", L"Media"), false);
    constexpr int Controls = 40;
    constexpr int Options = 12;
    for (int c = 0; c < Controls; ++c) {
        const std::wstring keyword = L"*Opt" + std::to_wstring(c);
        model.CreateControl(L"FPMedia", UITypePickOne, L"", KeyValue(keyword, keyword), false);
        std::vector<KeyValue> options;
        for (int o = 0; o < Options; ++o)
            options.emplace_back(L"O" + std::to_wstring(o), L"");
        model.CreateControlOptions(keyword, options, false);
    }
    std::vector<KeyValue> lines;
    // Each control constrains the next one, so the loop stops one short of the last: 39 neighbours
    // times 12 options make 468 lines.
    for (int c = 0; c + 1 < Controls; ++c) {
        for (int o = 0; o < Options; ++o) {
            // Options 0, 3, 6 and 9 forbid the whole next control, so one object is shared by 12
            // lists. The others forbid one option, the next in turn: O1 forbids O2, and O11 wraps
            // round to O0.
            lines.emplace_back(L"*Opt" + std::to_wstring(c), L"O" + std::to_wstring(o));
            lines.emplace_back(L"*Opt" + std::to_wstring(c + 1),
                               o % 3 == 0 ? L"" : L"O" + std::to_wstring((o + 1) % Options));
        }
    }
    model.HandleConstraints(lines);
    EXPECT_EQ(model.CheckConstraintLinks(), "");
    // Control 7 is forbidden by 6 and imposes on 8, and 20 stands likewise between 19 and 21, so
    // both removals cut links in two directions. What remains is torn down when the model leaves
    // scope, with shared objects still in many lists.
    model.FindOptionControl(L"*Opt7")->DeleteAllOptions(false);
    model.RemoveControl(L"*Opt20");
    EXPECT_EQ(model.CheckConstraintLinks(), "");
}

} // namespace
