#pragma once

// The workflow client stand-in (platform/workflow) as a test drives it: a scenario file, the
// call log, and a library folder ("lib" inside a folder of its own) that holds the library and
// the editor as links, or lacks them.
#include "FolderInEnvironment.h"

#include "FileContents.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class WorkflowStandIn
{
public:
    // `libraryDir`: the folder the module reads as its maker's library folder.
    explicit WorkflowStandIn(const std::string& libraryDir) : m_lib(libraryDir + "/lib")
    {
        std::filesystem::create_directories(m_lib);
        setenv("MR2CLIENT_SCENARIO", m_files.Path().c_str(), 1);
        setenv("MR2CLIENT_LOG", Log().c_str(), 1);
        unsetenv("MR2CLIENT_FAIL");
        WriteScenario({});
        Install(MR2CLIENT_LIBRARY);
    }
    ~WorkflowStandIn()
    {
        unsetenv("MR2CLIENT_SCENARIO");
        unsetenv("MR2CLIENT_LOG");
        Uninstall();
    }
    WorkflowStandIn(const WorkflowStandIn&) = delete;
    WorkflowStandIn& operator=(const WorkflowStandIn&) = delete;

    // The library the folder offers (a built variant), with the editor; none after Uninstall.
    void Install(const std::string& library)
    {
        Uninstall();
        std::filesystem::create_symlink(library, m_lib + "/libmr2client.so");
        std::filesystem::create_symlink(MR2EDIT_PROGRAM, m_lib + "/mr2edit");
    }
    void Uninstall()
    {
        std::filesystem::remove(m_lib + "/libmr2client.so");
        std::filesystem::remove(m_lib + "/mr2edit");
    }
    // Scenario lines (WorkflowScenario.h), fields separated by tabs.
    void WriteScenario(const std::vector<std::string>& lines)
    {
        std::ofstream file(m_files.Path() + "/scenario.txt", std::ios::trunc);
        for (const std::string& line : lines)
            file << line << "\n";
        setenv("MR2CLIENT_SCENARIO", (m_files.Path() + "/scenario.txt").c_str(), 1);
    }
    std::string Calls() const
    {
        return FileContents(Log());
    }
    void ClearCalls() const { std::filesystem::remove(Log()); }
    std::string LibraryFile() const { return m_lib + "/libmr2client.so"; }

private:
    std::string Log() const { return m_files.Path() + "/calls.txt"; }

    FolderInEnvironment m_files{"WORKFLOW_STAND_IN_FILES"};
    std::string m_lib;
};

inline std::string WorkflowLine(unsigned number, const std::string& folder,
                                const std::string& workflow, const std::string& name)
{
    return "workflow\t" + std::to_string(number) + "\t" + folder + "\t" + workflow + "\t" + name;
}
