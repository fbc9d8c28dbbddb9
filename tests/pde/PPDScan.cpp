// Reads real PPD files with the engine's stream, tokenizer, header keywords, quoted-value
// readers, name check and text conversion, and reports what it met: the robustness scan over
// Debian's PPD packages (scripts/ppd-scan.sh runs it over every file, CTest over a sample).
//
//   pde_ppdscan [--time-limit-ms N] [--require N] [--verbose] (--list FILE | PPD...)
//
// A file that takes longer than the time limit ends the scan at once with status 3. The header
// values the engine kept from a valid PPD are compared with a plain reading of the file's
// single-line values; a difference, or fewer files than --require, gives status 1.

#include "HeaderReader.h"
#include "FileContents.h"
#include "ScanOptions.h"
#include "Watchdog.h"

#include "PPDFile.h"
#include "PPDFileStream.h"
#include "PPDXErrors.h"
#include "TextConverter.h"

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// One instance in main gathers the counts of the whole run: each reader and each step of Scan adds
// to it through a reference, and Report prints it once at the end.
struct Totals
{
    int files = 0;
    int validPPDs = 0;
    int namesCheckedTrue = 0;
    int namesCheckedFalse = 0;
    long long lines = 0;
    long long translations = 0;
    long long translationsWithReplacement = 0;
    long long postScriptValues = 0;
    long long postScriptBytes = 0;
    // The key is the code number, with " fatal" added for a fatal error, so one code met in both
    // forms has two entries.
    std::map<std::string, int> errorCodes;
    std::map<std::string, int> languageEncodings;
    std::vector<std::string> mismatches;
    Clock::duration slowest{};
    std::string slowestFile;
};

// Compares the whole keyword with its leading asterisk. The lines named here have had their value
// read by the base class, so ScanReader does not read them a second time as options.
bool IsHeaderKeyword(const char* keyword)
{
    static const char* const header[] = {"*PCFileName",       "*FormatVersion",    "*FileVersion",
                                         "*LanguageVersion",  "*LanguageEncoding", "*ModelName",
                                         "*APDialogExtension"};
    return std::any_of(std::begin(header), std::end(header),
                       [keyword](const char* name) { return std::strcmp(name, keyword) == 0; });
}

// Reads every option line as the model's parser does: the option keyword and its translation
// (converted to a display name), then the value with the PostScript reader.
class ScanReader : public HeaderReader
{
public:
    // Only a reference to the totals is kept, so they must outlive the reader. Scan releases the
    // reader before it returns.
    ScanReader(const std::filesystem::path& path, Totals& totals)
        : HeaderReader(path, nullptr), m_totals(totals)
    {
    }

    // The base class works on a copy of the stream, so its reading leaves the caller's line where
    // it was and the option can be read from the same place. The null result hands no error back
    // to the caller.
    std::unique_ptr<PPDXErrorObj> ParsePSKeywords(PPDStream& line, const char* keyword) override
    {
        ++m_totals.lines;
        PPDStream header(line);
        HeaderReader::ParsePSKeywords(header, keyword);
        // Besides header keywords, this passes over comments such as "*% text" and keywords
        // without an asterisk. The first character is tested before the second, so an empty
        // keyword is never read beyond its terminator.
        if (IsHeaderKeyword(keyword) || keyword[0] != '*' || keyword[1] == '%')
            return nullptr;

        char option[kLineSizeLimit];
        char translation[kLineSizeLimit];
        // The option and translation are tried on a copy. If either token is missing, or no text
        // converter exists yet, the line does not move and the PostScript reader starts at the
        // option itself.
        PPDStream probe(line);
        if (NextToken(probe, option, kOptionKeywordDelimiters, true) &&
            NextToken(probe, translation, kTranslationStringDelimiters, false) &&
            GetTextConverter() != nullptr) {
            const CFString name =
                GetTextConverter()->ConvertToCFString(translation, std::strlen(translation));
            ++m_totals.translations;
            // U+FFFD stands in a converted name for bytes that have no character in the source
            // encoding. A name is counted once here, however many it holds.
            if (name.Text().find(L'\ufffd') != std::wstring::npos)
                ++m_totals.translationsWithReplacement;
            // Takes over the advanced position, so that the value reader starts after the
            // translation.
            line = probe;
        }
        // A length of zero adds to neither count, so an empty value and one that cannot be read
        // look the same in the report.
        const std::size_t length = GetPostscriptString(line, m_value, sizeof m_value);
        if (length > 0) {
            ++m_totals.postScriptValues;
            m_totals.postScriptBytes += static_cast<long long>(length);
        }
        return nullptr;
    }

private:
    Totals& m_totals;
    // Overwritten by each option line. As a member it lies in the reader, which Scan creates with
    // new, and so not on the stack.
    char m_value[kQuotesStringSizeLimit];
};

// Splits at LF, CR and CRLF, as the engine's stream does, but sets no length limit: "a\r\n\nb"
// gives "a", "" and "b". Text after the last line break becomes a line only if there is some.
std::vector<std::string> PhysicalLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\n' && c != '\r') {
            line += c;
            continue;
        }
        // The LF of a CRLF pair is stepped over here; otherwise it would end a second, empty line.
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        lines.push_back(line);
        line.clear();
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// The last single-line value of a header keyword, read without the engine: a quoted value
// closed on its line, or the trimmed rest of the line.
std::optional<std::string> PlainHeaderValue(const std::vector<std::string>& lines,
                                            const std::string& keyword, bool quoted)
{
    // Overwritten by each usable line, so the last one wins, just as a later header line replaces
    // an earlier value in the engine.
    std::optional<std::string> value;
    for (const std::string& line : lines) {
        // The engine delivers a line of this length in pieces, so no plain value can be compared
        // with it. The character after the keyword must be a separator, which keeps a longer
        // keyword with the same beginning from matching; the size test before it ensures that
        // there is such a character.
        if (line.size() >= kLineSizeLimit || line.compare(0, keyword.size(), keyword) != 0 ||
            line.size() == keyword.size() || std::strchr(" \t:", line[keyword.size()]) == nullptr)
            continue;
        std::string rest = line.substr(keyword.size() + 1);
        if (quoted) {
            const std::size_t open = rest.find('"');
            const std::size_t close = open == std::string::npos ? open : rest.find('"', open + 1);
            // At least one character must stand between the quotes, so "" leaves the earlier value
            // in place. Without an opening quote, close is npos as well and nothing is taken.
            if (close != std::string::npos && close > open + 1)
                value = rest.substr(open + 1, close - open - 1);
            continue;
        }
        // For "*LanguageVersion: English  " the rest is " English  " and becomes "English". If it
        // is all blanks, the first erase empties it, and the second then starts at npos + 1, which
        // is 0, and does nothing.
        rest.erase(0, rest.find_first_not_of(" \t"));
        rest.erase(rest.find_last_not_of(" \t") + 1);
        // Blanks alone after the separator give an empty value, while a line that ends at the
        // separator gives none and keeps the earlier one.
        if (!rest.empty() || line.size() > keyword.size() + 1)
            value = rest;
    }
    return value;
}

// The check runs one way: a value the plain reading finds must be what the engine kept, but a
// value only the engine has, such as one that spans lines, is not reported.
void CompareHeader(const std::string& path, const HeaderReader& ppd, Totals& totals)
{
    const std::vector<std::string> lines = PhysicalLines(FileContents(path));
    struct Field
    {
        const char* keyword;
        bool quoted;
        // Points into the reader, or is null if it kept no value, so the comparison has to finish
        // before the reader is released.
        const char* engine;
    };
    const Field fields[] = {
        {"*PCFileName", true, ppd.PCFileName()},   {"*ModelName", true, ppd.ModelName()},
        {"*FileVersion", true, ppd.FileVersion()}, {"*FormatVersion", true, ppd.FormatVersion()},
        {"*LanguageVersion", false, ppd.LanguageVersion()},
        {"*LanguageEncoding", false, ppd.LanguageEncoding()},
    };
    for (const Field& field : fields) {
        const std::optional<std::string> plain = PlainHeaderValue(lines, field.keyword, field.quoted);
        if (plain && (field.engine == nullptr || *plain != field.engine))
            totals.mismatches.push_back(path + ": " + field.keyword + " engine \"" +
                                        (field.engine ? field.engine : "<none>") + "\", file \"" +
                                        *plain + "\"");
    }
}

// Gives the name the engine read back to the name check as the only accepted one. A refusal is
// counted for the report but does not change the exit status.
void CheckOwnName(const std::string& path, const HeaderReader& ppd, Totals& totals)
{
    if (ppd.PCFileName() == nullptr)
        return;
    const std::vector<CFString> names{CFString::FromUtf8(ppd.PCFileName())};
    if (PPDX::ValidateFileName(path, &names))
        ++totals.namesCheckedTrue;
    else
        ++totals.namesCheckedFalse;
}

// The limit and the timing cover the parse and the name check; the plain reading comes after
// Disarm and cannot use up the file's time. What the reader kept is read before the closing
// Release, which may delete it.
void Scan(const std::string& path, Totals& totals, Watchdog& watchdog, bool verbose)
{
    watchdog.Arm(path);
    const Clock::time_point start = Clock::now();
    auto* ppd = new ScanReader(path, totals);
    ppd->Retain();
    ppd->Parse();
    CheckOwnName(path, *ppd, totals);
    const Clock::duration took = Clock::now() - start;
    watchdog.Disarm();
    if (ppd->IsValidPPD())  // the engine reads no further than a failed file test
        CompareHeader(path, *ppd, totals);

    ++totals.files;
    if (ppd->IsValidPPD())
        ++totals.validPPDs;
    std::string codes;
    PPDXErrors& errors = *ppd->GetErrors();
    // The list itself holds the position of this walk, so First must come before Next and nothing
    // else may walk the list meanwhile.
    for (PPDXErrorObj* error = errors.First(); error != nullptr; error = errors.Next()) {
        const std::string code = std::to_string(error->Code()) + (error->IsFatal() ? " fatal" : "");
        ++totals.errorCodes[code];
        codes += " " + code;
    }
    // A std::string must not be built from a null pointer, so a missing encoding is counted under
    // its own label.
    ++totals.languageEncodings[ppd->LanguageEncoding() ? ppd->LanguageEncoding() : "<none>"];
    if (took > totals.slowest) {
        totals.slowest = took;
        totals.slowestFile = path;
    }
    if (verbose)
        std::printf("%s: %s%s\n", path.c_str(), ppd->IsValidPPD() ? "valid" : "not valid",
                    codes.c_str());
    ppd->Release();
}

void Report(const Totals& totals, Clock::duration elapsed)
{
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    std::printf("files scanned: %d, valid PPDs: %d\n", totals.files, totals.validPPDs);
    std::printf("error codes:");
    for (const auto& [code, count] : totals.errorCodes)
        std::printf(" %s x%d;", code.c_str(), count);
    std::printf("%s\n*LanguageEncoding:", totals.errorCodes.empty() ? " none" : "");
    for (const auto& [encoding, count] : totals.languageEncodings)
        std::printf(" %s x%d;", encoding.c_str(), count);
    std::printf("\nkeyword lines: %lld, display names: %lld (with U+FFFD: %lld), "
                "PostScript values: %lld (%lld bytes)\n",
                totals.lines, totals.translations, totals.translationsWithReplacement,
                totals.postScriptValues, totals.postScriptBytes);
    std::printf("own *PCFileName accepted: %d, refused: %d\n", totals.namesCheckedTrue,
                totals.namesCheckedFalse);
    std::printf("header values differing from a plain reading: %zu\n", totals.mismatches.size());
    // Prints the first 20 differences at most; the line above has given the full number.
    for (std::size_t i = 0; i < totals.mismatches.size() && i < 20; ++i)
        std::printf("  %s\n", totals.mismatches[i].c_str());
    // The total includes the plain readings and comparisons, while the slowest time covers only
    // the guarded part of one file.
    std::printf("time: %lld ms in all, slowest file %lld ms (%s)\n",
                static_cast<long long>(duration_cast<milliseconds>(elapsed).count()),
                static_cast<long long>(duration_cast<milliseconds>(totals.slowest).count()),
                totals.slowestFile.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    const ScanOptions options = ScanOptions::Parse(argc, argv);

    Totals totals;
    const Clock::time_point start = Clock::now();
    {
        // The inner scope destroys the watchdog before the report is printed.
        Watchdog watchdog(options.timeLimit);
        for (const std::string& path : options.paths)
            Scan(path, totals, watchdog, options.verbose);
    }
    Report(totals, Clock::now() - start);
    // Too few files fail the run even if no value differs, so a wrong or empty list cannot pass
    // when --require is given.
    if (totals.files < options.required) {
        std::printf("FAILED: %d files scanned, %d required\n", totals.files, options.required);
        return 1;
    }
    return totals.mismatches.empty() ? 0 : 1;
}
