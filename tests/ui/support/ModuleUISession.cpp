/*
 * Builds a fake host from a server document, registers it with the global control data, adds the
 * jobs once the server has loaded, then creates and begins a UI session. The two handles this
 * yields drive the rest: Session() looks the session up by m_id, and the destructor deletes the
 * session before the server it was created on.
 */
#include "ModuleUISession.h"

#include "HostList.h"
#include "JPCtrlData.h"
#include "JPServer.h"

#include <gtest/gtest.h>

namespace {

FakeHost::Scenario WithHostData(FakeHost::Scenario scenario,
                                std::map<int32_t, FakeHost::Scenario::PreviewPage> images,
                                const std::map<std::wstring, std::optional<std::wstring>>& features,
                                const std::function<void(FakeHost::Scenario&)>& adjust)
{
    scenario.previewImages = std::move(images);
    scenario.features = features;
    if (adjust)
        adjust(scenario);
    return scenario;
}

std::wstring WithElements(std::wstring document, const std::wstring& elements)
{
    // The elements go in just before the last closing tag, as the root's last children; a document
    // without that tag comes back unchanged.
    const std::size_t end = document.rfind(L"</SDMData>");
    if (end != std::wstring::npos)
        document.insert(end, elements);
    return document;
}

} // namespace

ModuleUISession::ModuleUISession(
    const std::vector<std::wstring>& devices, JPUIScope scope, const std::wstring& controlScope,
    int jobs, bool processedJobs, std::map<int32_t, FakeHost::Scenario::PreviewPage> previewImages,
    const std::map<std::wstring, std::optional<std::wstring>>& features,
    const std::wstring& serverData, const std::function<void(FakeHost::Scenario&)>& adjustHost)
    : m_host(WithHostData(ServingDocument(WithElements(
                              ServerDocument(devices, L"en", L"operator", controlScope),
                              serverData)),
                          std::move(previewImages), features, adjustHost))
{
    JPCtrlData& control = *GetGlobalData();
    m_handle = control.AddServer(m_host.Table());
    control.GetServerData(m_handle);
    JPServer& server = *control.GetServer(m_handle);
    // Blocks until loading is over, so neither the jobs nor the session below meet half-loaded
    // data.
    server.WaitUntilLoaded();
    // IDs count from 1: with jobs = 2 the server gets "1" and "2", and with 0 none.
    for (int job = 1; job <= jobs; ++job) {
        const std::wstring id = std::to_wstring(job);
        if (processedJobs)
            server.AddJob(0,
                          &HostList{{L"ID", id.c_str()},
                                    {L"title", L"Job"},
                                    {L"status", L"held"},
                                    {L"has disk raster?", L"yes"}},
                          nullptr);
        else
            server.AddJob(
                0, &HostList{{L"ID", id.c_str()}, {L"title", L"Job"}, {L"status", L"held"}},
                nullptr);
    }
    m_id = control.CreateUISession(m_handle, scope);
    // ADD_FAILURE records the failure but does not stop the test. m_id stays -1, so the destructor
    // deletes just the server.
    if (m_id == -1) {
        ADD_FAILURE() << "no UI session: the server's data or a device did not load";
        return;
    }
    const JPUIInfo info{};
    control.BeginUISession(m_id, &info);
}

ModuleUISession::~ModuleUISession()
{
    JPCtrlData& control = *GetGlobalData();
    if (m_id != -1)
        control.DeleteUISession(m_id);
    control.DeleteServer(m_handle);
}

// Needs a session that opened: Id() must not be -1.
JPUISession& ModuleUISession::Session() const
{
    return *GetControlData(m_id);
}
