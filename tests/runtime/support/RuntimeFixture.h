#pragma once

#include "FakeHost.h"
#include "FolderInEnvironment.h"
#include "FakeToolkit.h"
#include "TestDevices.h"

#include "JPCtrlData.h"
#include "JPServer.h"

#include <gtest/gtest.h>

#include <memory>

// A control data of its own over a fake toolkit and the test devices, with helpers that begin
// server sessions over fake hosts. Members end in reverse order, so every session ends (and its
// loader is waited for) before its host, the devices and the toolkit go.
class RuntimeFixture : public testing::Test
{
protected:
    // A host, kept by the fixture, whose server data names the devices (unless the scenario
    // brings its own).
    FakeHost& HostOf(const std::vector<std::wstring>& devices, FakeHost::Scenario scenario = {})
    {
        if (scenario.serverData.empty())
            scenario.serverData = ServerDocument(devices);
        return *m_hosts.emplace_back(std::make_unique<FakeHost>(std::move(scenario)));
    }

    // A host whose slot 2 hands out no text.
    FakeHost& HostWithoutData()
    {
        FakeHost::Scenario scenario;
        scenario.noServerData = true;
        return *m_hosts.emplace_back(std::make_unique<FakeHost>(std::move(scenario)));
    }

    // Begins a session over the host and waits until its loader is no longer busy.
    JPServer& Begin(FakeHost& host)
    {
        m_handle = control.AddServer(host.Table());
        control.GetServerData(m_handle);
        JPServer& server = *control.GetServer(m_handle);
        server.WaitUntilLoaded();
        return server;
    }

    FolderInEnvironment preferences{"XDG_CONFIG_HOME"}; // the data folder goes here
    FakeToolkit toolkit;
    TestDevices devices;
    std::vector<std::unique_ptr<FakeHost>> m_hosts;
    JPCtrlData control;
    int32_t m_handle = -1;
};
