#pragma once
// Keeps the calling thread on the processor it runs on while the scope lasts. Threads it starts
// meanwhile inherit that processor and keep it; the caller gets its former set back at the end.

#include <pthread.h>
#include <sched.h>

class OneProcessor
{
public:
    OneProcessor()
    {
        pthread_getaffinity_np(pthread_self(), sizeof m_before, &m_before);
        CPU_ZERO(&m_one);
        const int current = sched_getcpu();
        CPU_SET(current >= 0 ? current : 0, &m_one);
        pthread_setaffinity_np(pthread_self(), sizeof m_one, &m_one);
    }
    ~OneProcessor() { pthread_setaffinity_np(pthread_self(), sizeof m_before, &m_before); }
    OneProcessor(const OneProcessor&) = delete;
    OneProcessor& operator=(const OneProcessor&) = delete;

    const cpu_set_t& Processor() const { return m_one; }
    const cpu_set_t& Before() const { return m_before; }

private:
    cpu_set_t m_before;
    cpu_set_t m_one;
};
