// A device with thousands of constraints goes through everything that adds, lends, shares,
// resolves and removes constraints, and is destroyed; the sanitizer build checks that nothing
// leaks and nothing is used after it was freed, the link check that nothing points at what is
// gone.

#include "ModelFixture.h"

#include "QnMixedMediaInfo.h"
#include "QnMixedMediaSettings.h"

#include <random>

namespace {

constexpr int Controls = 60;
// Counts "None" at index 0, so the options that constraints are drawn from are 1 to 14.
constexpr int Options = 15;
constexpr int Jobs = 8;

std::wstring Keyword(int control)
{
    return L"*Opt" + std::to_wstring(control);
}

// Gives "None" for 0 and "O1" to "O14" for the rest. The random picks add 1 to skip "None", so no
// random line or attempted setting names it.
std::wstring Key(int option)
{
    return option == 0 ? L"None" : L"O" + std::to_wstring(option);
}

class ConstraintLifetime : public ModelFixture
{
protected:
    // Builds every control before any constraint, as the lines and rules of the test refer to
    // controls and options by name.
    ConstraintLifetime()
    {
        for (int control = 0; control < Controls; ++control) {
            AddOptions(Keyword(control), {});
            std::vector<KeyValue> options;
            for (int option = 0; option < Options; ++option)
                options.emplace_back(Key(option), Key(option));
            model->CreateControlOptions(Keyword(control), options, false);
        }
        AddOptions(L"*QnVVPreference", {L"None"});
        // Makes 32 printer options beside "None", as many as a mask from RandomBits has bits.
        for (int printer = 1; printer <= 32; ++printer)
            model->FindOptionControl(L"*QnVVPreference")
                ->AddOption(KeyValue(L"P" + std::to_wstring(printer), L""), false);
        AddOptions(L"*PageSize", {L"Letter", L"A4", L"CustomPageSize0"});
        AddOptions(L"*QnPrintSize", {L"SameAsPageSize", L"A4", L"CustomPrintSize"});
        AddOptions(L"*QnNUpOption", {L"1UP", L"2UP", L"4UP"});
        AddOptions(L"*QnAutoScaling", {L"False", L"True"});
        CreateSelectedJobs(Jobs);
    }

    // Description-file lines between random options, a third of them naming a whole control.
    std::vector<KeyValue> RandomLines(int count)
    {
        // Holds two entries for each line, one after the other: 4000 lines make 8000 entries.
        std::vector<KeyValue> lines;
        for (int line = 0; line < count; ++line) {
            const int from = Pick(Controls);
            // Adds an offset of 1 to 59 before wrapping round, so a control is never paired with
            // itself: from 58 with a pick of 5 gives 64 % 60 = 4.
            const int to = (from + 1 + Pick(Controls - 1)) % Controls;
            lines.emplace_back(Keyword(from), Pick(3) == 0 ? L"" : Key(1 + Pick(Options - 1)));
            lines.emplace_back(Keyword(to), Pick(3) == 0 ? L"" : Key(1 + Pick(Options - 1)));
            // Overwrites the second end instead of adding an entry, which would shift the pairing
            // of all later lines.
            if (Pick(8) == 0) // a line naming a page size the rules copy
                lines.back() = KeyValue(L"*PageSize", L"A4");
        }
        return lines;
    }

    // Gives 0 to below - 1; below must be greater than zero, as it is the divisor.
    int Pick(int below) { return static_cast<int>(m_random() % static_cast<unsigned>(below)); }
    // The generator yields at most 2^31 - 2, so the shifted value still fits 32 bits. Bit 0 is
    // always clear and the mask is never zero.
    uint32_t RandomBits() { return static_cast<uint32_t>(m_random()) << 1; }

    // An empty text means that every link is whole; otherwise the comparison prints what was
    // found, and the trace names the stage.
    void ExpectLinksWhole(const char* after)
    {
        SCOPED_TRACE(after);
        EXPECT_EQ(model->CheckConstraintLinks(), "");
    }

private:
    // A fixed seed, so that a failure can be repeated.
    std::minstd_rand m_random{20240531};
};

TEST_F(ConstraintLifetime, ThousandsOfConstraintsLeaveNothingBehind)
{
    model->HandleConstraints(RandomLines(4000));
    // Takes every third control, 20 in all, and lets its O2 constrain the whole control seven
    // places on, wrapping at the end: 57 leads to 64 % 60 = 4.
    for (int control = 0; control < Controls; control += 3)
        model->AddConstraint(KeyValue(Keyword(control), Key(2)),
                             KeyValue(Keyword((control + 7) % Controls), L""), true, true);
    for (int control = 0; control < Controls; ++control)
        model->SetControlOptionAvailableBits(KeyValue(Keyword(control), Key(1 + Pick(14))),
                                             RandomBits());
    model->HandleRelayConstraints();
    model->CreateNupScaleFitConstraints();
    ExpectLinksWhole("built");

    // The attributes must be there before InitMixedMediaInfo. Its result is asserted because the
    // next line dereferences the mixed media object.
    for (const wchar_t* attribute : {L"QnMixedMedia", L"QnMixedMediaEnforceConstraints"})
        model->AddQuarnKeyValue(attribute, L"KRD");
    ASSERT_EQ(model->InitMixedMediaInfo(), kModelResultOk);
    QnMixedMediaSettings& mixedMedia = model->GetMixedMediaInfo()->GetSettings();
    // Creates a mixed media job for each of the model's jobs, so that one index serves both. The
    // record names two neighbouring controls, at most 7 and 8.
    for (int job = 0; job < Jobs; ++job) {
        mixedMedia.CreateJob();
        mixedMedia.AddSettingToData(MMSettingPageRange,
                                    {{Keyword(job), Key(3)}, {Keyword(job + 1), Key(4)}}, L"2",
                                    false, job);
    }

    // All rounds work on the same model, so later ones meet the settings, options and links that
    // earlier ones left. The page size alternates between a standard and a custom one.
    for (int round = 0; round < 6; ++round) {
        model->CreateSameAsPageSizeConstraints(round % 2 == 0 ? L"A4" : L"CustomPageSize0");
        model->CreateMixedMediaConstraints(round, false);
        for (int attempt = 0; attempt < 10; ++attempt) {
            const KeyValue pair(Keyword(Pick(Controls)), Key(1 + Pick(Options - 1)));
            // An accepted value stays in force and can cause later refusals; a refused one must
            // come with at least one conflict.
            if (model->SetControlSetting(pair.key, pair.value) == kModelResultOk)
                continue;
            std::vector<KeyValue> conflicts;
            std::vector<KeyValue> changes;
            model->GetConstraintInfo(conflicts, changes);
            EXPECT_FALSE(conflicts.empty());
        }
        std::vector<QnOptionConstraints> saved;
        // Picked once and kept, since the saved constraints must go back to the control they were
        // taken from.
        const std::wstring replaced = Keyword(Pick(Controls));
        // Cuts the control down to three options; the constraints handed back in the list are then
        // set on it again one by one, so the links are taken apart and rebuilt.
        model->SetControlDynamicOptions(replaced, {{L"None", L""}, {L"O1", L""}, {L"O2", L""}},
                                        saved);
        for (const QnOptionConstraints& entry : saved)
            model->SetControlConstraint(replaced, entry, L"");
        ExpectLinksWhole("a round");
    }
    model->RestoreMixedMediaConstraints();
    // Random lines, rules and page size constraints refer to this control, so its removal has to
    // clear the links at their other ends too, which the last check looks for.
    model->RemoveControl(L"*PageSize");
    model->RemoveControl(Keyword(Pick(Controls)));
    ExpectLinksWhole("controls removed");
    // The fixture's model, with every constraint, record entry and loan, is destroyed last.
}

} // namespace
