// The worker that makes a server ticket's second connection: counted among the gateway's threads
// from its start on, and idle once the gateway exits.
#include "comm/CThreadConnect.h"
#include "ApplicationProcessorTestAccess.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace {

using namespace quarn_ap_internal_framework;

TEST(ConnectWorker, CountsFromItsStartAndConnectsNothingOnceTheGatewayExits)
{
    CApplicationProcessor gateway;
    CMgrAPThreads& threads = CApplicationProcessorTestAccess::Threads(gateway);
    const int32_t before = threads.GetThreadCount();
    ConcordServerHandle handle{};
    std::recursive_mutex mutex;
    bool connecting = true;
    std::condition_variable_any ended;
    CThreadConnect worker(&gateway, 5, "127.0.0.1", "admin", "secret", "trpc",
                          CThreadConnect::Target{&handle, &mutex, &connecting, &ended});
    ASSERT_EQ(worker.StartCounted(), kApOk);
    EXPECT_EQ(threads.GetThreadCount(), before + 1) << "counted before it has run";
    threads.SetExitSingnal(); // ends its nap
    threads.WaitForThreadsToExit();
    worker.Join();
    EXPECT_EQ(threads.GetThreadCount(), before);
    EXPECT_FALSE(connecting);
    EXPECT_NE(handle.self, &handle) << "no connection made after the exit";
}

} // namespace
