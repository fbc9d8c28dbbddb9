#pragma once

// A server session over a description file with a number of held jobs, the window layers
// installed as the module installs them, and the window of a UI session shown without its modal
// loop. For the benchmarks that build job-properties windows; they need a display (xvfb-run).
#include "FakeHost.h"

#include "EventPump.h"

#include "JPFrame.h"
#include "JPFrameFactory.h"
#include "JPUIConfigFactory.h"

#include "JPCtrlData.h"
#include "JPUIManager.h"
#include "JPUISession.h"
#include "QnControlInfo.h"
#include "UIResourceManager.h"
#include "propdeck.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

// A new empty description file /tmp/<stem>-XXXXXX.ppd, for the benchmark to write.
inline std::string NewDevicePath(const std::string& stem)
{
    std::string path = "/tmp/" + stem + "-XXXXXX.ppd";
    const int file = mkstemps(path.data(), 4);
    close(file);
    return path;
}

// The opening lines of a description file and the names of groups "Group0" on.
inline void WriteDeviceOpening(std::ofstream& out, int groupCount)
{
    out << "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*LanguageEncoding: ISOLatin1\n"
           "*Manufacturer: \"Quarn\"\n*ModelName: \"Bench\"\n*NickName: \"Bench\"\n";
    for (int g = 0; g < groupCount; ++g)
        out << "*%QuarnGroupName Group" << g << "/Group " << g << ": \"\"\n";
}

// A new description file of `groupCount` groups of `optionsPerGroup` pick lists of three
// choices "A", "B", "C" (default "A"), keyed "*Opt<group>x<option>"; its path.
inline std::string WritePickListDevice(const std::string& stem, int groupCount,
                                       int optionsPerGroup)
{
    const std::string path = NewDevicePath(stem);
    std::ofstream out(path);
    WriteDeviceOpening(out, groupCount);
    for (int g = 0; g < groupCount; ++g) {
        for (int o = 0; o < optionsPerGroup; ++o) {
            const std::string key = "Opt" + std::to_string(g) + "x" + std::to_string(o);
            out << "*%QuarnFlags *" << key << ": Command\n*%QuarnGroup *" << key << ": Group" << g
                << "/Group " << g << "\n*OpenUI *" << key << "/Option " << key
                << ": PickOne\n*Default" << key << ": A\n";
            for (const char* choice : {"A", "B", "C"})
                out << "*" << key << " " << choice << "/" << choice << ": \"\"\n";
            out << "*CloseUI: *" << key << "\n";
        }
    }
    return path;
}

// The session removes the description file at its end.
class JobWindowServer
{
public:
    JobWindowServer(std::string devicePath, int jobCount)
        : m_path(std::move(devicePath)),
          m_host(ServingDocument(ServerDocument({std::wstring(m_path.begin(), m_path.end())})))
    {
        JP1_1BeginSession(m_host.Table(), &m_handle);
        while (JP1_1IsServerReady(m_handle) == 0)
            std::this_thread::yield();
        for (int job = 0; job < jobCount; ++job) {
            const std::wstring id = std::to_wstring(job + 1);
            const std::wstring title = L"Job " + id;
            SDMKeyValue entries[] = {{const_cast<wchar_t*>(L"ID"), const_cast<wchar_t*>(id.c_str())},
                                     {const_cast<wchar_t*>(L"title"),
                                      const_cast<wchar_t*>(title.c_str())},
                                     {const_cast<wchar_t*>(L"status"), const_cast<wchar_t*>(L"held")}};
            const SDMKeyValueList list{entries, 3};
            JP1_1SetJobKeyValues(m_handle, &list);
        }
    }
    ~JobWindowServer()
    {
        JP1_1EndSession(m_handle);
        std::remove(m_path.c_str());
    }
    JobWindowServer(const JobWindowServer&) = delete;
    JobWindowServer& operator=(const JobWindowServer&) = delete;

    void* Handle() const { return m_handle; }

private:
    std::string m_path;
    FakeHost m_host;
    JPUIConfigFactory m_states;
    JPFrameFactory m_windows;
    void* m_handle = nullptr;
};

// The window of a new UI session of the server, shown without its modal loop.
class ShownJobWindow
{
public:
    explicit ShownJobWindow(JobWindowServer& server)
    {
        JPUIInfo info{};
        JP1_1BeginUISession(server.Handle(), &info, 1, &m_id);
        JPUISession& session = *GetControlData(m_id);
        UIResourceManager::SetUIFontInfo(wxLANGUAGE_ENGLISH);
        session.GetUIManager().CreateUIs(m_id, &info, nullptr, wxLANGUAGE_ENGLISH);
        m_frame = dynamic_cast<JPFrame*>(session.GetUIManager().GetFrame());
        m_frame->Show();
        PumpEvents();
    }
    ~ShownJobWindow() { JP1_1DeleteUISession(m_id); }
    ShownJobWindow(const ShownJobWindow&) = delete;
    ShownJobWindow& operator=(const ShownJobWindow&) = delete;

    JPFrame& Frame() { return *m_frame; }
    int32_t Id() const { return m_id; }
    QnControlInfo& Model() { return *GetControlData(m_id)->GetControlInfo(); }

private:
    int32_t m_id = -1;
    JPFrame* m_frame = nullptr;
};
