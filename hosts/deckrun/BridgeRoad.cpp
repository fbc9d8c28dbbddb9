/*
 * Drives a property window module through its bridge functions against a simulated print server
 * and writes each return code to the output. RunBridgeHost loads the scenario, starts the
 * simulator, opens the module and makes a temporary folder, then hands over to the call sequence
 * of the chosen bridge version. Version 1.1 splits its input into a session document and a job
 * document, while version 1.0 passes everything in one document when the session begins. The same
 * helpers fill in the attributes and job lists of these documents, so a change to one of them
 * affects both versions.
 */
#include "BridgeRoad.h"

#include "ScenarioServer.h"
#include "HostToolkit.h"
#include "PrintSimProcess.h"
#include "PropDeckLibrary.h"
#include "TemporaryFolder.h"

#include "StrFmt.h"
#include "XMLTextWriter.h"

#include <cstdlib>
#include <iostream>
#include <ostream>

namespace {

// The window result that must be returned for the changes text to be printed.
constexpr int32_t Accepted = 5100;

void AddConfiguration(XMLTextWriter& xml, const ScenarioServer& server, const std::string& tmpFolder,
                      const std::string& locale)
{
    // These attributes land on the element the caller has just opened, so nothing else may be
    // opened or closed in between. The document carries no port; RunBridgeHost puts that in the
    // environment.
    xml.Attribute(L"ServerIPAddress", L"127.0.0.1");
    xml.Attribute(L"UserID", server.user);
    xml.Attribute(L"Pswd", server.password);
    xml.Attribute(L"Locale", StrFmt::string2String(locale));
    xml.Attribute(L"Encoding", L"UTF8");
    xml.Attribute(L"TemporaryPath", StrFmt::string2String(tmpFolder));
}

// Also writes to the element just opened: JobConfiguration in version 1.1, Configuration in
// version 1.0.
void AddWindow(XMLTextWriter& xml, const std::wstring& caption)
{
    xml.Attribute(L"WindowCaption", caption);
    xml.Attribute(L"Flags", L"0");
    xml.Attribute(L"PropertiesReadFromServer", L"true");
}

void AddJobs(XMLTextWriter& xml, const ScenarioServer& server)
{
    xml.Open(L"ListOfJobs");
    // Jobs keep the scenario's order; without any, the list element is still written, but empty.
    for (const std::wstring& id : server.jobIds) {
        xml.Open(L"JobProperties");
        xml.Attribute(L"JobID", id);
        xml.Close();
    }
    xml.Close();
}

std::string Utf8(const wchar_t* text)
{
    return StrFmt::String2string(text, false);
}

// Prints the changes text of an accepted window; true when there is one.
bool PrintChanges(int32_t result, const wchar_t* changes, std::ostream& out)
{
    if (result != Accepted || changes == nullptr)
        return false;
    out << Utf8(changes) << '\n';
    return true;
}

int RunVersion11(const PropDeckBridgeApi& api, const ScenarioServer& server,
                 const std::string& tmpFolder, const std::string& locale, std::ostream& out)
{
    // Declared first, so the toolkit object lives until after the module's unload call and is
    // destroyed only on return.
    HostToolkit toolkit;
    if (!toolkit.Start()) {
        std::cerr << "deckrun: the toolkit cannot start (no display?)\n";
        return 1;
    }
    out << "JPWDllLoad: " << api.dllLoad() << '\n';
    void* session = nullptr;
    // The temporary document string lasts until the end of this statement, so its pointer is valid
    // only during the call.
    const int32_t begun =
        api.beginSession(BridgeSessionDocument(server, tmpFolder, locale).c_str(), &session);
    out << "JPWBeginSession: " << begun << '\n';
    int32_t result = 0;
    const wchar_t* changes = nullptr;
    const int32_t opened =
        api.openUI(session, nullptr, BridgeJobDocument(server, L"deckrun bridge 1.1").c_str(),
                   &result, &changes);
    out << "JPWOpenUI: " << opened << ", result " << result << '\n';
    // The changes text is read before the session ends, so its pointer is not used after
    // endSession.
    const bool printed = PrintChanges(result, changes, out);
    out << "JPWEndSession: " << api.endSession(session) << '\n';
    out << "JPWDllUnLoad: " << api.dllUnLoad() << '\n';
    // Success needs both a return code of 0 from openUI and printed changes, so a window closed
    // without being accepted gives 1. The other codes are only reported.
    return opened == 0 && printed ? 0 : 1;
}

int RunVersion10(const PropDeckBridgeApi& api, const ScenarioServer& server,
                 const std::string& tmpFolder, const std::string& locale, std::ostream& out)
{
    void* session = nullptr;
    // This version's openUI10 takes no document, so the caption and the jobs must already be in
    // the one that begins the session. Unlike version 1.1, this sequence starts no toolkit here
    // and makes no load or unload calls.
    const std::wstring document =
        Bridge10Document(server, tmpFolder, locale, L"deckrun bridge 1.0");
    const int32_t begun = api.beginSession10(nullptr, document.c_str(), &session);
    out << "JPBeginSession: " << begun << '\n';
    int32_t result = 0;
    const wchar_t* changes = nullptr;
    const int32_t opened = api.openUI10(nullptr, session, nullptr, 0, &result, &changes);
    out << "JPOpenUI (mode 0): " << opened << ", result " << result << '\n';
    const bool printed = PrintChanges(result, changes, out);
    out << "JPEndSession: " << api.endSession10(nullptr, session) << '\n';
    return opened == 0 && printed ? 0 : 1;
}

} // namespace

std::wstring BridgeSessionDocument(const ScenarioServer& server, const std::string& tmpFolder,
                                   const std::string& locale)
{
    XMLTextWriter xml;
    xml.Open(L"JPData");
    xml.Attribute(L"version", L"1.1");
    xml.Open(L"Configuration");
    AddConfiguration(xml, server, tmpFolder, locale);
    xml.Close();
    xml.Close();
    return xml.Take();
}

// JobConfiguration is closed before the jobs are added, which makes ListOfJobs its sibling under
// JPData.
std::wstring BridgeJobDocument(const ScenarioServer& server, const std::wstring& caption)
{
    XMLTextWriter xml;
    xml.Open(L"JPData");
    xml.Attribute(L"version", L"1.1");
    xml.Open(L"JobConfiguration");
    AddWindow(xml, caption);
    xml.Close();
    AddJobs(xml, server);
    xml.Close();
    return xml.Take();
}

std::wstring Bridge10Document(const ScenarioServer& server, const std::string& tmpFolder,
                              const std::string& locale, const std::wstring& caption)
{
    XMLTextWriter xml;
    xml.Open(L"JPData");
    xml.Attribute(L"version", L"1.0");
    xml.Open(L"Configuration");
    // Both sets of attributes go on the same Configuration element, so it must stay open until the
    // second set is written.
    AddConfiguration(xml, server, tmpFolder, locale);
    AddWindow(xml, caption);
    xml.Close();
    AddJobs(xml, server);
    xml.Close();
    return xml.Take();
}

int RunBridgeHost(const std::string& version, const std::string& scenario,
                  const std::string& modulePath, const std::string& locale, std::ostream& out)
{
    // An unknown version returns 2 before anything is loaded or started; failures during
    // preparation return 1.
    if (version != "1.1" && version != "1.0")
        return 2;
    std::string error;
    // Locals are destroyed in reverse order, so the module object goes before the simulator and
    // the scenario data, and all of them outlast the bridge calls.
    ScenarioServer server;
    PrintSimProcess printsim;
    PropDeckLibrary module;
    TemporaryFolder tmpFolder("deckrun-bridge-");
    // Evaluation stops at the first step that fails, so `error` describes that step and later ones
    // are not tried.
    if (!server.Load(scenario, error) || !printsim.Start(DECK_PRINTSIMD, scenario, error) ||
        !module.Open(modulePath, error)) {
        std::cerr << "deckrun: " << error << '\n';
        return 1;
    }
    if (tmpFolder.Path().empty()) {
        std::cerr << "deckrun: cannot make a temporary folder\n";
        return 1;
    }
    // The port is known only once the simulator has started, and it must be set before the first
    // bridge call. The final 1 replaces a value already in the environment.
    setenv("CONCORD_PORT", std::to_string(printsim.Port()).c_str(), 1);
    out << "Print server: 127.0.0.1:" << printsim.Port() << " (" << scenario
        << ")\nModule: " << modulePath << "\nBridge " << version << '\n';
    if (version == "1.1")
        return RunVersion11(module.BridgeApi(), server, tmpFolder.Path(), locale, out);
    return RunVersion10(module.BridgeApi(), server, tmpFolder.Path(), locale, out);
}
