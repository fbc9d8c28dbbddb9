#pragma once
// printsimd as a process of its own for tests: its port from its first line, its log lines after
// it, SIGUSR1 to play its scenario's timeline; stopped with SIGTERM when the object goes.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

class PrintSimdProcess
{
public:
    // Port 0: one of the system's choice.
    PrintSimdProcess(const char* program, const std::string& scenario, uint16_t port = 0)
    {
        const std::string portText = std::to_string(port);
        int out[2];
        if (pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const char* const arguments[] = {program, scenario.c_str(), portText.c_str(), nullptr};
        if (posix_spawn(&m_child, program, &actions, nullptr,
                        const_cast<char* const*>(arguments), environ) != 0)
            m_child = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        m_output = fdopen(out[0], "r");
    }
    ~PrintSimdProcess()
    {
        if (m_child > 0) {
            kill(m_child, SIGTERM);
            waitpid(m_child, nullptr, 0);
        }
        if (m_output != nullptr)
            std::fclose(m_output);
    }
    PrintSimdProcess(const PrintSimdProcess&) = delete;
    PrintSimdProcess& operator=(const PrintSimdProcess&) = delete;

    uint16_t Port()
    {
        char line[128];
        unsigned port = 0;
        return std::fgets(line, sizeof line, m_output) != nullptr &&
                       std::sscanf(line, "printsim listening on 127.0.0.1:%u", &port) == 1
                   ? static_cast<uint16_t>(port)
                   : 0;
    }
    void Play() { kill(m_child, SIGUSR1); }
    // The log lines up to and with `last`; all there are when the output ends first.
    std::vector<std::string> LinesUntil(const std::string& last)
    {
        std::vector<std::string> lines;
        char line[512];
        while (std::fgets(line, sizeof line, m_output) != nullptr) {
            std::string text(line);
            if (!text.empty() && text.back() == '\n')
                text.pop_back();
            lines.push_back(text);
            if (text == last)
                break;
        }
        return lines;
    }

private:
    pid_t m_child = -1;
    FILE* m_output = nullptr;
};
