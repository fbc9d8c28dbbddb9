/*
 * Tests the list of printers found by service search, and the checks on printer addresses and
 * names. A fake browser takes the place of the network: Restart begins a search, Find reports
 * services, and Answer replies to the one being resolved. The list resolves services one after the
 * other and shows its rows when the pass is over. Tests compare rows as pairs of name and address,
 * so a sort that separates the two is noticed.
 */
#include "printers/BonjourServiceList.h"

#include "FakeServiceBrowser.h"
#include "printers/PrinterAddressCheck.h"
#include "support/DisplayText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

Rows RowsOf(const BonjourServiceList& list)
{
    Rows rows;
    for (const BonjourServiceList::Row& row : list.Rows())
        rows.emplace_back(row.name, row.address);
    return rows;
}

// A list that has found and resolved the services with the answers, in order.
struct ResolvedList
{
    ResolvedList(const std::vector<std::string>& names,
                 const std::vector<std::optional<std::string>>& answers)
    {
        list.Restart();
        browser.Find(names);
        for (const std::optional<std::string>& answer : answers)
            browser.Answer(answer);
    }

    // Must stay declared before the list: members are built in this order and destroyed in
    // reverse, and the list is constructed with the browser.
    FakeServiceBrowser browser;
    BonjourServiceList list{browser};
};

} // namespace

TEST(BonjourServiceList, ListsPairsOnlyOnceEveryServiceIsResolvedSkippingThoseWithoutIPv4)
{
    FakeServiceBrowser browser;
    BonjourServiceList list(browser);
    int changes = 0;
    list.SetOnChanged([&changes] { ++changes; });
    list.Restart();
    EXPECT_EQ(browser.searches, std::vector<std::string>{"_printer._tcp."});
    browser.Find({"Calder A", "Unresolvable", "IPv6 only", "Calder B"});
    EXPECT_EQ(browser.resolving, "Calder A");
    // The first answer alone shows no row, since three services are still to be resolved.
    browser.Answer("192.168.7.20");
    EXPECT_TRUE(list.Rows().empty());
    EXPECT_TRUE(list.IsPassRunning());
    // An empty answer means no usable address. The service is left out of the rows, but the pass
    // goes on to the next one.
    browser.Answer(std::nullopt);
    browser.Answer(std::nullopt);
    browser.Answer("192.168.7.21");
    EXPECT_FALSE(list.IsPassRunning());
    EXPECT_EQ(RowsOf(list), (Rows{{"Calder A", "192.168.7.20"}, {"Calder B", "192.168.7.21"}}));
    EXPECT_EQ(browser.resolved,
              (std::vector<std::string>{"Calder A", "Unresolvable", "IPv6 only", "Calder B"}));
    // A lower bound, so the list may report more changes than the test needs.
    EXPECT_GE(changes, 2);
    EXPECT_EQ(list.NameForAddress("192.168.7.21"), "Calder B");
    EXPECT_EQ(list.NameForAddress("192.168.7.99"), "");
}

TEST(BonjourServiceList, SortsAddressesAsTextAscendingThenDescendingKeepingPairs)
{
    ResolvedList resolved({"Nine", "Ten", "Twin", "Twin"},
                          {"10.0.0.9", "10.0.0.10", "10.0.0.2", "10.0.0.3"});
    BonjourServiceList& list = resolved.list;
    EXPECT_TRUE(list.SortBy(BonjourServiceList::Column::Address));
    EXPECT_EQ(RowsOf(list), (Rows{{"Ten", "10.0.0.10"},
                                 {"Twin", "10.0.0.2"},
                                 {"Twin", "10.0.0.3"},
                                 {"Nine", "10.0.0.9"}}));
    // The same column again turns the order round and returns false.
    EXPECT_FALSE(list.SortBy(BonjourServiceList::Column::Address));
    EXPECT_EQ(RowsOf(list), (Rows{{"Nine", "10.0.0.9"},
                                 {"Twin", "10.0.0.3"},
                                 {"Twin", "10.0.0.2"},
                                 {"Ten", "10.0.0.10"}}));
    // Duplicate names keep their own addresses.
    EXPECT_TRUE(list.SortBy(BonjourServiceList::Column::Name));
    EXPECT_EQ(RowsOf(list), (Rows{{"Nine", "10.0.0.9"},
                                 {"Ten", "10.0.0.10"},
                                 {"Twin", "10.0.0.3"},
                                 {"Twin", "10.0.0.2"}}));
}

TEST(BonjourServiceList, ARemovedServiceLeavesThePassGoingAndStaleAnswersAreIgnored)
{
    FakeServiceBrowser browser;
    BonjourServiceList list(browser);
    list.Restart();
    browser.Find({"First", "Second", "Third"});
    browser.Delegate()->didResolveAddress("Third", std::string("10.0.0.3")); // not asked yet
    browser.Answer("10.0.0.1");
    // "Second" is the service being resolved at this point. Its removal must move the pass on to
    // "Third", or the pass would wait for an answer that doesn't come.
    browser.Delegate()->didRemoveService("Second", false);
    EXPECT_EQ(browser.resolving, "Third");
    browser.Answer("10.0.0.3");
    EXPECT_EQ(RowsOf(list), (Rows{{"First", "10.0.0.1"}, {"Third", "10.0.0.3"}}));
    // After the pass a removal takes out the service's row and leaves the others in place.
    browser.Delegate()->didRemoveService("First", false);
    EXPECT_EQ(RowsOf(list), (Rows{{"Third", "10.0.0.3"}}));
    // A service found later starts a new pass over all of them.
    browser.Find({"Fourth"});
    // The rows are emptied until the new pass ends. The removed services are not asked again, so
    // two answers complete it.
    EXPECT_TRUE(list.Rows().empty());
    browser.Answer("10.0.0.3");
    browser.Answer("10.0.0.4");
    EXPECT_EQ(RowsOf(list), (Rows{{"Third", "10.0.0.3"}, {"Fourth", "10.0.0.4"}}));
}

TEST(PrinterAddressCheck, AcceptsAddressesAndHostNamesOnly)
{
    const struct
    {
        std::string text;
        PrinterAddressCheck expected;
    } cases[] = {
        {"192.168.7.20", PrinterAddressCheck::Valid},
        {"calder-9000.print.example", PrinterAddressCheck::Valid},
        {"calder", PrinterAddressCheck::Valid},
        {"calder ", PrinterAddressCheck::Invalid},
        {"calder_9000", PrinterAddressCheck::Invalid},
        {"caf\xC3\xA9", PrinterAddressCheck::Invalid},
        {"", PrinterAddressCheck::NotConfigured},
        {std::string(127, 'a'), PrinterAddressCheck::Valid},
        {std::string(128, 'a'), PrinterAddressCheck::Invalid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CheckPrinterAddress(c.text), c.expected);
    }
}

TEST(PrinterAddressCheck, AListedNameOf45CharactersIsCutAtTheLastSpaceBefore39)
{
    const std::string name = "Quarn Calder 9000 Production Printer of Floor";
    ASSERT_EQ(name.size(), 45u);
    // The first 38 characters end in "Printer o". The last blank among them is at offset 36, so 36
    // characters remain and no word is split.
    EXPECT_EQ(CutAtLastBlank(name, 38), "Quarn Calder 9000 Production Printer");
}
