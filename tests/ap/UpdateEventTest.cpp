// Update events and their entries, and the subscriber and publisher records.
#include "gateway/ApResultCodes.h"
#include "events/CEvent.h"
#include "events/CPublisher.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace quarn_ap_internal_framework;
using Entry = IEvent::CUpdateEventData;

// The event is const, so this also needs the read-only overload of GetUpdateData; the copy test
// below changes entries through the other one.
TEST(UpdateEvent, StartsWithoutTypeIdsOrUpdates)
{
    const CEvent event;
    EXPECT_EQ(event.GetType(), kSubscriptionNone);
    EXPECT_EQ(event.GetSourceID(), L"");
    EXPECT_EQ(event.GetSubjectID(), L"");
    EXPECT_TRUE(event.GetUpdateData().empty());
}

// An event for all jobs does not count as one for active jobs: IsType neither tests bits nor
// treats one type as part of another.
TEST(UpdateEvent, ComparesTypesForEqualityOnly)
{
    CEvent event;
    event.SetType(kSubscriptionJobs);
    EXPECT_TRUE(event.IsType(kSubscriptionJobs));
    EXPECT_FALSE(event.IsType(kSubscriptionJobsActive));
    EXPECT_FALSE(event.IsType(kSubscriptionNone));
}

// Each of the four update methods appends one entry tagged with its operation, in call order.
// Fields an operation does not use keep their defaults: -1 for an index and an empty string for a
// text.
TEST(UpdateEvent, EachUpdateAppendsOneEntry)
{
    struct Expected
    {
        Entry::Operation operation;
        int16_t keyIndex;
        int16_t valueIndex;
        const wchar_t* key;
        const wchar_t* keyContext;
        const wchar_t* value;
        const wchar_t* valueContext;
    };
    CEvent event;
    event.AddKey(3, L"PageSize", L"keys");
    // The same number 3 goes to the value index here but to the key index in AddKey above, so the
    // expected rows differ in which index is -1.
    event.AddValue(3, L"A4", L"values");
    // The index names the key, while the text is the new value: 4 lands in the key index and
    // "Letter" in the value, with the key text left empty.
    event.UpdateKeyValue(4, L"Letter", L"update");
    event.UpdateKeyValueByIndex(2, 5);
    const Expected expected[] = {
        {Entry::kAddKey, 3, -1, L"PageSize", L"keys", L"", L""},
        {Entry::kAddValue, -1, 3, L"", L"", L"A4", L"values"},
        {Entry::kUpdateKeyValue, 4, -1, L"", L"", L"Letter", L"update"},
        {Entry::kUpdateKeyValueByIndex, 2, 5, L"", L"", L"", L""},
    };
    const std::vector<Entry>& entries = event.GetUpdateData();
    // Fatal on a mismatch, because the loop below uses the same index for both lists.
    ASSERT_EQ(entries.size(), std::size(expected));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].m_eOperation, expected[i].operation);
        EXPECT_EQ(entries[i].m_nKeyIndex, expected[i].keyIndex);
        EXPECT_EQ(entries[i].m_nValueIndex, expected[i].valueIndex);
        EXPECT_EQ(entries[i].m_strKey, expected[i].key);
        EXPECT_EQ(entries[i].m_strKeyContext, expected[i].keyContext);
        EXPECT_EQ(entries[i].m_strValue, expected[i].value);
        EXPECT_EQ(entries[i].m_strValueContext, expected[i].valueContext);
        EXPECT_TRUE(entries[i].m_vNested.empty());
    }
}

// Changes one copy at every depth and then looks at the original and at an assigned event, which
// must both still hold the first data.
TEST(UpdateEvent, CopiesAreDeep)
{
    CEvent original;
    original.SetType(kSubscriptionJobs);
    original.SetSourceID(L"server");
    original.SetSubjectID(L"1041");
    original.SetSpecificEventType(129);
    original.AddKey(0, L"status", L"");
    // An entry inside an entry shows whether the copy goes down a second level.
    original.GetUpdateData()[0].m_vNested.push_back(Entry{});

    CEvent copy = original;
    // Three kinds of change follow: a text in an entry, a text in its nested entry, and one more
    // entry in the list. Shared storage at any of these levels would show in the original.
    copy.GetUpdateData()[0].m_strKey = L"changed";
    copy.GetUpdateData()[0].m_vNested[0].m_strValue = L"changed";
    copy.AddValue(0, L"printed", L"");
    CEvent assigned;
    // The target already has an entry, so assignment has to replace the list. Appending would give
    // two entries, with "earlier" first.
    assigned.AddKey(9, L"earlier", L"");
    assigned = original;

    for (const CEvent* event : {&original, &assigned}) {
        EXPECT_EQ(event->GetSourceID(), L"server");
        EXPECT_EQ(event->GetSubjectID(), L"1041");
        EXPECT_EQ(event->GetSpecificEventType(), 129);
        ASSERT_EQ(event->GetUpdateData().size(), 1u);
        EXPECT_EQ(event->GetUpdateData()[0].m_strKey, L"status");
        ASSERT_EQ(event->GetUpdateData()[0].m_vNested.size(), 1u);
        EXPECT_EQ(event->GetUpdateData()[0].m_vNested[0].m_strValue, L"");
    }
}

// A subscriber without a callback contributes nothing to the list, and a refused null leaves the
// callback set earlier in place.
TEST(Subscriber, RefusesANullCallback)
{
    const SubscriberCallback callback = [](CEvent&) {};
    CSubscriber subscriber(kSubscriptionJobs, 1);
    std::vector<const SubscriberCallback*> callbacks;
    subscriber.GetNotificationFunctor(callbacks);
    EXPECT_TRUE(callbacks.empty());
    EXPECT_EQ(subscriber.SetCallback(nullptr), kApSubscriberCallbackNull);
    EXPECT_EQ(subscriber.SetCallback(&callback), kApOk);
    EXPECT_EQ(subscriber.SetCallback(nullptr), kApSubscriberCallbackNull);
    subscriber.GetNotificationFunctor(callbacks);
    // The subscriber hands back the very address it was given, not a copy, so the callback object
    // must live as long as the subscriber can be asked for it.
    EXPECT_EQ(callbacks, std::vector<const SubscriberCallback*>{&callback});
}

TEST(Publisher, CollectsCallbacksInSubscriptionOrderSkippingNullOnes)
{
    const SubscriberCallback first = [](CEvent&) {};
    const SubscriberCallback third = [](CEvent&) {};
    CSubscriber subscribers[] = {{kSubscriptionJobs, 1}, {kSubscriptionJobs, 2},
                                 {kSubscriptionJobs, 3}};
    // Subscriber 2 gets no callback. It stays in the publisher's list but is skipped when
    // callbacks are collected, and the call still returns kApOk.
    subscribers[0].SetCallback(&first);
    subscribers[2].SetCallback(&third);
    // Declared after the subscribers, so it is destroyed before the objects its list points to.
    CPublisher publisher;
    publisher.SetSubscriptionType(kSubscriptionJobs);
    for (CSubscriber& subscriber : subscribers)
        publisher.AddSubscriber(&subscriber);
    std::vector<const SubscriberCallback*> callbacks;
    EXPECT_EQ(publisher.GetNotificationFunctors(callbacks), kApOk);
    EXPECT_EQ(callbacks, (std::vector<const SubscriberCallback*>{&first, &third}));
}

TEST(Publisher, RemovesByIdAndReportsUnknownIds)
{
    CSubscriber subscribers[] = {{kSubscriptionLog, 4}, {kSubscriptionLog, 5}};
    const SubscriberCallback callback = [](CEvent&) {};
    // Only subscriber 5 has a callback, so the callbacks collected after the removal tell which of
    // the two is left.
    subscribers[1].SetCallback(&callback);
    CPublisher publisher;
    EXPECT_EQ(publisher.RemoveSubscriber(4), kApSubscriberNotFound) << "empty list";
    publisher.AddSubscriber(&subscribers[0]);
    publisher.AddSubscriber(&subscribers[1]);
    EXPECT_EQ(publisher.RemoveSubscriber(6), kApSubscriberNotFound);
    // Removal also takes the subscriber itself in place of its id.
    EXPECT_EQ(publisher.RemoveSubscriber(subscribers[0]), kApOk);
    EXPECT_FALSE(publisher.IsEmpty());
    std::vector<const SubscriberCallback*> callbacks;
    publisher.GetNotificationFunctors(callbacks);
    EXPECT_EQ(callbacks, std::vector<const SubscriberCallback*>{&callback});
    // One subscriber is still listed at this point, so ExitProc has something to clear.
    EXPECT_EQ(publisher.ExitProc(), kApOk);
    EXPECT_TRUE(publisher.IsEmpty());
    EXPECT_EQ(subscribers[1].GetID(), 5) << "subscribers are dropped, never deleted";
}

} // namespace
