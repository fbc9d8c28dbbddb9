/*
 * Feeds QuarnPPD small PPD texts put together in the tests, and one larger fixture file, and
 * checks the error codes, controls and values of the model that comes out. A parser test typically
 * joins TestHeader, Groups, Popup blocks and its own lines, parses them through ParsedModel and
 * reads the outcome with ControlKeywords, WithoutEmptyModelCodes and LastError. The QuarnPPDModel
 * tests parse the fixture and then work on the finished model. The extension level, the display
 * options and gCustomPageSizeSelectedInPageSetup lie outside the single model, so a test that
 * changes one has to put it back for the tests after it.
 */
#include "QuarnPPD.h"

#include "FileContents.h"
#include "ModelDump.h"
#include "PPDXBooleanControl.h"
#include "PPDXControls.h"
#include "PPDXCustomPageSizeControl.h"
#include "PPDXGroup.h"
#include "PPDXGroups.h"
#include "PPDXJobNote.h"
#include "PPDXPopupControl.h"
#include "PPDXProperties.h"
#include "PPDXRangeControl.h"
#include "PPDXResultCodes.h"
#include "PPDXShortcuts.h"
#include "PPDXSpecialOption.h"
#include "ParsedModel.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Set during static initialization, so FixturesDir() must not rely on a global object of another
// source file, which may not be constructed yet.
const std::string Fixture = FixturesDir() + "/pde/quarn-features.ppd";

// A popup block after a *%QuarnFlags line, with the given group line and default lines (by
// default its own default, A).
std::string Popup(const char* keyword, const char* group = nullptr,
                  const char* defaultLines = nullptr)
{
    // The keyword is passed with its leading asterisk, which goes unchanged into the flags, group,
    // opener, option and closer lines.
    std::string block = std::string("*%QuarnFlags ") + keyword + "\n";
    // A null group leaves the line out altogether, which makes the popup an orphan unless it
    // stands inside an open installable group.
    if (group != nullptr)
        block += std::string("*%QuarnGroup ") + keyword + ": " + group + "/\n";
    // keyword + 1 skips the asterisk, so "*QnX" gives "*DefaultQnX: A"; the keyword must therefore
    // not be empty. Only a null defaultLines brings in that line: an empty string is kept as it is
    // and gives a popup with no default at all.
    block += std::string("*OpenUI ") + keyword + "/Name: PickOne\n" +
             (defaultLines ? defaultLines : std::string("*Default") + (keyword + 1) + ": A\n") +
             keyword + " A/A: \"(a)\"\n" + keyword + " B/B: \"(b)\"\n*CloseUI: " + keyword + "\n";
    return block;
}

// Builds the tree FPMain > FPPane > FPRoll and FPQnNotes. FPPlain is declared but gets no parent
// line, so it is a known group that still cannot hold a control: a popup put there is reported
// with PPDErr_InvalidParent, while one in FPRoll is accepted.
constexpr char Groups[] = "*%QuarnPropPage: FPMain/Main: True\n"
                          "*%QuarnGroupName: FPPane/Pane: True\n"
                          "*%QuarnGroupName: FPRoll/Roll: True\n"
                          "*%QuarnGroupName: FPPlain/Plain: True\n"
                          "*%QuarnGroupName: FPQnNotes/Notes: True\n"
                          "*%QuarnParent: FPPane/FPMain: True|Scrollpane\n"
                          "*%QuarnParent: FPRoll/FPPane: True|Rolldown\n"
                          "*%QuarnParent: FPQnNotes/FPPane: True|Rolldown\n";

// The codes Build adds for a model without pages, groups or controls.
bool IsEmptyModelCode(int16_t code)
{
    // Short test texts often have no pages or groups, so these codes would turn up in most
    // expectations without saying anything about the line under test.
    return code == PPDErr_NoPropertyPages || code == PPDErr_NoGroups || code == PPDErr_NoControls;
}

// Takes its own copy, so the caller's list keeps all codes. The remaining codes stay in the order
// they were reported, which the callers compare too.
std::vector<int16_t> WithoutEmptyModelCodes(std::vector<int16_t> codes)
{
    codes.erase(std::remove_if(codes.begin(), codes.end(), IsEmptyModelCode), codes.end());
    return codes;
}

// Lists the keywords in the order of the container, so that a test can check which controls were
// made and in what sequence.
std::vector<std::string> ControlKeywords(QuarnPPD& ppd)
{
    // Admits orphans and hidden controls to the walk below. With narrower display options a popup
    // without a group would be missing from the list although the parser had made it.
    KeepDisplayOptions every(kDisplayAll);
    std::vector<std::string> keywords;
    PPDXControls& controls = *ppd.GetControls();
    // The position of the walk is kept in the container, not in a local iterator, so nothing in
    // the loop may start another walk over the same controls. A null keyword is turned into an
    // empty string, because a std::string must not be built from null.
    for (PPDXControl* control = controls.First(nullptr); control != nullptr;
         control = controls.Next(nullptr))
        keywords.emplace_back(control->Keyword() ? control->Keyword() : "");
    return keywords;
}

// Returns null when the model has no errors other than the empty-model codes. The result belongs
// to the model and must not be used after it is gone. GetErrors() is dereferenced unchecked, so
// the model must have been made from a file: one made from options alone has no error list.
PPDXErrorObj* LastError(QuarnPPD& ppd)
{
    PPDXErrors& errors = *ppd.GetErrors();
    PPDXErrorObj* last = nullptr;
    for (PPDXErrorObj* error = errors.First(); error != nullptr; error = errors.Next()) {
        // The empty-model codes can stand after the error a test is interested in, as in
        // {PPDErr_NotPPDFile, PPDErr_NoPropertyPages, ...}, so taking simply the last entry would
        // give the wrong one.
        if (!IsEmptyModelCode(error->Code()))
            last = error;
    }
    return last;
}

} // namespace

// Every malformed input gets its code (and, where named, keyword and fatal flag), and no input
// crashes or hangs the parser.
TEST(QuarnPPDParser, MalformedInputsGetTheirCodes)
{
    // One malformed text and what must be left of it. The last two fields describe the last
    // reported error only, even where several codes are expected.
    struct Case
    {
        const char* what;
        std::string body;
        // All codes in the order reported, without those of an empty model; an empty list means
        // that the text is passed over silently.
        std::vector<int16_t> codes;
        // Keywords of the controls that exist after the parse. An error does not always cost the
        // control: a popup without closer is reported and still made.
        std::vector<std::string> controls;
        // Null is an expectation of its own: the error must carry no keyword, as for a line whose
        // keyword could not be read.
        const char* lastKeyword = nullptr;
        bool lastFatal = false;
    };
    // Opener, default and one option, with no closing line. The text ends here, so the parser
    // meets the end of the file inside the block.
    const std::string popupEnd = "*%QuarnFlags *QnX\n*%QuarnGroup *QnX: FPRoll/\n"
                                 "*OpenUI *QnX/X: PickOne\n*DefaultQnX: A\n*QnX A/A: \"\"\n";
    // Neighbouring cases differ in how much survives. Two default lines are a fatal
    // PPDErr_PopupParsing and leave no control, while a missing default line gives
    // PPDErr_NoDefaultValueFlag and keeps the popup. Several cases add a sound Popup block after
    // the bad lines: with "*QnZ" in the list of controls they show that the parser found its way
    // back to the next block.
    const Case cases[] = {
        {"page without keyword", "*%QuarnPropPage: /Main: True\n", {PPDErr_PropPageParsing}, {}},
        {"page twice",
         "*%QuarnPropPage: FPMain/Main: True\n*%QuarnPropPage: FPMain/M: True\n",
         {PPDErr_Duplicate},
         {}},
        {"group name without keyword",
         "*%QuarnGroupName: /Name: True\n",
         {PPDErr_GroupNameParsing},
         {}},
        {"parent without child",
         "*%QuarnParent: /FPMain: True|Scrollpane\n",
         {PPDErr_ParentParsing},
         {}},
        {"parent without parent", "*%QuarnParent: FPPane\n", {PPDErr_ParentParsing}, {}, "FPPane"},
        {"roll-down under a page",
         std::string(Groups) + "*%QuarnParent: FPPlain/FPMain: True|Rolldown\n",
         {PPDErr_ParentParsingNoParent},
         {},
         "FPMain"},
        {"pane under no page",
         std::string(Groups) + "*%QuarnParent: FPPlain/FPNone: True|Scrollpane\n",
         {PPDErr_ParentParsingNoParent},
         {},
         "FPNone"},
        {"flags without keyword", "*%QuarnFlags: \n", {PPDErr_ControlParsing}, {}},
        {"flags before another line",
         "*%QuarnFlags *QnX: Dynamic\n*ModelName: \"M\"\n",
         {PPDErr_ControlParsing},
         {},
         "*QnX"},
        {"group without keyword",
         "*%QuarnFlags *QnX\n*%QuarnGroup :FPRoll/\n",
         {PPDErr_GroupParsing},
         {}},
        {"group before another line",
         std::string(Groups) + "*%QuarnFlags *QnX\n"
                               "*%QuarnGroup *QnX: FPRoll/\n*ModelName: \"M\"\n",
         {PPDErr_GroupParsing},
         {},
         "*QnX"},
        {"group of another keyword",
         std::string(Groups) +
             "*%QuarnFlags *QnX\n"
             "*%QuarnGroup *QnY: FPRoll/\n" +
             Popup("*QnZ", "FPRoll"),
         {},
         {"*QnZ"}},
        {"opener without option",
         "*%QuarnFlags *QnX\n*OpenUI :PickOne\n",
         {PPDErr_OpenUIParsing},
         {},
         "*QnX"},
        {"unknown UI type",
         "*%QuarnFlags *QnX\n*OpenUI *QnX/X: PickSome\n",
         {PPDErr_InvalidOpenUIType},
         {},
         "*QnX"},
        {"opener without type",
         "*%QuarnFlags *QnX\n*OpenUI *QnX/X:\n",
         {PPDErr_InvalidOpenUIType},
         {},
         "*QnX"},
        {"popup without closer",
         std::string(Groups) + popupEnd,
         {PPDErr_PopupParsing},
         {"*QnX"},
         "*QnX",
         false},
        {"popup with two defaults",
         std::string(Groups) + Popup("*QnX", "FPRoll", "*DefaultQnX: A\n*DefaultQnX: B\n"),
         {PPDErr_PopupParsing},
         {},
         "*QnX",
         true},
        {"popup without default",
         std::string(Groups) + Popup("*QnX", "FPRoll", ""),
         {PPDErr_NoDefaultValueFlag},
         {"*QnX"},
         "*QnX"},
        {"popup in a plain group",
         std::string(Groups) + Popup("*QnX", "FPPlain"),
         {PPDErr_InvalidParent},
         {"*QnX"},
         "*QnX"},
        {"popup without group", Popup("*QnX"), {PPDErr_InvalidParent}, {"*QnX"}, "*QnX"},
        {"Boolean with a third option",
         std::string(Groups) +
             "*%QuarnFlags *QnB\n*%QuarnGroup *QnB: FPRoll/\n*OpenUI *QnB/B: Boolean\n"
             "*DefaultQnB: True\n*QnB Maybe/Maybe: \"\"\n*CloseUI: *QnB\n" +
             Popup("*QnX", "FPRoll"),
         {PPDErr_BooleanParsing},
         {"*QnB", "*QnX"},
         "*QnB",
         false},
        {"Boolean without closer",
         std::string(Groups) + "*%QuarnFlags *QnB\n*%QuarnGroup *QnB: FPRoll/\n"
                               "*OpenUI *QnB/B: Boolean\n*DefaultQnB: True\n",
         {PPDErr_BooleanParsing},
         {"*QnB"},
         "*QnB",
         false},
        {"range of another keyword",
         "*%QuarnFlags *QnR\n*%QuarnGroup *QnR: FPRoll/\n"
         "*%QuarnRange *QnS/S: (1;2;1;1) \"x\"\n",
         {PPDErr_RangeParsing},
         {},
         "*QnS"},
        {"range without list",
         "*%QuarnFlags *QnR\n*%QuarnGroup *QnR: FPRoll/\n"
         "*%QuarnRange *QnR/R: 1;2;1;1 \"x\"\n",
         {PPDErr_RangeParsing},
         {},
         "*QnR"},
        {"range with three numbers",
         "*%QuarnFlags *QnR\n*%QuarnGroup *QnR: FPRoll/\n"
         "*%QuarnRange *QnR/R: (1;2;;1) \"x\"\n",
         {PPDErr_RangeParsing},
         {},
         "*QnR"},
        {"range without PostScript",
         std::string(Groups) + "*%QuarnFlags *QnR\n"
                               "*%QuarnGroup *QnR: FPRoll/\n*%QuarnRange *QnR/R: (1;2;1;1)\n",
         {PPDErr_NoPostscript},
         {"*QnR"},
         "*QnR"},
        {"job note without keyword",
         "*%QuarnJobNote: /Note: 10|Alpha\n",
         {PPDErr_JobNoteParsing},
         {}},
        {"grouped job note of another keyword",
         "*%QuarnFlags *QnN\n*%QuarnGroup *QnN: FPQnNotes/\n"
         "*%QuarnJobNote *QnM/M: 10\n",
         {PPDErr_JobNoteParsing},
         {},
         "*QnM"},
        {"job note without maximum", "*%QuarnJobNote: *QnN/N:\n", {}, {}},
        {"block of the future",
         "*%QuarnFlags *QnF\n*OpenUIQuarn *QnF/F: PickOne\n*QnF A/A: \"\"\n"
         "*CloseUIQuarn: *QnF\n" +
             Popup("*QnX"),
         {PPDErr_OpenUIQuarnParsing2, PPDErr_InvalidParent},
         {"*QnX"},
         "*QnX"},
        {"block of the future without closer",
         "*%QuarnFlags *QnF\n*OpenUIQuarn *QnF/F: PickOne\n",
         {PPDErr_OpenUIQuarnParsing2, PPDErr_OpenUIQuarnParsing1},
         {},
         "*QnF",
         true},
        {"refused shortcut",
         "*%QnShortcut: *Qn_PROP_WATERMARK\n",
         {PPDErr_BadShortcut},
         {},
         "*Qn_PROP_WATERMARK"},
        {"shortcut to nothing",
         "*%QnShortcut: *QnNothing\n",
         {PPDErr_BadShortcut},
         {},
         "*QnNothing"},
        {"lone bytes", std::string("\xff\xfe\x00*\x01:\"", 7) + "\n\n\t*\n*%QuarnGroup\n", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The header comes first so that the text passes the version check; without it each case
        // would end in PPDErr_NotPPDFile before its own lines were reached.
        ParsedModel ppd(std::string(TestHeader) + c.body);
        EXPECT_EQ(WithoutEmptyModelCodes(ppd.ErrorCodes()), c.codes);
        EXPECT_EQ(ControlKeywords(*ppd), c.controls);
        PPDXErrorObj* last = LastError(*ppd);
        // A case without codes has no last error to look at. The null test also keeps a case whose
        // expected error never came, already reported above, from crashing the whole run.
        if (c.codes.empty() || last == nullptr)
            continue;
        EXPECT_STREQ(last->Keyword(), c.lastKeyword);
        // For the future block without closer two codes are expected, and it is the second,
        // PPDErr_OpenUIQuarnParsing1, whose fatal flag is tested here.
        EXPECT_EQ(last->IsFatal(), c.lastFatal);
    }
}

// The first line must have the colon and the quoted version 4.3. The cases break one part each:
// another version, no colon, and neither colon nor quotes.
TEST(QuarnPPDParser, OnlyAVersion43FileIsParsed)
{
    struct Case
    {
        const char* text;
        int16_t code;
    };
    const Case cases[] = {
        {"*PPD-Adobe: \"4.2\"\n", PPDErr_NotPPDFile},
        {"*PPD-Adobe \"4.3 \"\n", PPDErr_NotPPDFile},
        {"*PPD-Adobe-4.3\n", PPDErr_NotPPDFile},
        {"", PPDErr_FileError}, // an empty file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The refused texts are followed by a complete popup. As PPDErr_NoControls is expected all
        // the same, this shows that nothing after the first line was read. The empty text gets no
        // popup, since it stands for an empty file.
        ParsedModel ppd(*c.text == '\0' ? std::string() : std::string(c.text) + Popup("*QnX"));
        // The codes are compared unfiltered here: a refused file still gets the three empty-model
        // codes, and they come after the reason for the refusal.
        EXPECT_EQ(ppd.ErrorCodes(), (std::vector<int16_t>{c.code, PPDErr_NoPropertyPages,
                                                          PPDErr_NoGroups, PPDErr_NoControls}));
        EXPECT_TRUE(ppd->GetErrors()->First()->IsFatal());
        EXPECT_FALSE(ppd->IsValidPPD());
    }
    // A file that cannot be opened does not make the constructor throw; the model exists and
    // carries the error. Models made with new are given up with Release(), not with delete.
    auto* missing = new QuarnPPD(std::filesystem::path("/nonexistent/x.ppd"), 3, nullptr);
    EXPECT_EQ(missing->GetErrors()->First()->Code(), PPDErr_FileError);
    missing->Release();
}

// Of a model made from options alone, the controls and properties can be used at once, but
// GetShortcuts() and GetErrors() return null. Code that may get such a model has to test both
// before use.
TEST(QuarnPPDParser, AModelWithoutFileHasEmptyContainers)
{
    auto* ppd = new QuarnPPD(kParseOrphans);
    ASSERT_NE(ppd->GetControls(), nullptr);
    EXPECT_TRUE(ppd->GetProperties()->Empty());
    EXPECT_EQ(ppd->GetShortcuts(), nullptr);
    EXPECT_EQ(ppd->GetErrors(), nullptr);
    EXPECT_FALSE(ppd->IsValidPPD());
    ppd->Release();
}

// The names are compared with the *PCFileName line inside the file, not with the name of the file
// on disk: "x.ppd" is accepted for "ABC.PPD". Other tests pass null for the list and so accept any
// name.
TEST(QuarnPPDParser, AnAcceptedNameIsRequiredToParse)
{
    // Must outlive both models below, which read the file from this folder.
    TempFolder folder;
    const auto path = folder.Write("x.ppd", std::string(TestHeader) + "*PCFileName: \"ABC.PPD\"\n" +
                                                Popup("*QnX"));
    const std::vector<CFString> other{CFString(L"XYZ.PPD")};
    auto* refused = new QuarnPPD(path, 3, &other);
    EXPECT_FALSE(refused->IsValidPrinterName());
    // After a refusal there is no controls container at all, not an empty one, so
    // IsValidPrinterName() has to be asked before the controls are used.
    EXPECT_EQ(refused->GetControls(), nullptr);
    refused->Release();
    const std::vector<CFString> accepted{CFString(L"ABC.PPD")};
    auto* parsed = new QuarnPPD(path, 3, &accepted);
    EXPECT_EQ(parsed->GetControls()->Size(), 1u);
    parsed->Release();
}

// The same text is parsed twice, with options 0 and with the default of ParsedModel. It holds a
// page marked App instead of True, a group nobody uses, a popup without a group and a special
// option.
TEST(QuarnPPDParser, ParseOptionsDecideAboutOrphansAndHiddenElements)
{
    const std::string body = std::string(TestHeader) + "*%QuarnPropPage: FPHidden/Hidden: App\n" +
                             "*%QuarnGroupName: FPUnused/Unused: True\n" + Popup("*QnX") +
                             "*%QuarnSpecialOption: *QnKey: 2\n";
    ParsedModel strict(body, 0);
    // Without the options the orphan is dropped and reported as PPDErr_NoParent. The special
    // option needs no group and stays; the hidden page and the unused group are gone.
    EXPECT_EQ(WithoutEmptyModelCodes(strict.ErrorCodes()), std::vector<int16_t>{PPDErr_NoParent});
    EXPECT_EQ(ControlKeywords(*strict), std::vector<std::string>{"*QnKey"});
    EXPECT_TRUE(strict->GetProperties()->Empty());
    EXPECT_TRUE(strict->GetGroups()->Empty());

    ParsedModel lenient(body);
    // The default options keep the orphan, and the code changes with it: PPDErr_InvalidParent goes
    // with a control that exists, PPDErr_NoParent with one that was left out.
    EXPECT_EQ(WithoutEmptyModelCodes(lenient.ErrorCodes()),
              std::vector<int16_t>{PPDErr_InvalidParent});
    EXPECT_EQ(ControlKeywords(*lenient), (std::vector<std::string>{"*QnX", "*QnKey"}));
    EXPECT_EQ(lenient->GetProperties()->Count(), 1u);
    EXPECT_NE(lenient->GetGroups()->Find("FPUnused", true), nullptr);
}

// The bad option Maybe stands in the middle on purpose. The True line after it must still give the
// text "Yes", and the popup and the shortcut behind the block must still be read, so the error may
// end neither the block nor the parse.
TEST(QuarnPPDParser, ABooleanPassesOverAThirdOptionAndTheParseGoesOn)
{
    ParsedModel ppd(std::string(TestHeader) + Groups + Popup("*QnFirst", "FPRoll") +
                    "*%QuarnFlags *QnB\n*%QuarnGroup *QnB: FPRoll/\n*OpenUI *QnB/B: Boolean\n"
                    "*DefaultQnB: True\n*QnB Maybe/Maybe: \"\"\n*QnB True/Yes: \"(yes)\"\n"
                    "*CloseUI: *QnB\n" +
                    Popup("*QnLater", "FPRoll") + "*%QnShortcut: *QnFirst\n");
    EXPECT_EQ(ControlKeywords(*ppd), (std::vector<std::string>{"*QnFirst", "*QnB", "*QnLater"}));
    EXPECT_STREQ(ppd->GetControls()->FindBoolean("*QnB", true)->TrueDisplayText(), "Yes");
    // The shortcut refers to *QnFirst, which stands before the faulty block; its being resolved
    // shows that the controls made earlier were kept.
    EXPECT_FALSE(ppd->GetShortcuts()->Empty());
    EXPECT_EQ(WithoutEmptyModelCodes(ppd.ErrorCodes()),
              std::vector<int16_t>{PPDErr_BooleanParsing});
    // PPDErr_BooleanParsing is not fatal here, so a model with this error still counts as valid.
    EXPECT_TRUE(ppd->IsValidPPD());
}

// Three ways to a default. *QnX names an option that does not exist and falls back to its first,
// A. *QnY uses the general form "*Default: keyword/option" and gets B. *QnZ uses that form with a
// foreign keyword, so the line does not count for it and it has no default keyword.
TEST(QuarnPPDParser, PopupDefaults)
{
    ParsedModel ppd(std::string(TestHeader) + Groups +
                    Popup("*QnX", "FPRoll", "*DefaultQnX: Missing\n") +
                    Popup("*QnY", "FPRoll", "*Default: *QnY/B\n") +
                    Popup("*QnZ", "FPRoll", "*Default: *QnOther/B\n"));
    PPDXControls& controls = *ppd->GetControls();
    EXPECT_STREQ(controls.FindPopup("*QnX", true)->GetDefaultKeyword(), "A");
    EXPECT_STREQ(controls.FindPopup("*QnY", true)->GetDefaultKeyword(), "B");
    EXPECT_EQ(controls.FindPopup("*QnZ", true)->GetDefaultKeyword(), nullptr);
    // Popup values count from 1, so 1 is the first item, A.
    EXPECT_EQ(controls.FindPopup("*QnX", true)->GetValue(), 1u);
    // One code for three popups: a default that names a missing option is replaced without being
    // reported as a missing default.
    EXPECT_EQ(WithoutEmptyModelCodes(ppd.ErrorCodes()),
              std::vector<int16_t>{PPDErr_NoDefaultValueFlag});
}

// An option line's first token splits at its first blank or tab into keyword and option, and
// the option at a slash into option and translation, each part without its blanks. Without a
// translation the option names itself; a line without option adds no item.
TEST(QuarnPPDParser, OptionLinesSplitIntoOptionAndTranslation)
{
    struct Case
    {
        const char* line;
        const char* option; // the first item's; "B" when the line adds none
        const char* name;
    };
    // Only the first separator counts each time. "A/Name/More" splits into "A" and "Name/More",
    // and in "A B/Name" the blank after the keyword has already done its work, so the option is "A
    // B". An empty translation, or one of blanks only, is treated like none.
    const Case cases[] = {
        {"*QnX A/Name A: \"(a)\"", "A", "Name A"},
        {"*QnX  \t A  /  Name A  : \"(a)\"", "A", "Name A"},
        {"*QnX\tA/Name/More: \"(a)\"", "A", "Name/More"},
        {"*QnX A: \"(a)\"", "A", "A"},
        {"*QnX A/: \"(a)\"", "A", "A"},
        {"*QnX A/   : \"(a)\"", "A", "A"},
        {"*QnX A B/Name: \"(a)\"", "A B", "Name"},
        {"*QnX   /Name: \"(a)\"", "B", "B"},
        {"*QnX: \"(a)\"", "B", "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The line under test stands before the B option, so the first item tells the result: its
        // own option if it added one, otherwise B. The default is B, which exists in every case,
        // so no case depends on a replaced default.
        ParsedModel ppd(std::string(TestHeader) + Groups +
                        "*%QuarnFlags *QnX\n*%QuarnGroup *QnX: FPRoll/\n"
                        "*OpenUI *QnX/X: PickOne\n*DefaultQnX: B\n" +
                        c.line + "\n*QnX B/B: \"(b)\"\n*CloseUI: *QnX\n");
        PPDXPopupControl* popup = ppd->GetControls()->FindPopup("*QnX", true);
        // A failed ASSERT leaves the whole test, not just this round of the loop, so the cases
        // after it are then not run.
        ASSERT_NE(popup, nullptr);
        const _PopupItem* item = popup->FirstItem();
        ASSERT_NE(item, nullptr);
        EXPECT_STREQ(item->keyword, c.option);
        EXPECT_EQ(item->name.ToUtf8(), c.name);
    }
}

// The list is read as minimum, maximum, increment and default: (1;999;1;1) gives 1 to 999 in steps
// of 1, starting at 1. The second range has blanks round its numbers and text after the last one,
// and "2x" is still read as 2. An increment of 0 is kept and not replaced by 1.
TEST(QuarnPPDParser, RangesReadTheirListAndCode)
{
    ParsedModel ppd(std::string(TestHeader) + Groups +
                    "*%QuarnFlags *Copies\n*%QuarnGroup *Copies: FPRoll/\n"
                    "*%QuarnRange *Copies/Copies: (1;999;1;1) \"/C <*Copies> def\"\n"
                    "*%QuarnFlags *QnSpeed\n*%QuarnGroup *QnSpeed: FPRoll/\n"
                    "*%QuarnUnitRange *QnSpeed/Speed: ( -5 ; 5 ; 0 ; 2x ) \"%%S <*QnSpeed>\"\n");
    PPDXRangeControl* copies = ppd->GetControls()->FindRangeControl("*Copies", true);
    ASSERT_NE(copies, nullptr);
    EXPECT_EQ(copies->MinVal(), 1);
    EXPECT_EQ(copies->MaxVal(), 999);
    EXPECT_EQ(copies->Increment(), 1);
    EXPECT_EQ(copies->DefaultValue(), 1);
    // The current value starts out as the default.
    EXPECT_EQ(copies->GetValue(), 1);
    PPDXRangeControl* speed = ppd->GetControls()->FindRangeControl("*QnSpeed", true);
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->MinVal(), -5);
    EXPECT_EQ(speed->Increment(), 0);
    EXPECT_EQ(speed->GetValue(), 2);
    speed->SetValue(4);
    EXPECT_EQ(speed->GetValue(), 4);
}

// A line longer than the engine's line buffer still gives the option its bytes as the file
// has them: the pieces are joined without a line feed.
TEST(QuarnPPDParser, LongPostScriptLinesKeepTheirBytes)
{
    std::string longLine = "/Long (";
    // Pads to exactly 1000 bytes: 7 for "/Long (", 988 times x, and 5 for ") def".
    longLine += std::string(1000 - longLine.size() - 5, 'x') + ") def";
    ASSERT_EQ(longLine.size(), 1000u);
    struct Case
    {
        std::string value;    // between the quotes
        std::string expected; // the option's code
    };
    // The long line stands alone, before a short line and after one, so that both the way into and
    // out of the joined pieces is covered. The code ends in one line feed that is not in the
    // quoted value, hence the added "\n".
    const Case cases[] = {
        {longLine, longLine + "\n"},
        {longLine + "\n/Short 1 def", longLine + "\n/Short 1 def\n"},
        {"/Short 1 def\n" + longLine, "/Short 1 def\n" + longLine + "\n"},
    };
    for (const Case& c : cases) {
        // The size is enough to tell the cases apart; the text itself would fill the failure
        // message with a thousand x.
        SCOPED_TRACE(c.value.size());
        ParsedModel ppd(std::string(TestHeader) + Groups +
                        "*%QuarnFlags *QnX\n*%QuarnGroup *QnX: FPRoll/\n"
                        "*OpenUI *QnX/X: PickOne\n*DefaultQnX: A\n*QnX A/A: \"" + c.value +
                        "\"\n*QnX B/B: \"(b)\"\n*CloseUI: *QnX\n");
        PPDXPopupControl* popup = ppd->GetControls()->FindPopup("*QnX", true);
        ASSERT_NE(popup, nullptr);
        const _PopupItem* first = popup->FirstItem();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(std::string(first->code.begin(), first->code.end()), c.expected);
        // NextItem() goes on from the position FirstItem() has set. That B is found with its own
        // code shows that the closing quote of the long value was recognized.
        const _PopupItem* second = popup->NextItem();
        ASSERT_NE(second, nullptr) << "the parse goes on after the long line";
        EXPECT_EQ(std::string(second->code.begin(), second->code.end()), "(b)\n");
    }
}

TEST(QuarnPPDParser, JobNoteFlagsFollowTheExtensionLevel)
{
    struct Case
    {
        _EXTENSIONS_SUPPORT_ level;
        const char* flags;
        bool made;
        JobNoteFlag bits;
    };
    // At 0xFFFFFFFF an unknown flag is skipped and the note is still made with the known ones. At
    // the lower levels a flag above the level refuses the whole note: SecPrint passes at level 1,
    // Command does not.
    const Case cases[] = {
        {0xFFFFFFFF, "127|Alpha|Numeric", true, JobNoteFlags::Alpha | JobNoteFlags::Numeric},
        {0xFFFFFFFF, "127|Alpha|NoSuchFlag", true, JobNoteFlags::Alpha},
        {0, "127|Member", true, JobNoteFlags::Member},
        {0, "127|OnOfSwitch", false, 0},
        {1, "127|SecPrint", true, JobNoteFlags::SecPrint},
        {1, "127|Command", false, 0},
        {2, "127|Negative", true, JobNoteFlags::Negative},
        {2, "127|Encrypt", false, 0},
        {3, "127|AESEncrypt|UTF8", true, JobNoteFlags::AESEncrypt | JobNoteFlags::UTF8},
    };
    // The level is static and applies to all models, so it is saved here and set back after the
    // loop. The loop uses only EXPECT checks for that reason: a failed ASSERT would return early
    // and leave the last level in force for later tests.
    const _EXTENSIONS_SUPPORT_ before = QuarnPPD::GetExtensions();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags << " at level " << c.level);
        // Must come before the parse, because the flags are judged while the line is read.
        QuarnPPD::SetExtensions(c.level);
        ParsedModel ppd(std::string(TestHeader) + "*%QuarnJobNote: *QnN/Note: " + c.flags + "\n");
        PPDXJobNote* note = ppd->GetControls()->FindJobNote("*QnN", true);
        EXPECT_EQ(note != nullptr, c.made);
        if (note != nullptr) {
            EXPECT_EQ(note->Flags(), c.bits);
            EXPECT_EQ(note->MaxLength(), 127);
        } else {
            EXPECT_EQ(WithoutEmptyModelCodes(ppd.ErrorCodes()),
                      std::vector<int16_t>{PPDErr_UnsupportedJobNoteFlag});
        }
    }
    QuarnPPD::SetExtensions(before);
}

// One or two digits after MinLength are the length, and none means 0. Anything else still gives a
// note with the MinLength flag, but with a negative length that differs by form: -1 for no digit,
// -3 for a digit followed by something else, -2 for three digits. Users of MinLength() must expect
// these values.
TEST(QuarnPPDParser, GroupedJobNotesReadTheirMinimumLength)
{
    const std::pair<const char*, int64_t> cases[] = {
        {"MinLength", 0},   {"MinLength7", 7},   {"MinLength12", 12},
        {"MinLengthX", -1}, {"MinLength1X", -3}, {"MinLength123", -2},
    };
    for (const auto& [flag, minimum] : cases) {
        SCOPED_TRACE(flag);
        ParsedModel ppd(std::string(TestHeader) +
                        "*%QuarnFlags *QnN\n*%QuarnGroup *QnN: FPQnNotes/\n"
                        "*%QuarnJobNote *QnN/Note: 20|" +
                        flag + "\n");
        PPDXJobNote* note = ppd->GetControls()->FindJobNote("*QnN", true);
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->MinLength(), minimum);
        EXPECT_EQ(note->Flags(), JobNoteFlags::MinLength);
    }
    // The standalone form accepts the flag but does not read its number: "MinLength12" leaves the
    // minimum at 0.
    ParsedModel standalone(std::string(TestHeader) + "*%QuarnJobNote: *QnN/Note: 20|MinLength12\n");
    EXPECT_EQ(standalone->GetControls()->FindJobNote("*QnN", true)->MinLength(), 0);
}

TEST(QuarnPPDParser, AStandaloneNoteLeavesAForeignLineAGroupedNoteTakesIt)
{
    const std::string special = "*%QuarnSpecialOption: *QnKey: 5\n";
    ParsedModel standalone(std::string(TestHeader) + "*%QuarnJobNote: *QnN/Note: 20\n" + special);
    EXPECT_NE(standalone->GetControls()->FindSpecialOption("*QnKey", true), nullptr);
    // The grouped form consumes the line after the note, so the special option there is lost,
    // while the note itself is made. The same line after a standalone note is read as usual.
    ParsedModel grouped(std::string(TestHeader) +
                        "*%QuarnFlags *QnN\n*%QuarnGroup *QnN: FPQnNotes/\n"
                        "*%QuarnJobNote *QnN/Note: 20\n" +
                        special);
    EXPECT_EQ(grouped->GetControls()->FindSpecialOption("*QnKey", true), nullptr);
    EXPECT_NE(grouped->GetControls()->FindJobNote("*QnN", true), nullptr);
}

// The three lines feed a single control. The second gives only one number, and the complete height
// line after it decides, with 18 and 1800.25.
TEST(QuarnPPDParser, CustomPrintSizeLimits)
{
    ParsedModel ppd(std::string(TestHeader) +
                    "*%ParamCustomPrintSize Width: 1 points 72 1224\n"
                    "*%ParamCustomPrintSize Height: 2 points 36.5\n"
                    "*%ParamCustomPrintSize Height: 2 points 18 1800.25\n");
    PPDXControls& controls = *ppd->GetControls();
    PPDXCustomPageSizeControl* size = controls.FirstCustomPageSize();
    ASSERT_NE(size, nullptr);
    // Relies on FirstCustomPageSize() having been called just before, since that sets the position
    // NextCustomPageSize() goes on from.
    EXPECT_EQ(controls.NextCustomPageSize(), nullptr); // one control for all lines
    EXPECT_STREQ(size->Keyword(), "*CustomPrintSize");
    EXPECT_FLOAT_EQ(size->MinWidth(), 72);
    EXPECT_FLOAT_EQ(size->MaxWidth(), 1224);
    EXPECT_FLOAT_EQ(size->MinHeight(), 18);
    EXPECT_FLOAT_EQ(size->MaxHeight(), 1800.25f);
}

// Neither popup has a group line. The one between *OpenGroup and *CloseGroup gets
// InstallableOptions as its parent, a group that no *%QuarnGroupName line declares; the one after
// *CloseGroup is an orphan. Only that second popup may be reported, hence the single code.
TEST(QuarnPPDParser, AControlInsideInstallableOptionsLandsInItsRollDown)
{
    ParsedModel ppd(std::string(TestHeader) + "*OpenGroup: InstallableOptions/Options\n" +
                    Popup("*QnFinisher") + "*CloseGroup: InstallableOptions\n" + Popup("*QnLater"));
    PPDXControls& controls = *ppd->GetControls();
    PPDXElement* installable = ppd->GetGroups()->Find("InstallableOptions", true);
    ASSERT_NE(installable, nullptr);
    EXPECT_EQ(controls.FindPopup("*QnFinisher", true)->GetParent(), installable);
    EXPECT_TRUE(controls.FindPopup("*QnLater", true)->IsOrphan());
    EXPECT_EQ(WithoutEmptyModelCodes(ppd.ErrorCodes()), std::vector<int16_t>{PPDErr_InvalidParent});
}

TEST(QuarnPPDParser, SurvivesEveryCutOfTheFixture)
{
    const std::string text = FileContents(Fixture);
    // With an empty text the loop below would not run once and the test would pass without
    // checking anything.
    ASSERT_FALSE(text.empty());
    // Cuts at 0, 61, 122 and so on, so the text ends in the middle of keywords, quotes and open
    // blocks. Length 0 covers the empty file; the full text is not tried here.
    for (std::size_t length = 0; length < text.size(); length += 61) {
        ParsedModel ppd(text.substr(0, length));
        // The real check is that the constructor comes back at all. An error list must exist even
        // for the shortest piece.
        EXPECT_NE(ppd->GetErrors(), nullptr);
    }
}

TEST(QuarnPPDModel, ValuesByKeyLeaveInstallableOptionsAlone)
{
    ParsedModel ppd(FileContents(Fixture));
    // Admits neither orphans nor hidden controls, which is why *QnLooseOption is missing from the
    // dictionary.
    KeepDisplayOptions keep(0);
    CFDictionary values = ppd->CopyAllValues();
    EXPECT_EQ(values.at(L"*QnDuplex"), CFString(L"None"));
    EXPECT_EQ(values.at(L"*Copies"), CFString(L"1"));
    EXPECT_EQ(values.count(L"*QnTray"), 0u);              // no current choice
    EXPECT_EQ(values.count(L"*QnLooseOption"), 0u);       // not admitted: an orphan
    EXPECT_NE(values.at(L"*Notes1"), CFString(L"Hello")); // encrypted

    values[L"*QnDuplex"] = CFString(L"DuplexTumble");
    values[L"*QnTrays"] = CFString(L"Four");
    // Values of this note are exchanged in encrypted form, so a plain text would not do here. The
    // test takes the value of another note, and GetNotes() then returns that note's readable text.
    values[L"*Notes1"] = ppd->CopyValueForKey(CFString(L"*Notes2"));
    ppd->SetAllValues(values);
    EXPECT_EQ(ppd->CopyValueForKey(CFString(L"*QnDuplex")), CFString(L"DuplexTumble"));
    // *QnTrays is an installable option: the "Four" in the dictionary is passed over and the
    // control keeps "Two".
    EXPECT_EQ(ppd->GetControls()->FindPopup("*QnTrays", true)->CopyCurrentControlValueString(),
              CFString(L"Two"));
    EXPECT_STREQ(ppd->GetControls()->FindJobNote("*Notes1", true)->GetNotes(), "Second note");

    ppd->SetValueForKey(CFString(L"*Copies"), CFString(L"12"));
    EXPECT_EQ(ppd->CopyValueForKey(CFString(L"*Copies")), CFString(L"12"));
    EXPECT_TRUE(ppd->CopyValueForKey(CFString(L"*NoSuchKey")).IsNull());
    // A key of 41 characters, and below one with a character outside ASCII, must give null and not
    // a shortened or altered keyword that might match some control.
    EXPECT_EQ(ppd->GetPPDXControlForKey(CFString(std::wstring(41, L'x'))), nullptr);
    EXPECT_EQ(ppd->GetPPDXControlForKey(CFString(L"*Copi\u00e9s")), nullptr);
}

// While *QnPrintSize says SameAsPageSize, a constraint on the print size is tested with the page
// size. So choosing page size A3 alone is enough to rule out DuplexNoTumble.
TEST(QuarnPPDModel, APrintSizeThatFollowsThePageSizeIsTestedAsThePageSize)
{
    ParsedModel ppd(FileContents(Fixture));
    PPDXPopupControl* pageSize = ppd->GetControls()->FindPopup("*PageSize", true);
    PPDXPopupControl* printSize = ppd->GetControls()->FindPopup("*QnPrintSize", true);
    ASSERT_NE(pageSize, nullptr);
    ASSERT_NE(printSize, nullptr);
    EXPECT_FALSE(ppd->IsKVConstrained("*QnDuplex", "DuplexNoTumble"));
    pageSize->SetKeywordSelect("A3", true);
    EXPECT_TRUE(ppd->IsKVConstrained("*QnDuplex", "DuplexNoTumble"));
    EXPECT_EQ(printSize->CopyCurrentControlValueString(), CFString(L"SameAsPageSize"));

    // With a custom page size chosen, the A3 still set in the popup no longer counts. The flag is
    // a global and is cleared again right after the check.
    gCustomPageSizeSelectedInPageSetup = true;
    EXPECT_FALSE(ppd->IsKVConstrained("*QnDuplex", "DuplexNoTumble"));
    gCustomPageSizeSelectedInPageSetup = false;

    // Once the print size has a value of its own, the page size is out of play: it is still A3,
    // yet A4 here lifts the constraint and A3 brings it back.
    printSize->SetKeywordSelect("A4", true);
    EXPECT_FALSE(ppd->IsKVConstrained("*QnDuplex", "DuplexNoTumble"));
    printSize->SetKeywordSelect("A3", true);
    EXPECT_TRUE(ppd->IsKVConstrained("*QnDuplex", "DuplexNoTumble"));
}

TEST(QuarnPPDModel, ExcludeHiddenExcludesOrphansToo)
{
    ParsedModel ppd(FileContents(Fixture));
    // Starts with everything admitted, so that both controls can first be shown to exist; only
    // then does their absence below mean something.
    KeepDisplayOptions keep(kDisplayAll);
    PPDXControls& controls = *ppd->GetControls();
    EXPECT_NE(controls.Find("*QnLooseOption", nullptr, true), nullptr);
    EXPECT_NE(controls.Find("*UseSpecialKey", nullptr, true), nullptr);
    // Changes the static display options, not the model. The controls stay in the container, and
    // Find() merely stops returning them.
    QuarnPPD::ExcludeHidden();
    EXPECT_EQ(controls.Find("*QnLooseOption", nullptr, true), nullptr);
    EXPECT_EQ(controls.Find("*UseSpecialKey", nullptr, true), nullptr);
    EXPECT_NE(controls.Find("*PageSize", nullptr, true), nullptr);
}

// First makes a popup that is not in the file, as a caller would with choices it learns at run
// time, then replaces its items.
TEST(QuarnPPDModel, PopupsMadeAndReconciledByTheCaller)
{
    ParsedModel ppd(FileContents(Fixture));
    PopupItems items;
    items.push_back(std::make_unique<_PopupItem>("Low", CFString(L"Low"), PostScriptCode()));
    items.push_back(std::make_unique<_PopupItem>("High", CFString(L"High"), PostScriptCode()));
    // The last argument picks the starting choice, High, although Low is the first item. The list
    // is moved in, so items must not be used afterwards.
    PPDXPopupControl* made = ppd->PPDCreatePopupMenu("FPFinishing", "*QnServerQuality", "Quality",
                                                     std::move(items), CString("High"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->CopyCurrentControlValueString(), CFString(L"High"));
    EXPECT_STREQ(made->UserName(), "Quality");
    EXPECT_EQ(made->GetParent(), ppd->GetGroups()->Find("FPFinishing", true));
    // Without a group to put it in, no popup is made.
    EXPECT_EQ(ppd->PPDCreatePopupMenu(nullptr, "*QnY", "Y", PopupItems(), CString()), nullptr);

    PopupItems replacement;
    replacement.push_back(
        std::make_unique<_PopupItem>("High", CFString(L"High"), PostScriptCode()));
    replacement.push_back(
        std::make_unique<_PopupItem>("Best", CFString(L"Best"), PostScriptCode()));
    // The choice already made wins over the new default: High is in the new list too, so it stays
    // selected although Best is passed. The control is updated in place, and the pointer from the
    // creation remains usable.
    EXPECT_TRUE(ppd->PPDReconcilePopupMenu("*QnServerQuality", "Server Quality",
                                           std::move(replacement), CString("Best")));
    EXPECT_EQ(made->CopyCurrentControlValueString(), CFString(L"High"));
    EXPECT_FALSE(ppd->PPDReconcilePopupMenu("*Copies", "x", PopupItems(), CString()));
}

// Equality goes by the file, not by its bytes: a.ppd and b.ppd have the same content and still
// give unequal models.
TEST(QuarnPPDModel, ModelsOfTheSameFileAreEqual)
{
    TempFolder folder;
    const auto path = folder.Write("a.ppd", FileContents(Fixture));
    const auto other = folder.Write("b.ppd", FileContents(Fixture));
    auto* first = new QuarnPPD(path, 3, nullptr);
    auto* second = new QuarnPPD(path, 3, nullptr);
    auto* third = new QuarnPPD(other, 3, nullptr);
    EXPECT_TRUE(*first == *second);
    EXPECT_FALSE(*first == *third);
    // Room for "a.ppd" with its terminator, 6 bytes; the size is passed along so that the call
    // knows the limit.
    char name[8];
    EXPECT_STREQ(first->GetPPDFileName(name, sizeof name), "a.ppd");
    first->Release();
    second->Release();
    third->Release();
}

TEST(QuarnPPDModel, TheFixtureParsesToItsGoldenDump)
{
    ParsedModel ppd(FileContents(Fixture));
    const std::string golden = FileContents(FixturesDir() + "/pde/quarn-features.golden");
    const std::string dump = DumpModel(*ppd);
    // Written before the check, so the dump is there when the test fails. Binary mode keeps the
    // line ends as dumped, and the file can be compared with the golden one byte by byte. It lands
    // in the current working directory.
    if (dump != golden)
        std::ofstream("quarn-features.actual", std::ios::binary) << dump;
    EXPECT_EQ(dump, golden) << "the model now dumped is in quarn-features.actual (test folder)";
}
