#pragma once

#include "TestPaths.h"

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

// A folder of its own holding the host-bridge scenario (fixtures/bridge/printserver.xml), the
// sample description files it serves and the mixed-media device's file (as "QuarnMM.ppd"),
// which a scenario reads only from below its own folder. Removed with the object; Scenario()
// is empty when the folder could not be made.
class BridgeScenarioFolder
{
public:
    BridgeScenarioFolder()
    {
        namespace fs = std::filesystem;
        std::error_code error;
        std::string pattern = (fs::temp_directory_path(error) / "bridge-scenario-XXXXXX").string();
        if (error || mkdtemp(pattern.data()) == nullptr)
            return;
        m_folder = pattern;
        const fs::path samples = SamplesDir();
        bool copied = fs::copy_file(FixturesDir() + "/bridge/printserver.xml",
                                    m_folder / "printserver.xml", error);
        for (const char* name : {"QuarnLX6000.ppd", "QuarnLX6000.pdd", "QuarnLX8000.ppd"})
            copied = copied && fs::copy_file(samples / name, m_folder / name, error);
        copied = copied && fs::copy_file(FixturesDir() + "/ui/mixed-media-dialogs.ppd",
                                         m_folder / "QuarnMM.ppd", error);
        if (copied)
            m_scenario = (m_folder / "printserver.xml").string();
    }
    BridgeScenarioFolder(const BridgeScenarioFolder&) = delete;
    BridgeScenarioFolder& operator=(const BridgeScenarioFolder&) = delete;
    ~BridgeScenarioFolder()
    {
        std::error_code error;
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, error);
    }

    const std::string& Scenario() const { return m_scenario; }
    std::string Folder() const { return m_folder.string(); }

private:
    std::filesystem::path m_folder;
    std::string m_scenario;
};
