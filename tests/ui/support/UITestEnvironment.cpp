/*
 * Starts the module once for the whole test process and ends it again, with its data kept in a
 * temporary folder. SetUp puts the folder and the assertion handler in place before InitDLL, so
 * both already hold during the module's start. The steps that need a running toolkit come last,
 * behind ToolkitRuns.
 */
#include "UITestEnvironment.h"

#include "JPModuleStart.h"
#include "JPStampingControls.h"
#include "JPUIMixedMedia.h"
#include "UIResourceManager.h"
#include "UserInput.h"

#include <wx/app.h>
#include <wx/debug.h>
#include <wx/font.h>
#include <wx/log.h>

#include <cstdlib>
#include <filesystem>

namespace {

// The failure carries the file and line of the assertion itself, not those of the running test.
void ReportAssertion(const wxString& file, int line, const wxString& function,
                     const wxString& condition, const wxString& message)
{
    ADD_FAILURE_AT(file.utf8_str().data(), line)
        << "toolkit assertion in " << function << ": " << condition << " " << message;
}

} // namespace

bool ToolkitRuns()
{
    return std::getenv("DISPLAY") != nullptr && wxTheApp != nullptr;
}

void UITestEnvironment::SetUp()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "ui-tests-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr)
        m_dataFolder = pattern;
    setenv("XDG_CONFIG_HOME", m_dataFolder.c_str(), 1);

    wxSetAssertHandler(ReportAssertion);
    InitDLL(nullptr);
    // What the module installs beside its factories: the feature panels' builders of the
    // sub-groups whose classes live above the panels.
    RegisterMixedMediaSubGroup();
    RegisterWatermarkSubGroup();
    // SetActiveTarget hands back the previous target, which the caller then owns and deletes.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    if (ToolkitRuns()) {
        TurnOffKeyRepeat();
        UIResourceManager::SetUIFont(
            wxFont(wxFontInfo(10).Family(wxFONTFAMILY_SWISS).FaceName("DejaVu Sans")), wxNullFont);
    }
}

void UITestEnvironment::TearDown()
{
    // The module ends before its data folder is removed, so anything it writes while closing still
    // has a place to go.
    CleanDLL();
    unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(m_dataFolder);
}
