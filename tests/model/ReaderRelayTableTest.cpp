// The relay table (on which printers each option is available) and the preferred-printer
// constraints the model derives from it.

#include "ModelDump.h"
#include "ModelFixture.h"
#include "ModelFixtures.h"
#include "QnConstraint.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Checks two results of a relay table: the mask of printers that have an option, and the
// constraints on the printers that lack it. Bit n of a mask belongs to printer n + 1, and a
// missing option becomes a constraint on that printer's entry in *QnVVPreference. AvailableBits
// reads the mask and ForbiddenBy the constraints. The first tests load tables from files; the
// RelayConstraints tests build controls and masks by hand, then call HandleRelayConstraints
// themselves.
uint32_t AvailableBits(const QnControlInfo& model, const std::wstring& keyword,
                       const std::wstring& key)
{
    const QnOptionControl* control = model.FindOptionControl(keyword);
    const QnOption* option = control != nullptr ? control->GetOptionByOptionKeyword(key) : nullptr;
    // 0xDEAD differs from the masks expected in this file, so a missing control or option is not
    // taken for one available nowhere.
    return option != nullptr ? option->GetAvailableBits() : 0xDEADu;
}

// "keyword=option" of each constraint the option holds.
std::vector<std::string> ForbiddenBy(const QnControlInfo& model, const std::wstring& keyword,
                                     const std::wstring& key)
{
    std::vector<std::string> causes;
    const QnOption* option = model.FindOptionControl(keyword)->GetOptionByOptionKeyword(key);
    for (const QnConstraint* constraint : option->GetConstraintList()) {
        const std::wstring cause =
            constraint->GetControlKeyword() + L"=" + constraint->GetOptionKeyword();
        causes.emplace_back(cause.begin(), cause.end());
    }
    return causes;
}

TEST(RelayTable, ColumnsRowsAndIndexLines)
{
    const auto model = LoadModelFixture("reader/relay-columns.ppd");
    // Key k is bit k mod 32 of number k / 32. "# a comment" is key 2, so T2..T31 are keys 3..32;
    // T32 follows a bare "#" and has no keyword; T33..T39 are keys 34..40.
    struct Case
    {
        const wchar_t* key;
        uint32_t bits;
    };
    // All three rows have bits 0 and 1 of column 0 set, so T0 and T1 get 0x7. T2 and T30 are keys
    // 3 and 31, whose bits are clear in the three rows.
    const Case cases[] = {
        {L"T0", 0x7},         {L"T1", 0x7}, // "T1 Tray 1": the key ends at the blank
        {L"T2", 0x0},         {L"T30", 0x0},
        {L"T31", 0x7},        // key 32, column 1 bit 0: 1 of "7/1", 1 of "7 1", 7 of "7"
        {L"T32", 0xFFFFFFFF}, // no keyword: not set
        {L"T33", 0x4},        // key 34, column 1 bit 2: only row 3's 7 has it
        {L"T39", 0x0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AvailableBits(*model, L"*Tray", c.key), c.bits)
            << testing::PrintToString(std::wstring(c.key));
}

TEST(RelayTable, UnclosedDataRunsToTheEndAndStillSetsTheBits)
{
    const auto model = LoadModelFixture("reader/relay-unclosed.ppd");
    EXPECT_EQ(AvailableBits(*model, L"*Tray", L"A"), 0x3u);
    EXPECT_EQ(AvailableBits(*model, L"*Tray", L"B"), 0x1u);
    EXPECT_TRUE(ForbiddenBy(*model, L"*QnVVPreference", L"P1").empty());
    // A's mask 0x3 covers printers 1 and 2, B's 0x1 only printer 1, so P2 is held back, and by B
    // alone.
    EXPECT_EQ(ForbiddenBy(*model, L"*QnVVPreference", L"P2"), std::vector<std::string>{"*Tray=B"});
    EXPECT_TRUE(ForbiddenBy(*model, L"*QnVVPreference", L"None").empty());
}

TEST(RelayTable, WithoutKeywordIndexTakesTheRestOfTheFile)
{
    const auto model = LoadModelFixture("reader/relay-without-index.ppd");
    // The statements of *Tray are taken as table text, so no control is built from them.
    EXPECT_EQ(model->FindQnControlFromKeyword(L"*Tray"), nullptr);
}

TEST(RelayTable, ThirtyThirdPrinterHasItsOwnRow)
{
    const auto model = LoadModelFixture("kitchen-sink.ppd");
    // Row 33 lacks the post-fuser tray, which row 1 has. The bits show printers 1 to 32.
    EXPECT_EQ(AvailableBits(*model, L"*InputSlot", L"PBTray"), 0xFFFFFFFFu);
    // 0xFFFFFFFB lacks bit 2, which is printer 3, and so matches the constraint on P3 below.
    EXPECT_EQ(AvailableBits(*model, L"*InputSlot", L"Tray2"), 0xFFFFFFFBu);
    EXPECT_EQ(ForbiddenBy(*model, L"*QnVVPreference", L"P2"),
              std::vector<std::string>{"*QnStapleMode=TopLeft"});
    EXPECT_EQ(ForbiddenBy(*model, L"*QnVVPreference", L"P3"),
              std::vector<std::string>{"*InputSlot=Tray2"});
    EXPECT_TRUE(ForbiddenBy(*model, L"*QnVVPreference", L"P1").empty());
    EXPECT_EQ(ForbiddenBy(*model, L"*QnVVPreference", L"P33"),
              std::vector<std::string>{"*InputSlot=PBTray"});
}

TEST(RelayTable, PrintersBeyondThirtyTwoKeepTheirOwnOptions)
{
    const auto model = LoadModelFixture("reader/relay-beyond-32.ppd");
    struct Case
    {
        const wchar_t* printer;
        std::vector<std::string> forbidden;
    };
    // P33 lacks only A and P34 lacks nothing, although B's mask is 0, because the mask ends at
    // printer 32. If row 33 were folded back onto bit 0, B would show 0x1.
    const Case cases[] = {
        {L"P1", {"*Tray=B"}},
        {L"P2", {"*Tray=A", "*Tray=B"}},
        {L"P32", {"*Tray=A", "*Tray=B"}},
        {L"P33", {"*Tray=A"}},
        {L"P34", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> forbidden = ForbiddenBy(*model, L"*QnVVPreference", c.printer);
        // Sorted because the order of the constraints is not part of the check.
        std::sort(forbidden.begin(), forbidden.end());
        EXPECT_EQ(forbidden, c.forbidden) << testing::PrintToString(std::wstring(c.printer));
    }
    EXPECT_EQ(AvailableBits(*model, L"*Tray", L"A"), 0x1u);
    EXPECT_EQ(AvailableBits(*model, L"*Tray", L"B"), 0x0u);
}

// Adds nothing to the shared fixture but a suite name for the tests on hand-built controls.
class RelayConstraints : public ModelFixture
{
};

TEST_F(RelayConstraints, OptionsMissingOnAPrinterForbidThatPrinter)
{
    AddOptions(L"*QnVVPreference", {L"None", L"P1", L"P2", L"P3"}, L"FPJobInfo");
    QnOptionControl* staple = AddOptions(L"*Staple", {L"Off", L"On"});
    QnOptionControl* inUse = AddOptions(L"*QnPCInUse", {L"False", L"True"});
    staple->SetOptionAvailableBits(L"On", 0x5); // printers 1 and 3
    // True is available on no printer, yet P1 and P3 end up without constraints: *QnPCInUse is
    // left out when they are derived.
    inUse->SetOptionAvailableBits(L"True", 0x0);

    EXPECT_EQ(model->HandleRelayConstraints(), kModelResultOk);
    EXPECT_TRUE(ForbiddenBy(*model, L"*QnVVPreference", L"P1").empty());
    EXPECT_EQ(ForbiddenBy(*model, L"*QnVVPreference", L"P2"),
              std::vector<std::string>{"*Staple=On"});
    EXPECT_TRUE(ForbiddenBy(*model, L"*QnVVPreference", L"P3").empty());
}

TEST_F(RelayConstraints, NeedThePreferredPrinterList)
{
    EXPECT_EQ(model->HandleRelayConstraints(), kModelResultFailed);
    // The right keyword is not enough: the call still fails when the control is a range and not an
    // option list.
    AddRange(L"*QnVVPreference", 0, 3);
    EXPECT_EQ(model->HandleRelayConstraints(), kModelResultFailed);
}

} // namespace
