#pragma once

#include "processing/CWorkingThread.h"

namespace quarn_ap_internal_framework {

class CRequestProcessor;

// The request thread: every 100 ms drives each queued request one step on, until its processor
// is done, the framework exits or a stop is requested; then marks what is left cancelled. It
// counts itself as a running framework thread. Owned and joined by its processor.
class CThreadProcessRequestQueue : public CWorkingThread<CThreadProcessRequestQueue>
{
public:
    explicit CThreadProcessRequestQueue(CRequestProcessor& processor) : m_processor(processor) {}

    void operator()();

private:
    CRequestProcessor& m_processor;
};

} // namespace quarn_ap_internal_framework
