#pragma once
// The PPD sample's files (tests/pde/ppd-sample.txt, extracted by the ppd_sample fixture) by the
// language their "*LanguageVersion:" line names, for device directories of real files.

#include <optional>
#include <string>
#include <vector>

namespace printsim {

struct SampleFile
{
    std::string path;
    std::string languageVersion; // the text after "*LanguageVersion:" and its blanks, as it stands
    std::string contents;
};

// Reads the sample's list (one extracted file a line) and every file it names.
std::vector<SampleFile> ReadPpdSample(const std::string& listPath);

// The first file whose language text is exactly `languageVersion` ("English " keeps its blank).
std::optional<SampleFile> FindByLanguage(const std::vector<SampleFile>& files,
                                         const std::string& languageVersion);

} // namespace printsim
