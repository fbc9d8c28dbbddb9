/*
 * Sets up a simulated print server and the loaded module, and stops at the first step that fails,
 * so the error text tells of that step. The session attributes then point a host at this server on
 * the loopback address.
 */
#include "BridgeTestHost.h"

#include "BridgeDocuments.h"
#include "FileContents.h"

#include <wx/string.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using bridge_documents::Attribute;

BridgeTestHost::BridgeTestHost()
{
    if (m_scenario.Scenario().empty()) {
        m_error = "cannot copy the bridge scenario";
        return;
    }
    if (!m_printsim.Start(DECK_PRINTSIMD, m_scenario.Scenario(), m_error) ||
        !m_module.Open(DECK_PROPDECK_MODULE, m_error))
        return;
    // The last argument overwrites an earlier value, so a second host in the same process
    // publishes its own port.
    setenv("CONCORD_PORT", std::to_string(m_printsim.Port()).c_str(), 1);
}

std::wstring BridgeTestHost::ServerAttributes() const
{
    const std::string folder = m_scenario.Folder();
    return Attribute(L"ServerIPAddress", L"127.0.0.1") + Attribute(L"UserID", L"operator") +
           Attribute(L"Pswd", L"operator") + Attribute(L"Locale", L"en") +
           Attribute(L"Encoding", L"UTF8") +
           Attribute(L"TemporaryPath", wxString::FromUTF8(folder).ToStdWstring());
}

std::string BridgeGolden(const std::string& name)
{
    return FileContents(FixturesDir() + "/bridge/" + name);
}

std::string Utf8Of(const wchar_t* text)
{
    return std::string(wxString(text).ToUTF8());
}
