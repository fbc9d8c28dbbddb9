// The two description-file readers, the print dialog's PPD engine and the job-properties
// module's option model, on one table of PPD shapes: each shape must give both readers the same
// options, defaults and constraint lines. The shapes are those of an option declared twice (an
// opener without body, what may stand before its whole block) and the blocks beside them that
// the readers' look-ahead for a second opener must leave as they are.

#include "EngineReading.h"
#include "ModelReading.h"
#include "ParsedModel.h"

#include "QnControlInfo.h"
#include "QnModelResult.h"
#include "QnParser.h"

#include <wx/string.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Takes its list by value, so sorting leaves the caller's order alone. The order in which a reader
// happens to list its options is dropped here, so expected texts must be in byte order: "*Duplex"
// before "*Resolution", and "constraint" after both because '*' sorts before 'c'. An empty list
// gives an empty text.
std::string Sorted(std::vector<std::string> lines)
{
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The engine's options and constraint entries, and separately its errors.
struct EngineReading
{
    // Option lines and constraint lines merged into one sorted text, the same form ReadWithModel
    // returns, so that one expected text serves both.
    std::string options;
    std::string errors;
};

// Errors are kept out of the options text because the model's reading has no counterpart for them;
// a case can then demand that there are none.
EngineReading ReadWithEngine(const std::string& ppd)
{
    ParsedModel model(ppd);
    std::vector<std::string> lines = EngineOptionLines(*model);
    const std::vector<std::string> constraints = EngineConstraintLines(*model);
    lines.insert(lines.end(), constraints.begin(), constraints.end());
    return {Sorted(lines), Sorted(EngineErrorLines(*model))};
}

// The model's option controls and constraint lines, UTF-8.
std::string ReadWithModel(const std::string& ppd)
{
    // The parser fills the model through this pointer. Afterwards the options are read from the
    // model, but the constraints from the parser, so both must still be alive when the lines are
    // gathered.
    QnControlInfo model(false, true, ScopeJobManagement, PdlPostScript, LanguageDefault);
    QnParser parser(&model);
    // EXPECT and not ASSERT, since a fatal gtest assertion cannot stand in a function that returns
    // a value. A failed parse is recorded and whatever was read is still returned.
    EXPECT_EQ(parser.ParseBytes(ppd), kModelResultOk);
    std::vector<std::wstring> wide = ModelOptionLines(model);
    const std::vector<std::wstring> constraints = ModelConstraintLines(parser);
    wide.insert(wide.end(), constraints.begin(), constraints.end());
    std::vector<std::string> lines;
    // The model's lines are wide; as UTF-8 they can be compared with the same literals as the
    // engine's.
    for (const std::wstring& line : wide)
        lines.emplace_back(wxString(line).utf8_str());
    return Sorted(lines);
}

// The maker's heads that make a control of the option block after them.
std::string Heads(const std::string& keyword)
{
    // The keyword comes with its '*': "*Duplex" gives "*%QuarnFlags *Duplex: Command" and
    // "*%QuarnGroup *Duplex: FPOptions/Options".
    return "*%QuarnFlags " + keyword + ": Command\n*%QuarnGroup " + keyword +
           ": FPOptions/Options\n";
}

// Only this opener carries the text "Print Quality"; the bodiless one has none. The name in a
// reading therefore tells which of the two openers the reader took: "Print Quality" for this one,
// "Resolution" for the other.
const std::string Opener = "*OpenUI *Resolution/Print Quality: PickOne\n";
const std::string Bodiless = "*OpenUI *Resolution: PickOne\n";
// Kept apart from its opener so that a case can put lines between the two.
const std::string Body = "*OrderDependency: 10 AnySetup *Resolution\n"
                         "*DefaultResolution: 600dpi\n"
                         "*Resolution 600dpi/600 dpi: \"\"\n"
                         "*Resolution 1200dpi/1200 dpi: \"\"\n"
                         "*CloseUI: *Resolution\n";
// Strings at namespace scope are initialised in the order they stand in the file, so this must
// come after Opener and Body.
const std::string Block = Opener + Body;
// The statements of Body, each set in by two spaces or, once, a tab.
const std::string IndentedBody = "  *OrderDependency: 10 AnySetup *Resolution\n"
                                 "  *DefaultResolution: 600dpi\n"
                                 "\t*Resolution 600dpi/600 dpi: \"\"\n"
                                 "  *Resolution 1200dpi/1200 dpi: \"\"\n"
                                 "  *CloseUI: *Resolution\n";
// Its own default is None, while the stray default lines in the cases say DuplexTumble, so a
// reader that let the stray line win would show it.
const std::string Duplex = Heads("*Duplex") + "*OpenUI *Duplex/Two-Sided: PickOne\n"
                                               "*DefaultDuplex: None\n"
                                               "*Duplex None/Off: \"\"\n"
                                               "*Duplex DuplexTumble/Short Edge: \"\"\n"
                                               "*CloseUI: *Duplex\n";

const std::string Resolution =
    "*Resolution \"Print Quality\" default 600dpi: 600dpi \"600 dpi\", 1200dpi \"1200 dpi\"\n";
// Duplex stands first because Sorted puts it there, not because of its place in the file; in the
// cases its block comes after that of Resolution.
const std::string TwoOptions =
    "*Duplex \"Two-Sided\" default None: None \"Off\", DuplexTumble \"Short Edge\"\n" + Resolution;

TEST(ReadersAgreement, AnOptionDeclaredTwiceReadsAlikeInBothReaders)
{
    struct Case
    {
        const char* shape;
        std::string ppd; // after the header lines
        // What both readers must give, in the order and with the line ends that Sorted produces.
        std::string reading;
    };
    const std::string heads = Heads("*Resolution");
    // The first case is the plain block. Those after it add or indent lines, and except for the
    // indented opener they must still yield the block's own name, default and choices, with a
    // constraint or the second option added where the shape has one.
    const Case cases[] = {
        {"the whole block", heads + Block, Resolution},
        {"an opener without body, then the block", heads + Bodiless + Block, Resolution},
        {"two openers without body, then the block", heads + Bodiless + Bodiless + Block,
         Resolution},
        {"a blank line between", heads + Bodiless + "\n" + Block, Resolution},
        {"a line of blanks between", heads + Bodiless + " \t \n" + Block, Resolution},
        {"a comment between", heads + Bodiless + "*% The block follows.\n" + Block, Resolution},
        {"the option's heads between", heads + Bodiless + heads + Block, Resolution},
        {"a statement with a quoted value between",
         heads + Bodiless + "*Product: \"(Foo)\"\n" + Block, Resolution},
        {"a statement whose value spans lines between",
         heads + Bodiless + "*Foo: \"first\nsecond\"\n*End\n" + Block, Resolution},
        {"a constraint line between",
         heads + Bodiless + "*UIConstraints: *Resolution 1200dpi *Duplex None\n" + Block + Duplex,
         TwoOptions + "constraint *Resolution 1200dpi / *Duplex None\n"},
        {"another option's default between",
         heads + Bodiless + "*DefaultDuplex: DuplexTumble\n" + Block + Duplex, TwoOptions},
        {"another option's default in the block",
         heads + Opener + "*DefaultDuplex: DuplexTumble\n" + Body + Duplex, TwoOptions},
        {"a comment, then the block's own lines", heads + Opener + "*% Resolutions\n" + Body,
         Resolution},
        {"an indented default after the opener",
         heads + Opener + "  *DefaultResolution: 600dpi\n" +
             "*Resolution 600dpi/600 dpi: \"\"\n*Resolution 1200dpi/1200 dpi: \"\"\n"
             "*CloseUI: *Resolution\n",
         Resolution},
        {"an indented block", heads + Opener + IndentedBody, Resolution},
        {"an opener without body, then an indented block", heads + Bodiless + Opener + IndentedBody,
         Resolution},
        // An indented line is the block's, even an opener: the first opener names the option.
        {"an indented opener after an opener without body",
         heads + Bodiless + "  " + Block,
         "*Resolution \"Resolution\" default 600dpi: 600dpi \"600 dpi\", 1200dpi \"1200 dpi\"\n"},
        {"a Boolean declared twice with a statement between",
         Heads("*Collate") + "*OpenUI *Collate: Boolean\n*Product: \"(Foo)\"\n" +
             "*OpenUI *Collate/Collate: Boolean\n*DefaultCollate: True\n"
             "*Collate True/On: \"\"\n*Collate False/Off: \"\"\n*CloseUI: *Collate\n",
         "*Collate \"Collate\" default True: True \"On\", False \"Off\"\n"},
    };
    // The checks below do not stop the loop, so one run shows every shape that fails and in which
    // reader; the trace names the shape.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        const std::string ppd = TestHeader + c.ppd;
        const EngineReading engine = ReadWithEngine(ppd);
        EXPECT_EQ(engine.options, c.reading) << "engine";
        EXPECT_EQ(engine.errors, "") << "engine";
        // Each reader is held against the written expectation and not against the other, so a
        // mistake that both share fails too.
        EXPECT_EQ(ReadWithModel(ppd), c.reading) << "model";
    }
}

} // namespace
