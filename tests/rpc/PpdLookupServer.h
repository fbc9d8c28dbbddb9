#pragma once
// What the PPD lookup tests share: a simulated print server with one device directory, the
// lookup run into a local file, the server's log of which files each search fetched, and the
// check that a lookup leaves no temporary file and no descriptor behind.

#include "../pde/TempFolder.h"
#include "C10Connection.h"
#include "FileContents.h"
#include "cquarn.h"
#include "printsim/PpdSample.h"
#include "printsim/PrintSim.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ppdlookup {

constexpr int32_t BadParam = -1;
constexpr int32_t SystemError = -3;
constexpr int32_t FileNotFound = -5;

using Files = std::vector<std::pair<std::string, std::string>>; // name in dev0, contents

inline const std::vector<printsim::SampleFile>& Sample()
{
    static const std::vector<printsim::SampleFile> sample =
        printsim::ReadPpdSample(PPD_SAMPLE_LIST);
    return sample;
}

// A sample file whose "*LanguageVersion:" text is exactly this ("English " keeps its blank).
inline std::string InLanguage(const char* languageVersion)
{
    const auto file = printsim::FindByLanguage(Sample(), languageVersion);
    return file ? file->contents : std::string();
}

// A small description file told apart by its model name, with its language line as given.
inline std::string Described(const std::string& model, const std::string& languageLine)
{
    return "*PPD-Adobe: \"4.3\"\n" + languageLine + "*ModelName: \"" + model + "\"\n";
}

// The lookup's temporary files now in /tmp.
inline std::set<std::string> TemporaryFiles()
{
    std::set<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/tmp", ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("quarnm.get_file.tmp.", 0) == 0)
            names.insert(name);
    }
    return names;
}

// The lookup's temporary files that appeared since `before` and stay. Programs running beside
// the test (other tests) make and remove such files too, so a new file counts only while it is
// still there after a second.
inline std::set<std::string> TemporaryFilesLeftSince(const std::set<std::string>& before)
{
    std::set<std::string> left;
    for (int look = 0; look < 10; ++look) {
        left.clear();
        for (const std::string& name : TemporaryFiles())
            if (before.count(name) == 0)
                left.insert(name);
        if (left.empty())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return left;
}

inline std::size_t OpenDescriptors()
{
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++count;
    }
    return count;
}

// Fails the test when the lookup left a temporary file or a descriptor behind.
class NothingLeftBehind
{
public:
    NothingLeftBehind() : m_files(TemporaryFiles()), m_descriptors(OpenDescriptors()) {}
    ~NothingLeftBehind()
    {
        EXPECT_EQ(TemporaryFilesLeftSince(m_files), std::set<std::string>())
            << "temporary files left";
        EXPECT_EQ(OpenDescriptors(), m_descriptors) << "descriptors left open";
    }
    NothingLeftBehind(const NothingLeftBehind&) = delete;
    NothingLeftBehind& operator=(const NothingLeftBehind&) = delete;

private:
    const std::set<std::string> m_files;
    const std::size_t m_descriptors;
};

// One device (name, pretty name) whose directory holds the files, on a server of its own.
inline printsim::Scenario DeviceWith(const std::string& name, const std::string& prettyName,
                                     const Files& files)
{
    printsim::Scenario scenario;
    scenario.AddDevice(name, prettyName);
    for (const auto& [fileName, contents] : files)
        scenario.WithFile(fileName, contents);
    return scenario;
}

struct Outcome
{
    ConcordResult result = 0;
    std::string contents; // of the local file; empty when none was written
};

class LookupServer
{
public:
    explicit LookupServer(printsim::Scenario scenario) : m_sim(std::move(scenario)) {}

    bool IsConnected() const { return m_connection.result == 0; }
    printsim::PrintSim& Sim() { return m_sim; }
    ConcordServerHandle* Handle() { return m_connection.handle; }

    // QUARNM_getPPDEx into a new local file; the server's file log starts afresh.
    Outcome Fetch(int32_t deviceIndex, const char* pdl, const char* locale)
    {
        ClearLog();
        const std::filesystem::path local = m_folder.Path() / "fetched.ppd";
        std::filesystem::remove(local);
        std::string localPath = local.string();
        Outcome outcome;
        {
            NothingLeftBehind check;
            outcome.result =
                QUARNM_getPPDEx(Handle(), deviceIndex, pdl, locale, localPath.data(), nullptr);
        }
        outcome.contents = FileContents(local);
        return outcome;
    }

    void ClearLog()
    {
        m_sim.State().With([](printsim::ServerData& data) { data.fileRequests.clear(); });
    }

    std::vector<printsim::FileRequest> Log()
    {
        return m_sim.State().With([](printsim::ServerData& data) { return data.fileRequests; });
    }

    // The files whose transfer the server saw begin (a read from offset 0), in order, named
    // below the device directory.
    std::vector<std::string> Transfers()
    {
        const std::string directory = printsim::DeviceDirectory(0) + "/";
        std::vector<std::string> names;
        for (const printsim::FileRequest& request : Log()) {
            if (request.operation != "FT_read" || request.offset != 0)
                continue;
            const bool isInDirectory = request.path.rfind(directory, 0) == 0;
            names.push_back(isInDirectory ? request.path.substr(directory.size()) : request.path);
        }
        return names;
    }

private:
    printsim::PrintSim m_sim;
    C10Connection m_connection{m_sim.Port()};
    TempFolder m_folder;
};

} // namespace ppdlookup
