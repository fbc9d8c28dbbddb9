#pragma once

#include <iosfwd>
#include <string>

struct ScenarioServer;
struct PropDeckBridgeApi;

// The host documents of the bridge roads for a print server at 127.0.0.1 (the connection layer
// takes its port from CONCORD_PORT): the server's user, the temporary folder and the locale;
// every job of the server, its settings read from the server, in a window titled `caption`.
// Version 1.0 takes both in one document.
std::wstring BridgeSessionDocument(const ScenarioServer& server, const std::string& tmpFolder,
                                   const std::string& locale);
std::wstring BridgeJobDocument(const ScenarioServer& server, const std::wstring& caption);
std::wstring Bridge10Document(const ScenarioServer& server, const std::string& tmpFolder,
                              const std::string& locale, const std::wstring& caption);

// Drives the module's host bridge `version` ("1.1" or "1.0") as a host without a connection of
// its own does, against printsimd serving `scenario`: one session, one window over the
// scenario's jobs (titled "deckrun bridge " and the version), then the end of everything.
// Version 1.1 runs the host's own toolkit; 1.0 lets the module start one. The session asks for
// `locale` ("en", "de", ...), the language of the module's window. Prints each call's
// result and the changed-settings XML. 0 when the window was accepted and the XML came back;
// 1 when the scenario, the server, the module or the toolkit cannot be used or the window was
// not accepted; 2 for an unknown version.
int RunBridgeHost(const std::string& version, const std::string& scenario,
                  const std::string& modulePath, const std::string& locale, std::ostream& out);
