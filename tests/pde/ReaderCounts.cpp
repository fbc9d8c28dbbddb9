// Counts what the two PPD readers make of real PPD files, beside libcups' reading of the same
// files (for review; not a test):
//
//   ppd_reader_counts (--list FILE | PPD...)
//
// Both readers read each file with the maker's block head put before every *OpenUI line
// (WithMakerBlocks): the job-properties module's option model in the job-management scope, and
// the print-dialog extension's engine with orphans and hidden elements kept. libcups reads the
// file as it is. For each reader the report gives the options (controls of *OpenUI blocks) and
// their choices, the options equal to libcups' (same choices in order and the same default),
// and how many of libcups' constraints the reader holds. libcups' options of *JCLOpenUI blocks
// and the "Custom" choice it adds for a custom option are left out of the comparison.

#include "MakerFlags.h"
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

// One option as a reader has it: choice keys in order and the default key.
struct Option
{
    std::vector<std::string> choices;
    std::string defaultChoice;
};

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

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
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
        if (option->section == PPD_ORDER_JCL)
            continue;
        const bool custom = ppdFindCustomOption(ppd, option->keyword) != nullptr;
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
        read.defaultChoice = boolean->DefaultState() ? "True" : "False";
    }
    // The engine expands an entry without option over the options it knows: an entry is held
    // when the forest has it with the options given, any option standing for an empty one.
    UIConstraints& constraints = *ppd->GetUIConstraints();
    const CStringSoup& strings = constraints.GetConstraintStrings();
    for (const auto& [key1, tree] : constraints.GetConstraintForest().Trees()) {
        for (const auto& [option1, list] : tree.Lists()) {
            for (const KVPair& pair : list.Pairs()) {
                const std::string k1 = strings.Find(key1), o1 = strings.Find(option1);
                const std::string k2 = strings.Find(pair.key), o2 = strings.Find(pair.option);
                reading.constraints.insert(Entry(k1, o1, k2, o2));
                for (const std::string& expanded :
                     {Entry(k1, "", k2, o2), Entry(k1, o1, k2, ""), Entry(k1, "", k2, "")})
                    if (reading.constraints.count(expanded) == 0)
                        reading.constraints.insert(expanded);
            }
        }
    }
    ppd->Release();
    return reading;
}

// Adds what the reader read, and what it has of libcups' reading, to the totals.
void Compare(const Reading& cups, const Reading& reader, Totals& totals)
{
    for (const auto& [keyword, option] : reader.options) {
        ++totals.options;
        totals.choices += static_cast<long long>(option.choices.size());
        const auto match = cups.options.find(keyword);
        if (match != cups.options.end() && match->second.choices == option.choices &&
            match->second.defaultChoice == option.defaultChoice)
            ++totals.equalOptions;
    }
    std::multiset<std::string> held = reader.constraints;
    for (const std::string& entry : cups.constraints) {
        const auto found = held.find(entry);
        if (found == held.end())
            continue;
        ++totals.constraintsHeld;
        held.erase(found);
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
    const TempFolder folder;
    for (const std::string& path : arguments.paths) {
        ppd_file_t* cupsFile = ppdOpenFile(path.c_str());
        if (cupsFile == nullptr)
            continue;
        ++files;
        const Reading cups = ReadWithCups(cupsFile);
        ppdClose(cupsFile);
        const std::filesystem::path flagged =
            folder.Write("flagged.ppd", WithMakerBlocks(ReadFile(path)));
        Compare(cups, cups, cupsTotals);
        Compare(cups, ReadWithOptionModel(flagged), modelTotals);
        Compare(cups, ReadWithEngine(flagged), engineTotals);
    }
    std::printf("files libcups opens: %d\n", files);
    Report("libcups", cupsTotals, cupsTotals);
    Report("option model", modelTotals, cupsTotals);
    Report("engine", engineTotals, cupsTotals);
    return 0;
}
