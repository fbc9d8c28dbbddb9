// A device directory of the simulated print server filled from the PPD sample (fixture
// ppd_sample): description files in English, German, French and Spanish, among them one whose
// "*LanguageVersion:" reads "English " with its trailing blank. Each is found and fetched
// through c10 byte for byte, as a PPD lookup on the server does.
#include "../pde/TempFolder.h"
#include "C10Connection.h"
#include "FileContents.h"
#include "printsim/PpdSample.h"
#include "printsim/PrintSim.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Language
{
    const char* languageVersion;
    const char* fileName;
};

const Language Languages[] = {
    {"English", "Printer.ppd"},   {"English ", "Printer_en.ppd"}, {"German", "Printer_de.ppd"},
    {"French", "Printer_fr.ppd"}, {"Spanish", "Printer_es.ppd"},
};

TEST(C10DeviceTree, SampleFilesOfEachLanguageArriveWhole)
{
    const std::vector<printsim::SampleFile> sample = printsim::ReadPpdSample(PPD_SAMPLE_LIST);
    ASSERT_GE(sample.size(), 300u) << "extract the sample first: ctest -R ppd_sample_extract";
    printsim::Scenario scenario;
    scenario.AddDevice("Printer_2", "Printer");
    std::vector<std::string> contents;
    for (const Language& language : Languages) {
        const auto file = printsim::FindByLanguage(sample, language.languageVersion);
        ASSERT_TRUE(file) << "the sample has a file in '" << language.languageVersion << "'";
        scenario.WithFile(language.fileName, file->contents);
        contents.push_back(file->contents);
    }
    printsim::PrintSim sim(scenario);
    C10Connection connection(sim.Port());
    ConcordSessionHandle* session = connection.FileTransfer();
    ASSERT_NE(session, nullptr);
    TempFolder local;

    for (std::size_t i = 0; i < std::size(Languages); ++i) {
        SCOPED_TRACE(Languages[i].fileName);
        const std::string serverPath = printsim::DeviceDirectory(0) + "/" + Languages[i].fileName;
        uint8_t exists = 0;
        ASSERT_EQ(FT_fileExists(session, serverPath.c_str(), &exists, nullptr), 0);
        EXPECT_EQ(exists, 1);
        const auto localPath = local.Path() / Languages[i].fileName;
        ASSERT_EQ(FT_getFile(session, serverPath.c_str(), localPath.c_str(), nullptr), 0);
        const std::string bytes = FileContents(localPath);
        EXPECT_EQ(bytes, contents[i]);
        const std::string line = std::string("*LanguageVersion: ") + Languages[i].languageVersion;
        EXPECT_TRUE(bytes.find(line + "\n") != std::string::npos ||
                    bytes.find(line + "\r\n") != std::string::npos);
    }
}

} // namespace
