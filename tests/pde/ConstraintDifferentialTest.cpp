// The constraint engine against libcups' ppdConflicts on real PPD files of Debian's packages:
// the files of the fixed sample of ppd-sample.txt that have at most 1000 constraint lines. The
// engine reads each file through the model's parser, with a *%QuarnFlags line put before each
// *OpenUI block so that the options become controls.
// For each sampled *UIConstraints or *NonUIConstraints line, both sides are chosen on top of the
// file's defaults (every choice of a side without option, up to a few); libcups marks them and
// counts conflicts, and the engine tests the same markings, read back from libcups.
//
// Where the answers differ, one constraint line must be active for one reader and not the
// other for one of the engine's rules below, each a deliberate difference from libcups:
//   NonUIConstraints  *NonUIConstraints lines are not read (only *UIConstraints and
//                     *%QuarnUIConstraints).
//   ParseStopped      a fatal error ends the reading of the file, and a file that is not
//                     *PPD-Adobe "4.3" is not read.
//   PageRegion        libcups compares an option of *PageSize or *PageRegion with the selected
//                     page size of either; the engine compares the option's own choice.
//   Case              keywords and options are compared exactly; libcups ignores case.
//   CustomOption      libcups reads "*CustomX True" as choice Custom of *X.
//   OffChoice         a side without option stands for every option but "None" and "False";
//                     libcups also leaves out "Off", and any case of the three.
//   NotAControl       a side without option stands for the options of a popup or Boolean the
//                     parser made; options it does not make (a *JCLOpenUI option) stand
//                     for nothing.
//   Unmarked          a side without option is met only by a chosen option; libcups counts an
//                     option without choice as met.
// Files with *cupsUIConstraints are left out: libcups then reads those lines only.

#include "MakerFlags.h"

#include "ConstraintsEngine.h"
#include "FileContents.h"
#include "PPDXErrors.h"
#include "PPDXResultCodes.h"
#include "QuarnPPD.h"
#include "TempFolder.h"
#include "UIConstraints.h"

#include <cups/ppd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <strings.h>
#include <vector>

namespace {

constexpr std::size_t LinesPerFile = 24; // constraint lines sampled in each file
constexpr int ChoicesPerOpenSide = 2;    // choices tried for a side without option
// libcups grows its constraint table one line at a time; under the sanitizer's allocator every
// growth copies the table, so files with more lines would take minutes to open.
constexpr std::size_t MaxConstraintLines = 1000;

enum class Reason
{
    NonUIConstraints,
    ParseStopped,
    PageRegion,
    Case,
    CustomOption,
    OffChoice,
    NotAControl,
    Unmarked,
    Unexplained
};

const char* const ReasonNames[] = {"NonUIConstraints", "ParseStopped", "PageRegion",  "Case",
                                   "CustomOption",     "OffChoice",    "NotAControl", "Unmarked",
                                   "Unexplained"};

struct ConstraintLine
{
    bool nonUI = false;
    std::size_t line = 0;                           // 0-based line of the file
    std::string option1, choice1, option2, choice2; // options with their '*'
};

struct PpdClose
{
    void operator()(ppd_file_t* ppd) const { ppdClose(ppd); }
};

struct ModelRelease
{
    void operator()(QuarnPPD* ppd) const { ppd->Release(); }
};

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<ConstraintLine> ConstraintLines(const std::vector<std::string>& lines)
{
    std::vector<ConstraintLine> found;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool ui = lines[i].rfind("*UIConstraints:", 0) == 0;
        const bool nonUI = lines[i].rfind("*NonUIConstraints:", 0) == 0;
        if (!ui && !nonUI)
            continue;
        std::istringstream fields(lines[i].substr(lines[i].find(':') + 1));
        std::vector<std::string> tokens{std::istream_iterator<std::string>(fields), {}};
        if (tokens.size() < 2)
            continue;
        ConstraintLine constraint{nonUI, i, tokens[0], "", "", ""};
        std::size_t next = 1;
        if (tokens[1][0] != '*')
            constraint.choice1 = tokens[next++];
        if (next >= tokens.size())
            continue;
        constraint.option2 = tokens[next++];
        if (next < tokens.size())
            constraint.choice2 = tokens[next];
        found.push_back(constraint);
    }
    return found;
}

std::string WithoutStar(const std::string& keyword)
{
    return keyword.empty() || keyword[0] != '*' ? keyword : keyword.substr(1);
}

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

bool IsOffIgnoringCase(const std::string& choice)
{
    return SameIgnoringCase(choice, "None") || SameIgnoringCase(choice, "Off") ||
           SameIgnoringCase(choice, "False");
}

// The choices libcups has marked, by option keyword (without '*').
using Marking = std::map<std::string, std::string>;

// One file read by both: its libcups form, its model, its constraint lines and where the
// model's parser stopped reading.
class ComparedFile
{
public:
    explicit ComparedFile(const std::string& path)
    {
        const std::string text = FileContents(path);
        m_lines = Lines(text);
        m_constraints = ConstraintLines(m_lines);
        m_hasCupsConstraints = text.find("\n*cupsUIConstraints") != std::string::npos;
        m_cups.reset(ppdOpenFile(path.c_str()));
        m_model.reset(new QuarnPPD(m_folder.Write("model.ppd", WithMakerFlags(text)),
                                   kParseOrphans | kParseHidden, nullptr));
        m_stopLine = StopLine();
    }

    bool HasCupsConstraints() const { return m_hasCupsConstraints; }
    const std::vector<ConstraintLine>& Constraints() const { return m_constraints; }
    ppd_file_t* Cups() const { return m_cups.get(); }

    // Marks the defaults and the two choices, and reads back what libcups then has marked;
    // false when a pick-many option holds several choices (the engine keeps one a keyword).
    bool Mark(const char* option1, const char* choice1, const char* option2, const char* choice2,
              Marking& marking) const
    {
        ppdMarkDefaults(m_cups.get());
        ppdMarkOption(m_cups.get(), option1, choice1);
        ppdMarkOption(m_cups.get(), option2, choice2);
        marking.clear();
        for (ppd_option_t* option = ppdFirstOption(m_cups.get()); option != nullptr;
             option = ppdNextOption(m_cups.get())) {
            const int marked = static_cast<int>(
                std::count_if(option->choices, option->choices + option->num_choices,
                              [](const ppd_choice_t& choice) { return choice.marked != 0; }));
            if (marked > 1)
                return false;
            if (ppd_choice_t* choice = ppdFindMarkedChoice(m_cups.get(), option->keyword))
                marking[option->keyword] = choice->choice;
        }
        return true;
    }

    bool CupsConflicts() const { return ppdConflicts(m_cups.get()) > 0; }

    bool EngineConflicts(const Marking& marking) const
    {
        UIConstraints& store = *m_model->GetUIConstraints();
        CStringSoup& strings = store.GetConstraintStrings();
        KVCache chosen;
        for (const auto& [option, choice] : marking)
            chosen.Insert(strings.Insert(("*" + option).c_str()), strings.Insert(choice.c_str()));
        const ConstraintsEngine engine(chosen, store.GetConstraintForest(), store.GetKeyForest(),
                                       nullptr);
        return !engine.Test(chosen).conflicts.empty();
    }

    // Why the line is active for the reader that found a conflict and not for the other;
    // nothing when it is not.
    std::optional<Reason> Difference(const ConstraintLine& line, const Marking& marking,
                                     bool cupsConflicts) const
    {
        const bool cups = CupsActive(line, marking);
        if (cups != cupsConflicts || cups == EngineActive(line, marking))
            return std::nullopt;
        return cups ? WhyNotForTheEngine(line, marking) : WhyNotForCups(line, marking);
    }

private:
    // The first line the parser did not read: after a fatal error, or from the start of a file
    // it refused.
    std::size_t StopLine() const
    {
        PPDXErrors& errors = *m_model->GetErrors();
        for (PPDXErrorObj* error = errors.First(); error != nullptr; error = errors.Next()) {
            if (error->Code() == PPDErr_NotPPDFile || error->Code() == PPDErr_FileError)
                return 0;
            if (!error->IsFatal())
                continue;
            const std::string opener =
                std::string("*OpenUI ") + (error->Keyword() ? error->Keyword() : "");
            for (std::size_t i = 0; i < m_lines.size(); ++i) {
                if (m_lines[i].rfind(opener, 0) == 0)
                    return i;
            }
        }
        return m_lines.size();
    }

    // libcups: options and choices found ignoring case; a side without option met unless its
    // choice is None, Off or False; PageSize and PageRegion compared with the selected size.
    bool CupsActive(const ConstraintLine& line, const Marking& marking) const
    {
        return CupsSideMet(line.option1, line.choice1, marking) &&
               CupsSideMet(line.option2, line.choice2, marking);
    }

    bool CupsSideMet(std::string option, std::string choice, const Marking& marking) const
    {
        option = WithoutStar(option);
        if (option.size() > 6 && SameIgnoringCase(option.substr(0, 6), "Custom") &&
            SameIgnoringCase(choice, "True")) {
            option = option.substr(6);
            choice = "Custom";
        }
        ppd_option_t* found = ppdFindOption(m_cups.get(), option.c_str());
        if (found == nullptr || (!choice.empty() && !ppdFindChoice(found, choice.c_str())))
            return false;
        if (choice.empty()) {
            const ppd_choice_t* marked = ppdFindMarkedChoice(m_cups.get(), found->keyword);
            return marked == nullptr || !IsOffIgnoringCase(marked->choice);
        }
        if (SameIgnoringCase(found->keyword, "PageSize") ||
            SameIgnoringCase(found->keyword, "PageRegion")) {
            const ppd_size_t* size = ppdPageSize(m_cups.get(), nullptr);
            return size != nullptr && SameIgnoringCase(size->name, choice);
        }
        const auto marked = marking.find(found->keyword);
        return marked != marking.end() && SameIgnoringCase(marked->second, choice);
    }

    // The engine: *UIConstraints lines it read; exact names; a side without option met by a
    // chosen option of a control other than "None" and "False".
    bool EngineActive(const ConstraintLine& line, const Marking& marking) const
    {
        return !line.nonUI && line.line < m_stopLine &&
               EngineSideMet(line.option1, line.choice1, marking) &&
               EngineSideMet(line.option2, line.choice2, marking);
    }

    bool EngineSideMet(const std::string& option, const std::string& choice,
                       const Marking& marking) const
    {
        const auto marked = marking.find(WithoutStar(option));
        if (marked == marking.end() || option.empty() || option[0] != '*')
            return false;
        if (!choice.empty())
            return marked->second == choice;
        return marked->second != "None" && marked->second != "False" &&
               IsControlOption(option, marked->second);
    }

    bool IsControlOption(const std::string& option, const std::string& choice) const
    {
        UIConstraints& store = *m_model->GetUIConstraints();
        CStringSoup& strings = store.GetConstraintStrings();
        const std::vector<int64_t>* options =
            store.GetKeyForest().GetItems(strings.Find(option.c_str()));
        const int64_t id = strings.Find(choice.c_str());
        return options != nullptr &&
               std::find(options->begin(), options->end(), id) != options->end();
    }

    Reason WhyNotForTheEngine(const ConstraintLine& line, const Marking& marking) const
    {
        if (line.nonUI)
            return Reason::NonUIConstraints;
        if (line.line >= m_stopLine)
            return Reason::ParseStopped;
        for (const auto& [option, choice] :
             {std::pair(line.option1, line.choice1), std::pair(line.option2, line.choice2)}) {
            if (EngineSideMet(option, choice, marking))
                continue;
            if (IsCustomForm(option, choice))
                return Reason::CustomOption;
            if (!choice.empty() && IsPageSizeOption(option))
                return Reason::PageRegion;
            const std::string bare = WithoutStar(option);
            const auto marked = FindIgnoringCase(marking, bare);
            if (marked == marking.end()) {
                if (choice.empty())
                    return Reason::Unmarked;
                continue;
            }
            if (marked->first != bare || (!choice.empty() && marked->second != choice))
                return Reason::Case;
            if (choice.empty() && !IsControlOption(option, marked->second))
                return Reason::NotAControl;
        }
        return Reason::Unexplained;
    }

    Reason WhyNotForCups(const ConstraintLine& line, const Marking& marking) const
    {
        for (const auto& [option, choice] :
             {std::pair(line.option1, line.choice1), std::pair(line.option2, line.choice2)}) {
            if (CupsSideMet(option, choice, marking))
                continue;
            const auto marked = marking.find(WithoutStar(option));
            if (choice.empty() && marked != marking.end() && IsOffIgnoringCase(marked->second))
                return Reason::OffChoice;
            if (!choice.empty() && IsPageSizeOption(option))
                return Reason::PageRegion;
        }
        return Reason::Unexplained;
    }

    static bool IsCustomForm(const std::string& option, const std::string& choice)
    {
        return SameIgnoringCase(WithoutStar(option).substr(0, 6), "Custom") &&
               SameIgnoringCase(choice, "True");
    }

    static bool IsPageSizeOption(const std::string& option)
    {
        return SameIgnoringCase(WithoutStar(option), "PageSize") ||
               SameIgnoringCase(WithoutStar(option), "PageRegion");
    }

    static Marking::const_iterator FindIgnoringCase(const Marking& marking, const std::string& key)
    {
        return std::find_if(marking.begin(), marking.end(),
                            [&](const auto& entry) { return SameIgnoringCase(entry.first, key); });
    }

    TempFolder m_folder;
    std::vector<std::string> m_lines;
    std::vector<ConstraintLine> m_constraints;
    bool m_hasCupsConstraints = false;
    std::unique_ptr<ppd_file_t, PpdClose> m_cups;
    std::unique_ptr<QuarnPPD, ModelRelease> m_model;
    std::size_t m_stopLine = 0;
};

// The choices to try for one side: the line's own and, for the second side, one that the line
// does not name (a near miss); or the first few of the option for a side without choice.
std::vector<std::string> ChoicesFor(ppd_file_t* ppd, const std::string& option,
                                    const std::string& choice, bool withNearMiss)
{
    ppd_option_t* found = ppdFindOption(ppd, WithoutStar(option).c_str());
    if (found == nullptr)
        return {};
    if (!choice.empty()) {
        const ppd_choice_t* named = ppdFindChoice(found, choice.c_str());
        if (named == nullptr)
            return {};
        std::vector<std::string> choices{named->choice};
        for (int i = 0; withNearMiss && i < found->num_choices; ++i) {
            if (&found->choices[i] != named) {
                choices.emplace_back(found->choices[i].choice);
                break;
            }
        }
        return choices;
    }
    std::vector<std::string> choices;
    for (int i = 0; i < found->num_choices && i < ChoicesPerOpenSide; ++i)
        choices.emplace_back(found->choices[i].choice);
    return choices;
}

struct Tally
{
    int files = 0;
    int filesWithCupsConstraints = 0;
    int filesWithoutConstraints = 0;
    int largeFiles = 0;
    int markings = 0;
    int agreedConflicts = 0;
    int agreedFree = 0;
    std::map<Reason, int> differences;
    std::vector<std::string> unexplained;
};

void CompareFile(const std::string& path, Tally& tally)
{
    if (ConstraintLines(Lines(FileContents(path))).size() > MaxConstraintLines) {
        ++tally.largeFiles;
        return;
    }
    ComparedFile file(path);
    if (file.Cups() == nullptr || file.Constraints().empty()) {
        ++tally.filesWithoutConstraints;
        return;
    }
    if (file.HasCupsConstraints()) {
        ++tally.filesWithCupsConstraints;
        return;
    }
    ++tally.files;
    const std::vector<ConstraintLine>& lines = file.Constraints();
    const std::size_t step = std::max<std::size_t>(1, lines.size() / LinesPerFile);
    for (std::size_t i = 0; i < lines.size(); i += step) {
        const ConstraintLine& line = lines[i];
        if (SameIgnoringCase(line.option1, line.option2))
            continue;
        for (const std::string& choice1 :
             ChoicesFor(file.Cups(), line.option1, line.choice1, /*withNearMiss=*/false)) {
            for (const std::string& choice2 :
                 ChoicesFor(file.Cups(), line.option2, line.choice2, /*withNearMiss=*/true)) {
                Marking marking;
                if (!file.Mark(WithoutStar(line.option1).c_str(), choice1.c_str(),
                               WithoutStar(line.option2).c_str(), choice2.c_str(), marking))
                    continue;
                ++tally.markings;
                const bool cups = file.CupsConflicts();
                if (cups == file.EngineConflicts(marking)) {
                    ++(cups ? tally.agreedConflicts : tally.agreedFree);
                    continue;
                }
                // A difference the rules explain: a line active for the side that conflicts.
                Reason reason = Reason::Unexplained;
                for (const ConstraintLine& any : lines) {
                    const std::optional<Reason> why = file.Difference(any, marking, cups);
                    if (why && *why != Reason::Unexplained) {
                        reason = *why;
                        break;
                    }
                }
                ++tally.differences[reason];
                if (reason == Reason::Unexplained)
                    tally.unexplained.push_back(
                        path + ": line " + std::to_string(line.line + 1) + " with " + choice1 +
                        " / " + choice2 + (cups ? " (libcups conflict)" : " (engine conflict)"));
            }
        }
    }
}

} // namespace

TEST(ConstraintDifferential, AgreesWithLibcupsOnRealPPDs)
{
    std::ifstream list(PPD_SAMPLE_LIST);
    ASSERT_TRUE(list) << "no sample list at " << PPD_SAMPLE_LIST;
    Tally tally;
    for (std::string path; std::getline(list, path);)
        CompareFile(path, tally);

    std::ostringstream summary;
    summary << tally.files << " files (left out: " << tally.filesWithCupsConstraints
            << " with *cupsUIConstraints, " << tally.filesWithoutConstraints
            << " without constraints, " << tally.largeFiles << " with more than "
            << MaxConstraintLines << " constraint lines), " << tally.markings
            << " markings: " << tally.agreedConflicts << " conflicts and " << tally.agreedFree
            << " free markings agreed";
    for (const auto& [reason, count] : tally.differences)
        summary << "; " << ReasonNames[static_cast<int>(reason)] << " " << count;
    std::cout << summary.str() << "\n";
    RecordProperty("summary", summary.str());

    EXPECT_GE(tally.files, 100);
    EXPECT_GE(tally.agreedConflicts, 1000);
    EXPECT_TRUE(tally.unexplained.empty())
        << tally.unexplained.size()
        << " unexplained, first: " << (tally.unexplained.empty() ? "" : tally.unexplained[0]);
}
