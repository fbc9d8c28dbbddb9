#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

// A standard port B for a test, chosen so that B plus each offset (0, 1, 10000, 20000, ...)
// is free on 127.0.0.1 now: the ports whose remainder by 10000 is the standard port's, and
// their neighbours. Point connects at it with CONCORD_PORT. The ports stay claimed against the
// other test programs until the process ends.
uint16_t ChooseStandardPort(std::initializer_list<int> offsets);

// A standard port for one test (ChooseStandardPort; 0 when no family is free). When the object
// ends, the family goes back to this process's free families, and the next lease of the same
// offsets takes it again once all its ports are free: a test program repeated without end
// claims no more families than it has tests at once, where a claim per test would use up the
// ports. End it after the servers on the family.
class StandardPortLease
{
public:
    explicit StandardPortLease(std::initializer_list<int> offsets);
    ~StandardPortLease();
    StandardPortLease(const StandardPortLease&) = delete;
    StandardPortLease& operator=(const StandardPortLease&) = delete;

    uint16_t Port() const { return m_port; }

private:
    const std::vector<int> m_offsets;
    const uint16_t m_port;
};
