/*
 * Starts the editor as a child process and blocks the caller until that child has ended.
 */
#include "WorkflowEditor.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

bool RunWorkflowEditor(const std::string& editor, const std::string& workflowFile,
                       const std::string& resultFile)
{
    // The argument vector takes pointers to non-const characters, hence the writable copies.
    std::string program = editor;
    std::string first = workflowFile;
    std::string second = resultFile;
    char* arguments[] = {program.data(), first.data(), second.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, editor.c_str(), nullptr, nullptr, arguments, environ) != 0)
        return false;
    int status = 0;
    // A signal can interrupt the wait; trying again keeps the child from being left unreaped.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
