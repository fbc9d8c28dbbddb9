// Standard PPD syntax that the maker's own files do not use, read by the description-file reader
// with the maker's block heads: each fixture of tests/fixtures/standard-syntax must give the
// options, display texts and constraint lines the PPD means.

#include "ModelFixtures.h"
#include "ModelReading.h"
#include "QnControlInfo.h"
#include "QnModelResult.h"
#include "QnParser.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// What the reader made of a fixture, one line an option control and a constraint line
// (ModelReading.h), sorted.
std::wstring ReadingOf(const std::string& fixture)
{
    // A new model and parser are made for each fixture, so options or constraints read from one
    // file cannot turn up in the reading of the next.
    QnControlInfo model(false, true, ScopeJobManagement, PdlPostScript, LanguageDefault);
    QnParser parser(&model);
    const std::string path = FixturesDir() + "/standard-syntax/" + fixture;
    // EXPECT is needed here, because a failing ASSERT returns without a value and this function
    // has to return a string. After a failed parse the reading is therefore still built and
    // compared, and the test reports both failures.
    EXPECT_EQ(parser.ParseFile(WidePath(path)), kModelResultOk);

    // The two halves of the reading come from different objects: option lines from the model that
    // the parser filled, constraint lines from the parser itself. Both have to be read before the
    // function ends and destroys them.
    std::vector<std::wstring> lines = ModelOptionLines(model);
    const std::vector<std::wstring> constraints = ModelConstraintLines(parser);
    lines.insert(lines.end(), constraints.begin(), constraints.end());
    // Sorting makes the result independent of the order in which controls and constraints were
    // read. "*" sorts before "c", so option lines come before constraint lines, and the expected
    // texts below must follow that order. Duplicates are kept, so a constraint read twice would
    // show as two lines.
    std::sort(lines.begin(), lines.end());
    std::wstring reading;
    // Each line ends with a line feed, the last one too. A fixture that yields neither options nor
    // constraints gives the empty string, as jcl-block.ppd must.
    for (const std::wstring& line : lines)
        reading += line + L"\n";
    return reading;
}

// The whole reading is compared, so a case fails on an extra control or constraint just as it does
// on a missing one.
TEST(ReaderStandardSyntax, FixturesGiveWhatThePPDMeans)
{
    struct Case
    {
        const char* fixture;
        // Adjacent literals form one string, so only a "\n" ends a line of the reading, not a
        // break in the source.
        const wchar_t* reading;
    };
    // Only whole lines are sorted; the options within a line are not, as "True, Printer, False" of
    // *Staple shows. A constraint keeps its direction: blank-runs.ppd expects *Duplex /
    // *InstalledMemory and the reverse as two lines. A constraint may also name a keyword that has
    // no option line, as *InputSlot does in comment-lines.ppd.
    const Case cases[] = {
        {"adobe-4.2.ppd",
         L"*Duplex \"Two-Sided\" default None: None \"Off\", DuplexTumble \"Short Edge\"\n"
         L"constraint *Duplex DuplexTumble / *MediaType Labels\n"},
        {"blank-runs.ppd",
         L"*Duplex \"Two-Sided\" default None: None \"Off\", DuplexTumble \"Short Edge\"\n"
         L"*InstalledMemory \"Memory\" default 64MB: 64MB \"64 MB\", 128MB \"128 MB\"\n"
         L"constraint *Duplex DuplexTumble / *InstalledMemory 64MB\n"
         L"constraint *InstalledMemory 64MB / *Duplex DuplexTumble\n"},
        {"boolean-third-choice.ppd",
         L"*Punch \"Punch\" default None: None \"Off\", 2Hole \"2 Holes\"\n"
         L"*Staple \"Staple\" default False: True \"On\", Printer \"Printer Default\", "
         L"False \"Off\"\n"
         L"constraint *Staple True / *Punch 2Hole\n"},
        {"comment-lines.ppd", L"constraint *InputSlot Upper / *Duplex DuplexNoTumble\n"},
        {"boolean-side-texts.ppd",
         L"*Finisher \"Finition\" default False: True \"Install\u00E9\", "
         L"False \"Non install\u00E9\"\n"},
        {"boolean-side-texts-utf8.ppd",
         L"*Finisher \"Finition\" default False: True \"Install\u00E9\", "
         L"False \"Non install\u00E9\"\n"},
        {"default-font.ppd",
         L"*MediaType \"Media Type\" default Plain: Plain \"Plain Paper\", Labels \"Labels\"\n"
         L"constraint *MediaType Labels / *Duplex DuplexTumble\n"},
        {"empty-translations.ppd",
         L"*Punch \"Punch\" default False: True \"True\", False \"Off\"\n"
         L"*Staple \"Staple\" default None: None \"None\", Corner \"Top Left\"\n"},
        {"opengroup-without-translation.ppd",
         L"*Option1 \"Finisher\" default False: True \"Installed\", False \"Not Installed\"\n"},
        {"hex-translations.ppd",
         L"*ColorModel \"Farbmodus\" default CMYK: CMYK \"Proze\u00DF-Farbe\", "
         L"Gray \"a<b <4> \u00B0\"\n"
         L"*Gloss \"Pantone\u00AE\" default False: True \"-180\u00B0\", False \"Aus\"\n"},
        {"hex-translations-utf8.ppd",
         L"*MediaType \"Type de m\u00E9dia\" default Thick: Thick \"\u00E9pais\"\n"},
        {"jcl-block.ppd", L""},
        {"nonui-constraints.ppd",
         L"constraint *Resolution 1200dpi / *MediaType Transparency\n"
         L"constraint *Resolution 600dpi / *MediaType Labels\n"},
        {"openui-without-translation.ppd",
         L"*Collate \"Collate\" default True: True \"True\", False \"Off\"\n"
         L"*Duplex \"Duplex\" default None: None \"None\", DuplexNoTumble \"Long Edge\"\n"},
        {"openui-without-body.ppd",
         L"*Collate \"Collate\" default True: True \"On\", False \"Off\"\n"
         L"*Resolution \"Print Quality\" default 600dpi: 600dpi \"600 dpi\", "
         L"1200dpi \"1200 dpi\"\n"},
        {"openui-without-body-comment-between.ppd",
         L"*Collate \"Collate\" default True: True \"On\", False \"Off\"\n"
         L"*Resolution \"Print Quality\" default 600dpi: 600dpi \"600 dpi\", "
         L"1200dpi \"1200 dpi\"\n"},
        {"openui-without-body-heads-between.ppd",
         L"*Collate \"Collate\" default True: True \"On\", False \"Off\"\n"
         L"*Resolution \"Print Quality\" default 600dpi: 600dpi \"600 dpi\", "
         L"1200dpi \"1200 dpi\"\n"},
        {"openui-without-body-blank-between.ppd",
         L"*Collate \"Collate\" default True: True \"On\", False \"Off\"\n"
         L"*Resolution \"Print Quality\" default 600dpi: 600dpi \"600 dpi\", "
         L"1200dpi \"1200 dpi\"\n"},
        {"statement-order.ppd",
         L"*OutputBin \"Output Bin\" default Upper: Upper \"Upper Tray\", Lower \"Lower Tray\"\n"
         L"constraint *OutputBin Lower / *Duplex DuplexTumble\n"},
        {"unclosed-block.ppd",
         L"*Stamp \"Stamp\" default False: True \"On\", False \"Off\"\n"
         L"*UserCode \"User Code\" default None: None \"None\"\n"
         L"*UserId \"User Id\" default None: None \"None\", User1 \"User 1\"\n"
         L"constraint *UserId User1 / *UserCode None\n"},
        {"unclosed-boolean-at-end.ppd",
         L"*Collate \"Collate\" default True: True \"On\", False \"Off\"\n"},
        {"unclosed-popup-at-end.ppd",
         L"*Duplex \"Two-Sided\" default None: None \"Off\", DuplexTumble \"Short Edge\"\n"
         L"*MediaType \"Media Type\" default Plain: Plain \"Plain Paper\", Labels \"Labels\"\n"
         L"constraint *Duplex DuplexTumble / *MediaType Labels\n"},
    };
    for (const Case& c : cases) {
        // The fixture name is added to every failure message of this pass, including a failed
        // parse inside ReadingOf.
        SCOPED_TRACE(c.fixture);
        // The left side is a std::wstring, so this compares characters and not pointers. EXPECT
        // lets the remaining fixtures run after a mismatch.
        EXPECT_EQ(ReadingOf(c.fixture), c.reading);
    }
}

} // namespace
