#pragma once
// A working set kept per thread from call to call. A call may still come after its thread's
// thread_local objects have ended (a destructor of a static object that marshals at exit, or
// of a thread_local made before the set): it then works with a set of its own, made for it and
// freed when its lease ends, never with the ended one.

#include <memory>

namespace ccore {

template <typename T>
class PerThread
{
public:
    class Lease
    {
    public:
        Lease()
        {
            if (t_ended) {
                m_own = std::make_unique<T>();
                m_value = m_own.get();
            } else {
                thread_local Owner owner;
                m_value = &owner.value;
            }
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        T& operator*() const { return *m_value; }
        T* operator->() const { return m_value; }

    private:
        std::unique_ptr<T> m_own;
        T* m_value = nullptr;
    };

private:
    struct Owner
    {
        T value;
        ~Owner() { t_ended = true; }
    };
    static inline thread_local bool t_ended = false;
};

} // namespace ccore
