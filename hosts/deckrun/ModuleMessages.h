#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// What the module writes on standard error while this object lives passes through it: every
// byte goes on to standard error as it comes, and the module's word that a device's description
// file did not load ("JPServer <n>: device <d>: the description file "<path>" did not load", and
// the reason when it gives one) is kept. Meanwhile standard error is a pipe, read by a thread of
// this object's own. Made and ended on the main thread, around the module's work; the module's
// threads may write at any time.
class ModuleMessages
{
public:
    // Inert, passing nothing through, when standard error cannot be replaced.
    ModuleMessages();
    ~ModuleMessages();
    ModuleMessages(const ModuleMessages&) = delete;
    ModuleMessages& operator=(const ModuleMessages&) = delete;

    // Puts standard error back and reads what was written before; later calls do nothing.
    void End();
    // One line per device whose file the module did not load, by device: "device <d>: the
    // description file <path> " and what deckrun finds wrong with the file ("is empty", ...), or
    // else the module's words ("did not load", with its reason). Complete once End() returned.
    std::vector<std::string> UnloadedFiles() const;

private:
    void Read();
    void Take(const char* bytes, std::size_t count);
    void Note(const std::string& line);

    int m_standardError = -1; // the process's own standard error while the pipe stands in
    int m_pipe = -1;          // the pipe's read end
    int m_wakeRead = -1;      // readable once End() wants the reader to finish
    int m_wakeWrite = -1;
    std::string m_line; // the line read so far; the reader's own
    mutable std::mutex m_mutex;
    std::map<std::size_t, std::string> m_unloaded; // guarded by m_mutex
    std::thread m_reader; // declared last, so it starts after the members it uses
};
