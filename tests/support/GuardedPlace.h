#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cassert>
#include <cstddef>
#include <new>
#include <utility>

// Room for one object on pages of its own that become unreadable once the object has ended, so
// a stale pointer to it faults at its first use in every build instead of quietly reading freed
// memory.
template <class T> class GuardedPlace
{
public:
    GuardedPlace()
        : m_bytes(RoundedToPages(sizeof(T))),
          m_block(mmap(nullptr, m_bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0))
    {
        static_assert(alignof(T) <= 4096, "a page aligns the object");
        if (m_block == MAP_FAILED)
            throw std::bad_alloc();
    }
    ~GuardedPlace()
    {
        if (m_object != nullptr)
            m_object->~T();
        munmap(m_block, m_bytes);
    }
    GuardedPlace(const GuardedPlace&) = delete;
    GuardedPlace& operator=(const GuardedPlace&) = delete;

    template <class... Arguments> T& Make(Arguments&&... arguments)
    {
        assert(m_object == nullptr && "one object at a time");
        m_object = new (m_block) T(std::forward<Arguments>(arguments)...);
        return *m_object;
    }

    // Destroys the object and seals its pages: from here on any access through it faults.
    void End()
    {
        m_object->~T();
        m_object = nullptr;
        mprotect(m_block, m_bytes, PROT_NONE);
    }

    void* Address() const { return m_block; }

private:
    static std::size_t RoundedToPages(std::size_t bytes)
    {
        const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        return (bytes + page - 1) / page * page;
    }

    const std::size_t m_bytes;
    void* const m_block;
    T* m_object = nullptr;
};
