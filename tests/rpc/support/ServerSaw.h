#pragma once
// What a test's handler saw on the server's connection thread, read back by the test's own
// thread under a lock.

#include <concord/OperationFingerprints.h>

#include <cstddef>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

template <typename T> class ServerSaw
{
public:
    void Add(T value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_values.push_back(std::move(value));
    }

    std::vector<T> All()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_values;
    }

private:
    std::mutex m_mutex;
    std::vector<T> m_values; // guarded by m_mutex
};

// The fingerprint an operation sends when its client does not ask for the server's answer.
template <std::size_t N>
std::string SecondFingerprint(const concord::OperationFingerprints (&list)[N],
                              const std::string& operation)
{
    for (const concord::OperationFingerprints& entry : list)
        if (operation == entry.name)
            return entry.second;
    return {};
}
