// Presentations of update events and the provider they share.
#include "events/CEvent.h"
#include "events/CProviderJobInfo.h"
#include "events/PresentationFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace quarn_ap_internal_framework;

// Both presentations share ownership of one provider, and the weak_ptr watches it without adding
// to the count, so it expires exactly when the last owner lets go.
TEST(Presentation, SharesItsProviderUntilTheLastHolderLetsGo)
{
    std::unique_ptr<IPresentation> first = CreatePresentationActiveJobs();
    std::unique_ptr<IPresentation> second = CreatePresentationActivityMonitor();
    EXPECT_EQ(first->GetProvider(), nullptr);
    auto provider = std::make_shared<CProviderJobInfo>();
    const std::weak_ptr<IProvider> watch = provider;
    EXPECT_EQ(first->SetProvider(provider), 0);
    second->SetProvider(provider);
    // The test's own reference has to go first, or the provider would outlive both presentations
    // and the last check could not pass.
    provider.reset();

    first.reset();
    EXPECT_FALSE(watch.expired());
    // By now second is the only holder, so replacing its provider must release the old one.
    second->SetProvider(std::make_shared<CProviderJobInfo>());
    EXPECT_TRUE(watch.expired()) << "the previous provider ends with its last holder";
}

TEST(Presentation, ActivityMonitorWritesThreeLinesBeforeTheDump)
{
    CEvent event;
    event.SetSourceID(L"srv");
    const std::unique_ptr<IPresentation> monitor = CreatePresentationActivityMonitor();
    testing::internal::CaptureStdout();
    EXPECT_EQ(monitor->UpdateNotification(event), 0);
    // The whole output is compared, so nothing of the event, not even its source ID, may follow
    // the dump heading on stdout.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nCPresentationActivityMonitor received update event\nEvent dump:\n");

    const std::unique_ptr<IPresentation> activeJobs = CreatePresentationActiveJobs();
    testing::internal::CaptureStdout();
    EXPECT_EQ(activeJobs->UpdateNotification(event), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(Presentation, ProviderKeepsItsPresentationsAndAnswersNoData)
{
    CProviderJobInfo provider;
    std::shared_ptr<IPresentation> presentation = CreatePresentationActiveJobs();
    const std::weak_ptr<IPresentation> watch = presentation;
    EXPECT_EQ(provider.SetPresentation(presentation), 0);
    presentation.reset();
    EXPECT_FALSE(watch.expired()) << "the provider holds a counted copy";

    for (const char* key : {"", "status", "anything"}) {
        // A fresh marker for each key shows that 0 comes back while the output stays unwritten:
        // the result code alone does not tell a caller that a value was found.
        std::string value = "untouched";
        EXPECT_EQ(provider.GetData(key, value), 0);
        EXPECT_EQ(value, "untouched") << key;
    }
    EXPECT_EQ(provider.SetData(), 0);
}

} // namespace
