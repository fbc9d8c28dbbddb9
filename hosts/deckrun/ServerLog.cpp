/*
 * A reader thread turns the stream's lines into a growing list, while callers copy that list or
 * sleep on the condition variable until a line turns up or the stream ends. One mutex guards the
 * list and the end flag, and a wake-up follows each change.
 */
#include "ServerLog.h"

#include <algorithm>

namespace {

// A longer line comes in pieces; printsimd's lines are short.
constexpr int MaxLineBytes = 1024;

} // namespace

// m_reader is declared last, so the mutex, list and flag exist before the thread starts.
ServerLog::ServerLog(FILE* output) : m_output(output), m_reader([this] { Read(); }) {}

ServerLog::~ServerLog()
{
    // The reader uses the stream until fgets returns null, so closing has to wait for it.
    m_reader.join();
    std::fclose(m_output);
}

void ServerLog::Read()
{
    char buffer[MaxLineBytes];
    while (std::fgets(buffer, sizeof buffer, m_output) != nullptr) {
        std::string line(buffer);
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lines.push_back(std::move(line));
        }
        m_arrived.notify_all();
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ended = true;
    }
    m_arrived.notify_all();
}

std::vector<std::string> ServerLog::Lines() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
}

bool ServerLog::HasEnded() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ended;
}

bool ServerLog::WaitFor(const std::string& line, std::chrono::milliseconds limit) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto came = [&] { return std::find(m_lines.begin(), m_lines.end(), line) != m_lines.end(); };
    // The whole list is searched, so a line that came before the call counts too.
    m_arrived.wait_for(lock, limit, [&] { return m_ended || came(); });
    return came();
}
