// The current scan event: each scan event of the server replaces its IDs and update entries.
#include "gateway/ApResultCodes.h"
#include "data/CDictionary.h"
#include "events/CScanEvent.h"
#include "gateway/SingletonHolderMod.h"
#include "TestAttributeList.h"

#include <cscan_stubs.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace quarn_ap_internal_framework;
using Entry = IEvent::CUpdateEventData;

// Holds a server handle and a scan event that points at it. Because event.server is the address of
// this object's own server member, a copy would still refer to the original; build it in place and
// keep it alive while its event is in use.
struct TestScanEvent
{
    TestScanEvent(int32_t code, int32_t number, const ConcordAttributes& attributes)
    {
        server.host = const_cast<char*>("scanner host");
        event.eventId = code;
        event.subject = number;
        event.server = &server;
        event.attributes = attributes;
    }

    ConcordServerHandle server{};
    ConcordScanEventEx event{};
};

// Operation, index and text of each update entry, as one line per entry.
std::vector<std::string> Describe(const CScanEvent& scanEvent)
{
    // An operation other than kAddKey is shown as a value. Text is narrowed character by
    // character, which keeps ASCII intact but not wider characters.
    std::vector<std::string> lines;
    for (const Entry& entry : scanEvent.GetUpdateData()) {
        const bool isKey = entry.m_eOperation == Entry::kAddKey;
        const std::wstring& text = isKey ? entry.m_strKey : entry.m_strValue;
        lines.push_back((isKey ? "key " : "value ") +
                        std::to_string(isKey ? entry.m_nKeyIndex : entry.m_nValueIndex) + " " +
                        std::string(text.begin(), text.end()));
    }
    return lines;
}

TEST(ScanEvent, TakesIdsTypeAndEntriesFromEachEvent)
{
    // One object takes all four updates, so each expectation also depends on the updates before
    // it.
    CScanEvent scanEvent;
    // The null value of "state" still yields a value entry, with empty text: "value 1 ".
    TestAttributeList two({{"pages", "4"}, {"state", nullptr}});
    TestScanEvent first(3, 17, *two.get());
    EXPECT_EQ(scanEvent.UpdateFromConcordEvent(&first.event), L"scanner host");
    EXPECT_EQ(scanEvent.GetSourceID(), L"scanner host");
    EXPECT_EQ(scanEvent.GetSubjectID(), L"17");
    EXPECT_EQ(scanEvent.GetScanEventType(), 3);
    const std::vector<std::string> firstEntries{"key 0 pages", "value 0 4", "key 1 state",
                                                "value 1 "};
    EXPECT_EQ(Describe(scanEvent), firstEntries);

    TestAttributeList one({{"done", "yes"}});
    TestScanEvent second(12, -5, *one.get());
    scanEvent.UpdateFromConcordEvent(&second.event);
    EXPECT_EQ(scanEvent.GetSubjectID(), L"-5");
    EXPECT_EQ(scanEvent.GetScanEventType(), 3) << "code 12 keeps the type";
    const std::vector<std::string> secondEntries{"key 0 done", "value 0 yes"};
    EXPECT_EQ(Describe(scanEvent), secondEntries) << "the first event's entries are gone";

    // Code 0 replaces the 3, so zero counts as a real type and not as a missing one.
    TestScanEvent third(0, 1, *one.get());
    scanEvent.UpdateFromConcordEvent(&third.event);
    EXPECT_EQ(scanEvent.GetScanEventType(), 0);
    // A null event answers with an empty string and changes nothing: the subject stays 1 from the
    // third event.
    EXPECT_EQ(scanEvent.UpdateFromConcordEvent(nullptr), L"");
    EXPECT_EQ(scanEvent.GetSubjectID(), L"1");
}

TEST(ScanEvent, NumbersSubListEntriesWithinTheirListAndSkipsUnnamedOnes)
{
    // This list hangs on the entry without a key, so "lost" must not appear: skipping an entry
    // drops its sub list too.
    TestAttributeList lost({{"lost", "x"}});
    TestAttributeList sub({{"width", "210"}, {"height", "297"}});
    TestAttributeList list({{"job", "scan 1"}, {nullptr, "no key", lost.get()},
                            {"size", "A4", sub.get()}, {"end", "1"}});
    CScanEvent scanEvent;
    ASSERT_EQ(scanEvent.AddAttributes(*SingletonHolderMod<CDictionary>::GetInstance(),
                                      list.get(), nullptr),
              kApOk);
    // A sub list follows directly after its parent entry and counts from 0 again, then the outer
    // list goes on with its own number: size is 2, width and height are 0 and 1, end is 3. The
    // skipped entry still uses up index 1.
    const std::vector<std::string> expected{
        "key 0 job",    "value 0 scan 1", "key 2 size",  "value 2 A4", "key 0 width",
        "value 0 210", "key 1 height",   "value 1 297", "key 3 end",  "value 3 1"};
    EXPECT_EQ(Describe(scanEvent), expected);
    EXPECT_EQ(scanEvent.AddAttributes(*SingletonHolderMod<CDictionary>::GetInstance(), nullptr,
                                      nullptr),
              kApNullParameter);
}

} // namespace
