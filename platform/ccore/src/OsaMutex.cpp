// osa mutexes are binary semaphores: the auto-reconnect signal is taken on the connecting
// thread and given by a watcher or the runtime's reader thread.
#include <ccore/ccore.h>

#include <condition_variable>
#include <mutex>

namespace {

class BinarySemaphore
{
public:
    explicit BinarySemaphore(bool isFree) : m_free(isFree) {}

    void Take()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_released.wait(lock, [this] { return m_free; });
        m_free = false;
    }

    bool TryTake()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_free)
            return false;
        m_free = false;
        return true;
    }

    // Notifies under the lock: the taker may destroy the semaphore as soon as it has it.
    void Give()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_free = true;
        m_released.notify_one();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_free; // guarded by m_mutex
};

} // namespace

extern "C" {

CCORE_API void* osa_mutex_create(int32_t initiallyFree)
{
    return new (std::nothrow) BinarySemaphore(initiallyFree != 0);
}

CCORE_API int32_t osa_mutex_take(void* mutex)
{
    if (mutex == nullptr)
        return -1;
    static_cast<BinarySemaphore*>(mutex)->Take();
    return 0;
}

CCORE_API int32_t osa_mutex_trytake(void* mutex)
{
    if (mutex == nullptr)
        return -1;
    return static_cast<BinarySemaphore*>(mutex)->TryTake() ? 0 : 1;
}

CCORE_API int32_t osa_mutex_give(void* mutex)
{
    if (mutex == nullptr)
        return -1;
    static_cast<BinarySemaphore*>(mutex)->Give();
    return 0;
}

CCORE_API void osa_mutex_destroy(void* mutex) { delete static_cast<BinarySemaphore*>(mutex); }

} // extern "C"
