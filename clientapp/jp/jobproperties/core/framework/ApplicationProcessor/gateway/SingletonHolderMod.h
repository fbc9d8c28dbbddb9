#pragma once

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace quarn_ap_internal_framework {

// Phoenix lifetime: the holder's DestroySingleton runs once at process exit, registered when the
// first object is made; an object re-created after a destruction is destroyed by that same
// registration.
struct PhoenixSingleton
{
    static void ScheduleDestruction(void (*destroy)()) { std::atexit(destroy); }
};

// Holds the one object of class T of the process, made with new on first use and made again on
// the first use after DestroySingleton. Creation runs under one lock per T, so threads racing
// through GetInstance get the same object, constructed once. DestroySingleton takes no lock:
// it must not race with users of the object.
template <class T, class Lifetime = PhoenixSingleton> class SingletonHolderMod
{
public:
    SingletonHolderMod() = delete;

    static T* GetInstance()
    {
        T* instance = m_pInstance.load(std::memory_order_acquire);
        return instance != nullptr ? instance : MakeInstance();
    }

    // Whether an object is held now; never makes one.
    static bool HasInstance() { return m_pInstance.load(std::memory_order_acquire) != nullptr; }

    static T* MakeInstance()
    {
        std::lock_guard<std::recursive_mutex> lock(ClassLevelLock());
        if (m_pInstance.load(std::memory_order_relaxed) == nullptr) {
            m_bDestroyed.store(false, std::memory_order_relaxed);
            m_pInstance.store(new T, std::memory_order_release);
            if (!m_bExitScheduled) {
                m_bExitScheduled = true;
                Lifetime::ScheduleDestruction(&SingletonHolderMod::DestroySingleton);
            }
        }
        return m_pInstance.load(std::memory_order_relaxed);
    }

    // Deletes the object once; later calls do nothing until a new object exists. A holder that
    // never held an object is only marked destroyed.
    static void DestroySingleton()
    {
        if (m_bDestroyed.load(std::memory_order_relaxed))
            return;
        delete m_pInstance.load(std::memory_order_acquire);
        m_pInstance.store(nullptr, std::memory_order_release);
        m_bDestroyed.store(true, std::memory_order_relaxed);
    }

private:
    // Made on first use, so it exists before any creation, whatever the order of static
    // initialisation; never destroyed, so it outlives every exit-time destruction.
    static std::recursive_mutex& ClassLevelLock()
    {
        static auto* lock = new std::recursive_mutex;
        return *lock;
    }

    static inline std::atomic<T*> m_pInstance{nullptr};
    static inline std::atomic<bool> m_bDestroyed{false};
    static inline bool m_bExitScheduled = false;  // guarded by ClassLevelLock()
};

} // namespace quarn_ap_internal_framework
