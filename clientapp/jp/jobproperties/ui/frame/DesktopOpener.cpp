/*
 * Turns a path or address into an argument vector and spawns the opener with it. Text with a
 * scheme passes unchanged; other text becomes an absolute file URL.
 */
#include "DesktopOpener.h"

#include <wx/filename.h>
#include <wx/filesys.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace {

const char* const OpenerVariable = "DECK_OPENER";
const char* const DefaultOpener = "xdg-open";

// "scheme:" at the start: a letter, then letters, digits, "+", "-" or ".".
bool HasScheme(const wxString& text)
{
    const size_t colon = text.find(':');
    if (colon == wxString::npos || colon == 0 || !wxIsalpha(text[0]))
        return false;
    for (size_t i = 1; i < colon; ++i) {
        const wxUniChar c = text[i];
        if (!wxIsalnum(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

} // namespace

std::string DesktopOpener::GetOpenerProgram()
{
    const char* opener = std::getenv(OpenerVariable);
    // An empty variable counts as unset.
    return opener != nullptr && *opener != '\0' ? opener : DefaultOpener;
}

std::vector<std::string> DesktopOpener::GetArguments(const wxString& pathOrAddress)
{
    wxString target = pathOrAddress;
    if (!HasScheme(target)) {
        wxFileName path(target);
        path.MakeAbsolute();
        target = wxFileSystem::FileNameToURL(path);
    }
    return {GetOpenerProgram(), std::string(target.utf8_str())};
}

bool DesktopOpener::Open(const wxString& pathOrAddress)
{
    if (pathOrAddress.empty())
        return false;
    std::vector<std::string> arguments = GetArguments(pathOrAddress);
    std::vector<char*> argv;
    // The pointers refer to the strings in `arguments`, which must stay unchanged until the spawn
    // returns.
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    // Without a wait the ended child would remain a zombie. The id is captured by value because
    // the thread outlives this call.
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) == -1 && errno == EINTR) {
        }
    }).detach();
    return true;
}
