/*
 * Loads the PPD files named in a list and picks one by language. ReadPpdSample stores each file's
 * text beside the language LanguageOf cuts from it, and FindByLanguage compares that language as
 * it stands.
 */
#include "printsim/PpdSample.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace printsim {

namespace {

constexpr const char* LanguageKeyword = "*LanguageVersion:";

std::string LanguageOf(const std::string& contents)
{
    std::istringstream lines(contents);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind(LanguageKeyword, 0) != 0)
            continue;
        // Files with CRLF line ends leave a carriage return here; kept, it would make "English\r"
        // differ from "English".
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The keyword is 17 characters long: in "*LanguageVersion: English" the search starts at
        // 17, stops at 18 and yields "English". Trailing blanks stay.
        const std::size_t start =
            line.find_first_not_of(" \t", std::string(LanguageKeyword).size());
        return start == std::string::npos ? std::string() : line.substr(start);
    }
    return {};
}

} // namespace

std::vector<SampleFile> ReadPpdSample(const std::string& listPath)
{
    std::vector<SampleFile> files;
    std::ifstream list(listPath);
    std::string path;
    while (std::getline(list, path)) {
        std::ifstream file(path, std::ios::binary);
        // A listed file that cannot be opened is left out without an error.
        if (!file)
            continue;
        std::string contents{std::istreambuf_iterator<char>(file),
                             std::istreambuf_iterator<char>()};
        std::string language = LanguageOf(contents);
        files.push_back(SampleFile{path, std::move(language), std::move(contents)});
    }
    return files;
}

std::optional<SampleFile> FindByLanguage(const std::vector<SampleFile>& files,
                                         const std::string& languageVersion)
{
    for (const SampleFile& file : files)
        if (file.languageVersion == languageVersion)
            return file;
    return std::nullopt;
}

} // namespace printsim
