// Standard PPD syntax that the maker's own files do not use, read by the engine with the
// maker's block heads: each fixture of tests/fixtures/standard-syntax must give the options,
// display texts, constraints and diagnostics the PPD means.

#include "EngineReading.h"
#include "QuarnPPD.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// What the engine made of a fixture, one line a popup, Boolean, constraint entry and error
// (EngineReading.h), sorted.
std::string ReadingOf(const std::string& fixture)
{
    const std::string path = FixturesDir() + "/standard-syntax/" + fixture;
    // The PPD is held by reference count: Retain takes this function's hold and Release gives it
    // up, so there is no delete. The pointer must not be used after Release.
    auto* ppd = new QuarnPPD(std::filesystem::path(path), kParseOrphans | kParseHidden, nullptr);
    ppd->Retain();
    // All three lists are taken as strings while the reference is held, so merging and sorting
    // them later no longer needs the PPD.
    std::vector<std::string> lines = EngineOptionLines(*ppd);
    const std::vector<std::string> constraints = EngineConstraintLines(*ppd);
    const std::vector<std::string> errors = EngineErrorLines(*ppd);
    ppd->Release();
    lines.insert(lines.end(), constraints.begin(), constraints.end());
    lines.insert(lines.end(), errors.begin(), errors.end());
    // Sorting makes the result independent of the order in which the engine found things. By byte
    // value '*' comes before 'c' and 'c' before 'e', so option lines come first, then constraints,
    // then errors. The expected texts below must be written in that order.
    std::sort(lines.begin(), lines.end());
    // Each line gets its own newline, the last one too, so an expected text has to end with "\n".
    std::string reading;
    for (const std::string& line : lines)
        reading += line + "\n";
    return reading;
}

TEST(StandardSyntax, FixturesGiveWhatThePPDMeans)
{
    // A case is compared as a whole reading: an extra option, constraint or error fails it just as
    // a missing one does.
    struct Case
    {
        const char* fixture;
        // An option line gives the keyword, the quoted title, the default and then each choice
        // with its display text. A Boolean looks the same, with True and False as its choices.
        const char* reading;
    };
    // Errors do not always cost the option. In boolean-third-choice.ppd *Staple keeps its True and
    // False choices and its constraint beside a BooleanParsing error, and in the unclosed fixtures
    // each unclosed option is listed along with its error. Constraints are likewise reported on
    // their own: comment-lines.ppd expects one between *InputSlot and *Duplex although neither has
    // an option line.
    const Case cases[] = {
        // Kept: the engine reads PPDs of version 4.3 only.
        {"adobe-4.2.ppd", "error NotPPDFile (none) fatal\n"},
        {"blank-runs.ppd",
         "*Duplex \"Two-Sided\" default None: None \"Off\", DuplexTumble \"Short Edge\"\n"
         "*InstalledMemory \"Memory\" default 64MB: 64MB \"64 MB\", 128MB \"128 MB\"\n"
         "constraint *Duplex DuplexTumble / *InstalledMemory 64MB\n"
         "constraint *InstalledMemory 64MB / *Duplex DuplexTumble\n"},
        {"boolean-third-choice.ppd",
         "*Punch \"Punch\" default None: None \"Off\", 2Hole \"2 Holes\"\n"
         "*Staple \"Staple\" default False: True \"On\", False \"Off\"\n"
         "constraint *Staple True / *Punch 2Hole\n"
         "error BooleanParsing *Staple\n"},
        {"boolean-side-texts.ppd",
         "*Finisher \"Finition\" default False: True \"Install\u00E9\", "
         "False \"Non install\u00E9\"\n"},
        {"boolean-side-texts-utf8.ppd",
         "*Finisher \"Finition\" default False: True \"Install\u00E9\", "
         "False \"Non install\u00E9\"\n"},
        {"comment-lines.ppd", "constraint *InputSlot Upper / *Duplex DuplexNoTumble\n"},
        {"default-font.ppd",
         "*MediaType \"Media Type\" default Plain: Plain \"Plain Paper\", Labels \"Labels\"\n"
         "constraint *MediaType Labels / *Duplex DuplexTumble\n"},
        {"empty-translations.ppd",
         "*Punch \"Punch\" default False: True \"True\", False \"Off\"\n"
         "*Staple \"Staple\" default None: None \"None\", Corner \"Top Left\"\n"},
        {"hex-translations.ppd",
         "*ColorModel \"Farbmodus\" default CMYK: CMYK \"Proze\u00DF-Farbe\", "
         "Gray \"a<b <4> \u00B0\"\n"
         "*Gloss \"Pantone\u00AE\" default False: True \"-180\u00B0\", False \"Aus\"\n"},
        {"hex-translations-utf8.ppd",
         "*MediaType \"Type de m\u00E9dia\" default Thick: Thick \"\u00E9pais\"\n"},
        // Kept: no option of a JCLOpenUI block; the flagged one is reported.
        {"jcl-block.ppd", "error GroupParsing *JCLFlagged\n"},
        // Kept: NonUIConstraints lines are not read.
        {"nonui-constraints.ppd", "constraint *Resolution 600dpi / *MediaType Labels\n"},
        {"opengroup-without-translation.ppd",
         "*Option1 \"Finisher\" default False: True \"Installed\", False \"Not Installed\"\n"},
        {"openui-without-translation.ppd",
         "*Collate \"Collate\" default True: True \"True\", False \"Off\"\n"
         "*Duplex \"Duplex\" default None: None \"None\", DuplexNoTumble \"Long Edge\"\n"},
        {"openui-without-body.ppd",
         "*Collate \"Collate\" default True: True \"On\", False \"Off\"\n"
         "*Resolution \"Print Quality\" default 600dpi: 600dpi \"600 dpi\", "
         "1200dpi \"1200 dpi\"\n"},
        {"openui-without-body-comment-between.ppd",
         "*Collate \"Collate\" default True: True \"On\", False \"Off\"\n"
         "*Resolution \"Print Quality\" default 600dpi: 600dpi \"600 dpi\", "
         "1200dpi \"1200 dpi\"\n"},
        {"openui-without-body-heads-between.ppd",
         "*Collate \"Collate\" default True: True \"On\", False \"Off\"\n"
         "*Resolution \"Print Quality\" default 600dpi: 600dpi \"600 dpi\", "
         "1200dpi \"1200 dpi\"\n"},
        {"openui-without-body-blank-between.ppd",
         "*Collate \"Collate\" default True: True \"On\", False \"Off\"\n"
         "*Resolution \"Print Quality\" default 600dpi: 600dpi \"600 dpi\", "
         "1200dpi \"1200 dpi\"\n"},
        {"statement-order.ppd",
         "*OutputBin \"Output Bin\" default Upper: Upper \"Upper Tray\", Lower \"Lower Tray\"\n"
         "constraint *OutputBin Lower / *Duplex DuplexTumble\n"},
        {"unclosed-block.ppd",
         "*Stamp \"Stamp\" default False: True \"On\", False \"Off\"\n"
         "*UserCode \"User Code\" default None: None \"None\"\n"
         "*UserId \"User Id\" default None: None \"None\", User1 \"User 1\"\n"
         "constraint *UserId User1 / *UserCode None\n"
         "error BooleanParsing *Stamp\n"
         "error PopupParsing *UserCode\n"
         "error PopupParsing *UserId\n"},
        {"unclosed-boolean-at-end.ppd",
         "*Collate \"Collate\" default True: True \"On\", False \"Off\"\n"
         "error BooleanParsing *Collate\n"},
        {"unclosed-popup-at-end.ppd",
         "*Duplex \"Two-Sided\" default None: None \"Off\", DuplexTumble \"Short Edge\"\n"
         "*MediaType \"Media Type\" default Plain: Plain \"Plain Paper\", Labels \"Labels\"\n"
         "constraint *Duplex DuplexTumble / *MediaType Labels\n"
         "error PopupParsing *MediaType\n"},
    };
    // Some fixtures come in groups that share one expected text. The four openui-without-body
    // files must all give complete *Collate and *Resolution options, whatever stands between the
    // statements, and the boolean-side-texts pair must give the same accented texts from both of
    // its files. A change to one member's expectation should therefore be weighed against the
    // others.
    for (const Case& c : cases) {
        // Names the fixture in a failure message, since the two compared texts do not contain it.
        SCOPED_TRACE(c.fixture);
        // EXPECT instead of ASSERT lets the loop go on, so one run shows every fixture whose
        // reading has changed.
        EXPECT_EQ(ReadingOf(c.fixture), c.reading);
    }
}

} // namespace
