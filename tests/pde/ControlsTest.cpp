/*
 * Checks the PostScript that controls write, the injection of a value into code, their flag words,
 * and the list that iterates, counts and finds them. The helpers at the top build a control with
 * plain defaults, so a test states little beyond what it is about. The list takes raw pointers to
 * controls that the test owns. Which controls it shows depends on display options held globally by
 * QuarnPPD, so the list tests set those before they ask.
 */
#include "PPDXControl.h"

#include "PPDXBooleanControl.h"
#include "PPDXControls.h"
#include "PPDXJobNote.h"
#include "PPDXPopupControl.h"
#include "PPDXRangeControl.h"
#include "PPDXRollDown.h"
#include "ParsedModel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

ControlFlags Flags(std::initializer_list<const char*> words)
{
    ControlFlags flags;
    for (const char* word : words)
        flags.emplace_back(word);
    return flags;
}

PostScriptCode Code(const std::string& text)
{
    return PostScriptCode(text.begin(), text.end());
}

std::unique_ptr<PPDXJobNote> Note(const char* keyword, const std::string& code = "")
{
    return std::make_unique<PPDXJobNote>(keyword, CFString(L"Note"), ControlFlags(), Code(code),
                                         CString(), "ISOLatin1", true, 255, 0, 0);
}

std::unique_ptr<PPDXRangeControl> Range(const char* keyword, bool visible = true)
{
    return std::make_unique<PPDXRangeControl>(keyword, CFString(L"Range"), ControlFlags(),
                                              PostScriptCode(), 0, 10, 1, 0, visible);
}

} // namespace

// A null buffer asks for the length; the same call with a buffer of that length writes the block.
// Here 16 for the opening words and their space, 9 for *PageSize, 1 space, 2 for A4, 1 newline, no
// code, and 14 for a newline, %%EndFeature and its newline make 43.
TEST(FeatureBlock, AnOptionWithoutCodeIsFortyThreeBytes)
{
    auto control = Range("*PageSize");
    const std::string expected = "%%BeginFeature: *PageSize A4\n\n%%EndFeature\n";
    ASSERT_EQ(expected.size(), 43u);
    EXPECT_EQ(control->GeneratePSOutputData(nullptr, nullptr, 0, "A4", true), 43u);
    std::string block(43, '\0');
    control->GeneratePSOutputData(block.data(), nullptr, 0, "A4", true);
    EXPECT_EQ(block, expected);

    // This code ends in a newline itself, so no further one goes before %%EndFeature and the tail
    // is 13 bytes, not 14. With the last argument false the code comes out alone, without the
    // feature lines.
    const std::string code = "<</PageSize[595 842]>>setpagedevice\n";
    EXPECT_EQ(control->GeneratePSOutputData(nullptr, code.data(), code.size(), "A4", true),
              16 + 9 + 1 + 2 + 1 + code.size() + 13);
    std::string bare(code.size(), '\0');
    EXPECT_EQ(control->GeneratePSOutputData(bare.data(), code.data(), code.size(), "A4", false),
              code.size());
    EXPECT_EQ(bare, code);
}

TEST(ValueInjection, PutsTheValueWhereTheCodeNamesTheKeyword)
{
    struct Case
    {
        bool jobNote;
        const char* keyword;
        const char* code;
        const char* value;
        const char* injected;
    };
    // A job note writes its value as a hex string, A being 41 and B 42, which also replaces
    // parentheses around the placeholder; in a %% comment it stays plain text, and an empty value
    // leaves (). A range control writes plain text but doubles a backslash inside parentheses. A
    // placeholder for another keyword stays untouched. The two UTF-8 bytes of the accented e
    // become the single byte 8e, its Mac Roman code.
    const Case cases[] = {
        {true, "*Notes1", "/N (<*Notes1>) def", "AB", "/N <4142> def"},
        {true, "*Notes1", "/N <*Notes1> /M (<*Notes1>) def", "AB", "/N <4142> /M <4142> def"},
        {true, "*Acct", "%%Acct: <*Acct>", "A\\B", "%%Acct: A\\B"},
        {true, "*Notes1", "/N (<*Notes1>) def", "", "/N () def"},
        {false, "*Copies", "/C <*Copies> def", "3", "/C 3 def"},
        {false, "*Path", "(<*Path>) run", "a\\b", "(a\\\\b) run"},
        {false, "*Copies", "/C <*Other> def", "3", "/C <*Other> def"},
        {false, "*Name", "(<*Name>)", "caf\xc3\xa9", "(caf\x8e)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::unique_ptr<PPDXControl> control;
        if (c.jobNote)
            control = Note(c.keyword);
        else
            control = Range(c.keyword);
        EXPECT_EQ(control->Inject(c.keyword, c.code, std::strlen(c.code), c.value), c.injected);
    }
}

TEST(PPDXControl, FlagWordsAndTheirPredicates)
{
    PPDXRangeControl control("*QnX", CFString(L"X"), Flags({"Command", "NoCalderDriverUI"}),
                             PostScriptCode(), 0, 1, 1, 0, true);
    EXPECT_EQ(control.ControlFlagCount(), 2u);
    EXPECT_TRUE(control.IsCommand());
    EXPECT_TRUE(control.IsNoCalderDriverUI());
    EXPECT_FALSE(control.IsDynamic());
    // Flag words match by case, so command does not find Command.
    EXPECT_FALSE(control.FindControlFlag("command"));
    // The position of the walk is kept in the control: FirstControlFlag starts it, and
    // NextControlFlag gives null after the last word.
    EXPECT_STREQ(control.FirstControlFlag(), "Command");
    EXPECT_STREQ(control.NextControlFlag(), "NoCalderDriverUI");
    EXPECT_EQ(control.NextControlFlag(), nullptr);

    auto hidden = Range("*QnY");
    EXPECT_EQ(hidden->FirstControlFlag(), nullptr);
    PPDXRangeControl other("*QnZ", CFString(L"Z"), Flags({"DriverUserDisplayHidden"}),
                           PostScriptCode(), 0, 1, 1, 0, true);
    EXPECT_TRUE(other.IsNoCalderDriverUI());
}

TEST(PPDXControl, ValidKeywordRefusesTheListedKeywords)
{
    EXPECT_FALSE(PPDXControl::ValidKeyword(nullptr));
    EXPECT_TRUE(PPDXControl::ValidKeyword("*PageSize"));
    EXPECT_FALSE(PPDXControl::ValidKeyword("*Qn_PROP_WATERMARK"));
    // The refusal goes by the whole keyword, not its beginning: with one more letter the keyword
    // is accepted.
    EXPECT_FALSE(PPDXControl::ValidKeyword("*QnTintwell"));
    EXPECT_TRUE(PPDXControl::ValidKeyword("*QnTintwellX"));
}

TEST(PPDXControls, IteratesInOrderOfAdditionWithKinds)
{
    KeepDisplayOptions keep(kDisplayAll);
    PPDXBooleanControl boolean("*QnB", CFString(L"B"), ControlFlags(), true, {}, {}, false,
                               nullptr);
    PPDXPopupControl popup("*QnP", CFString(L"P"), ControlFlags(), true, false, false, PopupItems(),
                           CString(), nullptr);
    auto note = Note("*QnJ");
    PPDXControls controls;
    controls.Add(&boolean);
    // A null control is ignored, so it does not end the walk before the popup.
    controls.Add(nullptr);
    controls.Add(&popup);
    controls.Add(note.get());

    CNTL_TYPE kind = kCntlBase;
    EXPECT_EQ(controls.First(&kind), &boolean);
    EXPECT_EQ(kind, kCntlBoolean);
    EXPECT_EQ(controls.Next(&kind), &popup);
    EXPECT_EQ(kind, kCntlPopup);
    EXPECT_EQ(controls.Next(&kind), note.get());
    EXPECT_EQ(kind, kCntlJobNote);
    EXPECT_EQ(controls.Next(&kind), nullptr);
    EXPECT_EQ(controls.FirstPopupControl(), &popup);
    EXPECT_EQ(controls.NextPopupControl(), nullptr);
    EXPECT_EQ(controls.FirstJobNote(), note.get());
}

TEST(PPDXControls, CountsFollowTheDisplayOptions)
{
    KeepDisplayOptions keep;
    PPDXRollDown group("FPGroup", CFString(L"G"), true);
    auto hiddenInGroup = Range("*QnHidden", /*visible=*/false);
    hiddenInGroup->SetParent(&group);
    auto visibleOrphan = Range("*QnOrphan");
    auto visibleInGroup = Range("*QnShown");
    visibleInGroup->SetParent(&group);

    struct Case
    {
        PPDXControl* control;
        int64_t counted[4]; // under options 0 to 3
    };
    // Option 1 admits controls without a parent and option 2 admits hidden ones. So the hidden
    // control in a group counts under 2 and 3, the visible orphan under 1 and 3, and the visible
    // one in a group under 0 to 3.
    const Case cases[] = {
        {hiddenInGroup.get(), {0, 0, 1, 1}},
        {visibleOrphan.get(), {0, 1, 0, 1}},
        {visibleInGroup.get(), {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control->Keyword());
        PPDXControls controls;
        controls.Add(c.control);
        for (uint32_t options = 0; options < 4; ++options) {
            QuarnPPD::Options(options);
            EXPECT_EQ(controls.RangeCount(), c.counted[options]) << "options " << options;
            EXPECT_EQ(controls.ControlCount(), c.counted[options]);
            EXPECT_EQ(controls.First(nullptr) != nullptr, c.counted[options] == 1);
        }
        // 7 is 1 + 2 + 4: once 4 is added, the range count is 0 even for the control that counts
        // under 0 to 3.
        QuarnPPD::Options(7);
        EXPECT_EQ(controls.RangeCount(), 0);
    }
}

TEST(PPDXControls, JobNotesAreCountedAsIfOrphansWereAdmitted)
{
    KeepDisplayOptions keep(0);
    auto note = Note("*Notes1");
    PPDXControls controls;
    controls.Add(note.get());
    // The note has no parent and the options are 0, yet it counts. Counting must leave the global
    // options as they were, which is read back below.
    EXPECT_EQ(controls.JobNoteCount(), 1);
    EXPECT_FALSE(controls.Empty());
    EXPECT_EQ(QuarnPPD::Options(), 0u);
    EXPECT_EQ(controls.First(nullptr), note.get()); // a note needs no parent
}

TEST(PPDXControls, FindMatchesWholeKeywordsOrParts)
{
    KeepDisplayOptions keep(kDisplayAll);
    auto duplex = Range("*QnDuplex");
    PPDXControls controls;
    controls.Add(duplex.get());
    CNTL_TYPE kind = kCntlBase;
    EXPECT_EQ(controls.Find("Duplex", &kind, /*exact=*/false), duplex.get());
    EXPECT_EQ(kind, kCntlRange);
    // An inexact search accepts part of a keyword, while an exact one needs it whole, with its
    // star and prefix.
    EXPECT_EQ(controls.Find("Duplex", nullptr, /*exact=*/true), nullptr);
    EXPECT_EQ(controls.Find("*QnDuplex", nullptr, /*exact=*/true), duplex.get());
    EXPECT_EQ(controls.Find(nullptr, nullptr, false), nullptr);
    EXPECT_EQ(controls.FindRangeControl("Dup", false), duplex.get());
    EXPECT_EQ(controls.FindPopup("Dup", false), nullptr);
}

// A long list finds keywords through an index; the first admitted control of a keyword must be
// found whether the list is short or long, and duplicates added before the index was built too.
TEST(PPDXControls, ExactFindGivesTheFirstAdmittedControlAtAnyListLength)
{
    KeepDisplayOptions keep(0);
    // The list keeps raw pointers. Growing this vector moves the unique_ptrs but not the controls,
    // so those pointers stay valid, and being declared first it outlives the list.
    std::vector<std::unique_ptr<PPDXRangeControl>> owned;
    owned.push_back(Range("*Twin", /*visible=*/false));
    owned.push_back(Range("*Twin"));
    PPDXControls controls;
    controls.Add(owned[0].get());
    controls.Add(owned[1].get());
    for (int count = 2; count < 100; ++count) {
        KeepDisplayOptions all(kDisplayAll);
        EXPECT_EQ(controls.Find("*Twin", nullptr, /*exact=*/true), owned[0].get()) << count;
        // Hidden controls are no longer admitted, so the search must pass over the first twin and
        // reach the second.
        KeepDisplayOptions visible(kDisplayOrphans);
        EXPECT_EQ(controls.Find("*Twin", nullptr, /*exact=*/true), owned[1].get()) << count;
        EXPECT_EQ(controls.Find("*Twin2", nullptr, /*exact=*/true), nullptr) << count;
        const std::string keyword = "*Option" + std::to_string(count);
        owned.push_back(Range(keyword.c_str()));
        controls.Add(owned.back().get());
        EXPECT_EQ(controls.Find(keyword.c_str(), nullptr, /*exact=*/true), owned.back().get());
    }
}
