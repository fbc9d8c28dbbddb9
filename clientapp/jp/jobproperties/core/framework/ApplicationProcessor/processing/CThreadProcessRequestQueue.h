#pragma once

#include "processing/CWorkingThread.h"

namespace quarn_ap_internal_framework {

class CRequestProcessor;

// The request thread: drives the queued requests on, until its processor is done, the framework
// exits or a stop is requested; then marks what is left cancelled. Its processor counts it in as
// a running framework thread before the start; it counts itself out at its end. Owned and
// joined by its processor.
class CThreadProcessRequestQueue : public CWorkingThread<CThreadProcessRequestQueue>
{
public:
    explicit CThreadProcessRequestQueue(CRequestProcessor& processor) : m_processor(processor) {}

    void operator()();

private:
    CRequestProcessor& m_processor;
};

} // namespace quarn_ap_internal_framework
