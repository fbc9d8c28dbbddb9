#pragma once

#include <wx/string.h>

#include <string>
#include <vector>

// Opens a file or a web address with the desktop's opener: the program named by the environment
// variable DECK_OPENER, else "xdg-open", started without a shell and without waiting for it.
// Any thread.
class DesktopOpener
{
public:
    static std::string GetOpenerProgram();
    // The opener's argument vector: the program, then the address as it is, or a path as a
    // "file://" URL of its absolute form, so that no argument starts with "-".
    static std::vector<std::string> GetArguments(const wxString& pathOrAddress);
    // Starts the opener; false when it could not be started. A reaper thread collects its exit.
    static bool Open(const wxString& pathOrAddress);
};
