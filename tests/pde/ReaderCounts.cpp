// Counts what the two PPD readers make of real PPD files, beside libcups' reading of the same
// files (for review; not a test):
//
//   ppd_reader_counts [--verbose] (--list FILE | PPD...)
//
// Both readers read each file with the maker's block head put before every *OpenUI line
// (WithMakerBlocks): the job-properties module's option model in the job-management scope, and
// the print-dialog extension's engine with orphans and hidden elements kept. libcups reads the
// file as it is. For each reader the report gives the options (controls of *OpenUI blocks) and
// their choices, the options equal to libcups' (same choices in order and the same default),
// and how many of libcups' constraints the reader holds; --verbose prints each difference. The
// "Custom" choice libcups adds for a custom option (and for *PageRegion beside a custom page
// size) is left out of the comparison; libcups' options include those of *JCLOpenUI blocks,
// which neither reader makes.

#include "MakerFlags.h"
#include "FileContents.h"
#include "TempFolder.h"

#include "PPDXBooleanControl.h"
#include "PPDXControls.h"
#include "PPDXPopupControl.h"
#include "QnControlInfo.h"
#include "QnGroupControl.h"
#include "QnOptionControl.h"
#include "QnParser.h"
#include "QuarnPPD.h"
#include "ScanOptions.h"
#include "UIConstraints.h"

#include <cups/ppd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One option as a reader has it: choice keys in order (a Boolean's in any order) and the
// default key.
struct Option
{
    std::vector<std::string> choices;
    std::string defaultChoice;
    bool isBoolean = false;
};

bool SameChoices(const Option& reader, std::vector<std::string> cups)
{
    if (!reader.isBoolean)
        return reader.choices == cups;
    std::vector<std::string> choices = reader.choices;
    std::sort(choices.begin(), choices.end());
    std::sort(cups.begin(), cups.end());
    return choices == cups;
}

// What one reader made of one file. Keywords keep their '*'.
struct Reading
{
    std::map<std::string, Option> options;
    // Constraint entries "K1 o1 K2 o2" (an empty option stands for every option of its keyword).
    std::multiset<std::string> constraints;
};

struct Totals
{
    long long options = 0;
    long long choices = 0;
    long long equalOptions = 0;
    long long constraintsHeld = 0;
};

// How many *JCLOpenUI blocks the text has.
int JCLBlocks(const std::string& text)
{
    int blocks = 0;
    for (std::size_t at = text.find("*JCLOpenUI"); at != std::string::npos;
         at = text.find("*JCLOpenUI", at + 1))
        blocks += at == 0 || text[at - 1] == '\n' || text[at - 1] == '\r';
    return blocks;
}

std::string Narrow(const std::wstring& text)
{
    std::string bytes;
    for (const wchar_t c : text)
        bytes += c < 0x80 ? static_cast<char>(c) : '?';
    return bytes;
}

std::string Entry(const std::string& key1, const std::string& option1, const std::string& key2,
                  const std::string& option2)
{
    return key1 + " " + option1 + " " + key2 + " " + option2;
}

Reading ReadWithCups(ppd_file_t* ppd)
{
    Reading reading;
    for (ppd_option_t* option = ppdFirstOption(ppd); option != nullptr;
         option = ppdNextOption(ppd)) {
        const bool custom = ppdFindCustomOption(ppd, option->keyword) != nullptr ||
                            (std::string(option->keyword) == "PageRegion" &&
                             ppdFindCustomOption(ppd, "PageSize") != nullptr);
        Option& read = reading.options[std::string("*") + option->keyword];
        for (int i = 0; i < option->num_choices; ++i) {
            if (!(custom && std::string(option->choices[i].choice) == "Custom"))
                read.choices.emplace_back(option->choices[i].choice);
        }
        read.defaultChoice = option->defchoice;
    }
    for (int i = 0; i < ppd->num_consts; ++i) {
        const ppd_const_t& c = ppd->consts[i];
        reading.constraints.insert(Entry(std::string("*") + c.option1, c.choice1,
                                         std::string("*") + c.option2, c.choice2));
    }
    return reading;
}

Reading ReadWithOptionModel(const std::filesystem::path& path)
{
    Reading reading;
    QnControlInfo model(false, true, ScopeJobManagement, PdlPostScript, LanguageDefault);
    QnParser parser(&model);
    const std::string bytes = path.string();
    parser.ParseFile(CStdStr<wchar_t>(std::wstring(bytes.begin(), bytes.end()).c_str()));
    std::vector<QnControl*> controls;
    model.GetGroupControl().GetMapControls(controls);
    for (const QnControl* control : controls) {
        const auto* options = dynamic_cast<const QnOptionControl*>(control);
        if (options == nullptr)
            continue;
        Option& read = reading.options[Narrow(control->GetKeyword())];
        for (const auto& option : options->GetOptions())
            read.choices.push_back(Narrow(option->GetKey()));
        CStdStr<wchar_t> defaultKey;
        options->GetPPDDefaultKey(defaultKey);
        read.defaultChoice = Narrow(defaultKey);
    }
    const std::vector<KeyValue>& pairs = parser.GetConstraintPairs();
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
        reading.constraints.insert(Entry(Narrow(pairs[i].key), Narrow(pairs[i].value),
                                         Narrow(pairs[i + 1].key), Narrow(pairs[i + 1].value)));
    return reading;
}

Reading ReadWithEngine(const std::filesystem::path& path)
{
    Reading reading;
    auto* ppd = new QuarnPPD(path, kParseOrphans | kParseHidden, nullptr);
    ppd->Retain();
    PPDXControls& controls = *ppd->GetControls();
    for (PPDXPopupControl* popup = controls.FirstPopupControl(); popup != nullptr;
         popup = controls.NextPopupControl()) {
        Option& read = reading.options[popup->Keyword()];
        for (_PopupItem* item = popup->FirstItem(); item != nullptr; item = popup->NextItem())
            read.choices.push_back(item->keyword ? static_cast<const char*>(item->keyword) : "");
        read.defaultChoice = popup->GetDefaultKeyword() ? popup->GetDefaultKeyword() : "";
    }
    for (PPDXBooleanControl* boolean = controls.FirstBooleanControl(); boolean != nullptr;
         boolean = controls.NextBooleanControl()) {
        Option& read = reading.options[boolean->Keyword()];
        read.choices = {"True", "False"};
        read.isBoolean = true;
        read.defaultChoice = boolean->DefaultState() ? "True" : "False";
    }
    // The engine expands an entry without option over the options it knows (and keeps
    // duplicates): an entry is held when the forest has it with the options given, any option
    // standing for an empty one.
    UIConstraints& constraints = *ppd->GetUIConstraints();
    const CStringSoup& strings = constraints.GetConstraintStrings();
    for (const auto& [key1, tree] : constraints.GetConstraintForest().Trees()) {
        for (const auto& [option1, list] : tree.Lists()) {
            for (const KVPair& pair : list.Pairs()) {
                const std::string k1 = strings.Find(key1), o1 = strings.Find(option1);
                const std::string k2 = strings.Find(pair.key), o2 = strings.Find(pair.option);
                for (const std::string& entry : {Entry(k1, o1, k2, o2), Entry(k1, "", k2, o2),
                                                  Entry(k1, o1, k2, ""), Entry(k1, "", k2, "")})
                    reading.constraints.insert(entry);
            }
        }
    }
    ppd->Release();
    return reading;
}

std::string Joined(const Option& option)
{
    std::string text = "default " + option.defaultChoice + ":";
    for (const std::string& choice : option.choices)
        text += " " + choice;
    return text;
}

// Adds what the reader read, and what it has of libcups' reading, to the totals; with `verbose`,
// prints where the two differ.
void Compare(const std::string& path, const char* reader, const Reading& cups,
             const Reading& read, bool verbose, Totals& totals)
{
    for (const auto& [keyword, option] : read.options) {
        ++totals.options;
        totals.choices += static_cast<long long>(option.choices.size());
        const auto match = cups.options.find(keyword);
        const bool equal = match != cups.options.end() &&
                           SameChoices(option, match->second.choices) &&
                           match->second.defaultChoice == option.defaultChoice;
        if (equal)
            ++totals.equalOptions;
        else if (verbose)
            std::printf("%s: %s: %s %s; libcups %s\n", path.c_str(), reader, keyword.c_str(),
                        Joined(option).c_str(),
                        match == cups.options.end() ? "has no such option"
                                                    : Joined(match->second).c_str());
    }
    for (const auto& [keyword, option] : cups.options) {
        if (verbose && read.options.count(keyword) == 0)
            std::printf("%s: %s: no option %s\n", path.c_str(), reader, keyword.c_str());
    }
    std::multiset<std::string> held = read.constraints;
    for (const std::string& entry : cups.constraints) {
        const auto found = held.find(entry);
        if (found != held.end()) {
            ++totals.constraintsHeld;
            held.erase(found);
        } else if (verbose) {
            std::printf("%s: %s: no constraint %s\n", path.c_str(), reader, entry.c_str());
        }
    }
}

void Report(const char* reader, const Totals& totals, const Totals& cups)
{
    std::printf("%-13s options %lld (equal to libcups' %lld), choices %lld, constraints held %lld "
                "of %lld\n",
                reader, totals.options, totals.equalOptions, totals.choices,
                totals.constraintsHeld, cups.constraintsHeld);
}

} // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    const ScanOptions arguments = ScanOptions::Parse(argc, argv);
    Totals cupsTotals;
    Totals modelTotals;
    Totals engineTotals;
    int files = 0;
    long long jclBlocks = 0;
    const TempFolder folder;
    for (const std::string& path : arguments.paths) {
        ppd_file_t* cupsFile = ppdOpenFile(path.c_str());
        if (cupsFile == nullptr)
            continue;
        ++files;
        const Reading cups = ReadWithCups(cupsFile);
        ppdClose(cupsFile);
        const std::string text = FileContents(path);
        jclBlocks += JCLBlocks(text);
        const std::filesystem::path flagged = folder.Write("flagged.ppd", WithMakerBlocks(text));
        Compare(path, "libcups", cups, cups, false, cupsTotals);
        Compare(path, "option model", cups, ReadWithOptionModel(flagged), arguments.verbose,
                modelTotals);
        Compare(path, "engine", cups, ReadWithEngine(flagged), arguments.verbose, engineTotals);
    }
    std::printf("files libcups opens: %d, *JCLOpenUI blocks in them: %lld\n", files, jclBlocks);
    Report("libcups", cupsTotals, cupsTotals);
    Report("option model", modelTotals, cupsTotals);
    Report("engine", engineTotals, cupsTotals);
    return 0;
}
