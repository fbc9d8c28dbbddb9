#pragma once

#include "processing/CWorkingThread.h"

namespace quarn_ap_internal_framework {

class CRequestProcessor;

// The update thread: every 100 ms publishes the queued update events, until its processor is
// done, the framework exits or a stop is requested. It counts itself as a running framework
// thread. Owned and joined by its processor.
class CThreadProcessUpdateQueue : public CWorkingThread<CThreadProcessUpdateQueue>
{
public:
    explicit CThreadProcessUpdateQueue(CRequestProcessor& processor) : m_processor(processor) {}

    void operator()();

private:
    CRequestProcessor& m_processor;
};

} // namespace quarn_ap_internal_framework
