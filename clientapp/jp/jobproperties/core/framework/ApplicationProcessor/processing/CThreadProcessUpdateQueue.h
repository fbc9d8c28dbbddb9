#pragma once

#include "processing/CWorkingThread.h"

namespace quarn_ap_internal_framework {

class CRequestProcessor;

// The update thread: every 100 ms publishes the queued update events, until its processor is
// done, the framework exits or a stop is requested. Its processor counts it in as a running
// framework thread before the start; it counts itself out at its end. Owned and joined by its
// processor.
class CThreadProcessUpdateQueue : public CWorkingThread<CThreadProcessUpdateQueue>
{
public:
    explicit CThreadProcessUpdateQueue(CRequestProcessor& processor) : m_processor(processor) {}

    void operator()();

private:
    CRequestProcessor& m_processor;
};

} // namespace quarn_ap_internal_framework
