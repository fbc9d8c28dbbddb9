#pragma once

#include "FakeHost.h"
#include "TestDevices.h"

#include "propdeck.h"
#include "TestPaths.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class JPUISession;

// A UI session in the module's own control data, the one GetControlData reads, as the host
// opens one: a server session over a fake host whose server names the devices, its data loaded,
// then CreateUISession and BeginUISession. Devices are test devices (Device (L"lx6000"),
// TestDevices.h) or description files on disk (UIFixture); the server's control scope ("KRD" or
// "driver") and a number of held jobs may be given, processed (with a disk raster) or not, and
// the page images the host's slot 11 writes. The object ends the UI session and
// the server session. One at a time: the module has one control data and the test devices are
// process-wide.
//
//   ModuleUISession session({Device(L"lx6000")});
//   JPUISession* same = GetControlData(session.Id());
class ModuleUISession
{
public:
    // `features`: the server's features with their values ("VDPImpose", "VARNOVERSION").
    // `serverData`: elements appended to the server's data document (a paper catalog).
    // `adjustHost`: changes the host's scenario last (device links, slot 24's document).
    explicit ModuleUISession(
        const std::vector<std::wstring>& devices, JPUIScope scope = 1,
        const std::wstring& controlScope = L"KRD", int jobs = 0, bool processedJobs = false,
        std::map<int32_t, FakeHost::Scenario::PreviewPage> previewImages = {},
        const std::map<std::wstring, std::optional<std::wstring>>& features = {},
        const std::wstring& serverData = {},
        const std::function<void(FakeHost::Scenario&)>& adjustHost = {});
    ~ModuleUISession();

    ModuleUISession(const ModuleUISession&) = delete;
    ModuleUISession& operator=(const ModuleUISession&) = delete;

    // The session's slot; -1 when it could not be opened (the constructor then failed the test).
    int32_t Id() const { return m_id; }
    JPUISession& Session() const;
    FakeHost& Host() { return m_host; }

private:
    TestDevices m_devices;
    FakeHost m_host;
    int32_t m_handle = -1;
    int32_t m_id = -1;
};

// A description file of tests/fixtures/ui.
inline std::wstring UIFixture(const std::string& name)
{
    const std::string path = FixturesDir() + "/ui/" + name;
    return std::wstring(path.begin(), path.end());
}
