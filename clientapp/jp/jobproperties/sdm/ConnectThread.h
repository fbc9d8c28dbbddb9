#pragma once

#include "InitThread.h"

// The worker of a first run started by SDMConnect: the same run as an InitThread's.
class ConnectThread final : public InitThread
{
public:
    using InitThread::InitThread;
};
