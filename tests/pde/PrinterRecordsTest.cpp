/*
 * Pins the layout and editing rules of a printer list kept in one flat property list array, and of
 * the file that stores it. A current record is name, address, two-way flag and the form number
 * "2", then blocks that each open with a type:count header, then the end marker. PrinterRecords
 * edits the caller's array in place, so most tests build an array from a short notation, call it,
 * and compare the array afterwards. The file class adds loading, a change flag and saving, and its
 * tests work in temporary folders.
 */
#include "printers/QuarnConcordPrinterPList.h"

#include "EnvironmentVariable.h"
#include "TempFolder.h"
#include "WholeFile.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// An array from a compact description: "s:text" a string, "b:1"/"b:0" a boolean, "i:5" an
// integer; "End" is the end marker.
PropertyList Array(const Strings& elements)
{
    PropertyList array(plist_new_array());
    for (const std::string& element : elements) {
        plist_t item = nullptr;
        // The marker is tested first because "End" has no prefix. The last branch cuts two
        // characters off whatever is left, so "s:" gives an empty string.
        if (element == "End")
            item = plist_new_string(PrinterRecords::EndMarker);
        else if (element.rfind("b:", 0) == 0)
            item = plist_new_bool(element == "b:1");
        else if (element.rfind("i:", 0) == 0)
            item = plist_new_uint(std::stoull(element.substr(2)));
        else
            item = plist_new_string(element.substr(2).c_str());
        // The array takes over the item, so the PropertyList that owns the array frees everything.
        plist_array_append_item(array.get(), item);
    }
    return array;
}

// The array in the same notation.
Strings Describe(plist_t array)
{
    Strings elements;
    for (uint32_t i = 0; i < plist_array_get_size(array); ++i) {
        plist_t item = plist_array_get_item(array, i);
        switch (plist_get_node_type(item)) {
        case PLIST_STRING: {
            char* text = nullptr;
            // The library hands out a copy that the caller must free, hence the std::free once the
            // text is in a std::string.
            plist_get_string_val(item, &text);
            const std::string value = text;
            std::free(text);
            // An ordinary string with the text End would come out as "s:End", so it cannot be
            // mistaken for the marker.
            elements.push_back(value == PrinterRecords::EndMarker ? "End" : "s:" + value);
            break;
        }
        case PLIST_BOOLEAN: {
            uint8_t value = 0;
            plist_get_bool_val(item, &value);
            elements.push_back(value ? "b:1" : "b:0");
            break;
        }
        // Integers end up here too, so an array holding one does not come back in the notation it
        // was built from.
        default:
            elements.push_back("?");
        }
    }
    return elements;
}

// Keeps two results apart: "(none)" means that no block was found, an empty list that a block was
// found without items. The malformed cases below rely on both.
Strings Blob(const PrinterRecords& records, const std::string& name, int32_t type)
{
    Strings items;
    if (!records.GetDataBlob(name, type, items))
        return {"(none)"};
    return items;
}

} // namespace

TEST(PrinterRecords, NamesDifferingInCaseShareOneRecord)
{
    PropertyList array = Array({});
    PrinterRecords records(array.get());
    bool changed = false;
    EXPECT_TRUE(records.Add("Calder 4000", "10.0.0.1", true, changed));
    EXPECT_TRUE(changed);
    // Cleared by hand so that the next check shows what this one call did.
    changed = false;
    EXPECT_TRUE(records.Add("CALDER 4000", "10.0.0.2", false, changed));
    EXPECT_TRUE(changed);
    // The second Add found the record in spite of the other case: it replaced address and flag,
    // kept the first spelling and added no second record.
    EXPECT_EQ(Describe(array.get()), (Strings{"s:Calder 4000", "s:10.0.0.2", "b:0", "s:2", "End"}));
    EXPECT_EQ(records.Find("calder 4000"), "10.0.0.2");
    EXPECT_FALSE(records.GetIPEnabled("calder 4000"));

    changed = false;
    EXPECT_TRUE(records.Add("calder 4000", "10.0.0.2", false, changed));
    EXPECT_FALSE(changed) << "nothing new";
    EXPECT_TRUE(records.SetIPEnabled("Calder 4000", true, changed));
    EXPECT_TRUE(changed);
    EXPECT_TRUE(records.GetIPEnabled("Calder 4000"));
    // Unlike Add, this does not create a missing record but reports failure.
    EXPECT_FALSE(records.SetIPEnabled("Other", true, changed)) << "no record";
    EXPECT_EQ(records.Find("Other"), "");
}

TEST(PrinterRecords, TheLatestBlockComesFirstAndReplacesItsType)
{
    PropertyList array = Array({});
    PrinterRecords records(array.get());
    bool changed = false;
    records.Add("Calder", "calder.example", false, changed);
    records.AddDataBlob("Calder", 1, {"0,0,255,0,0,0,1,0,450,0,0,48,Helvetica,DRAFT"}, changed);
    records.AddDataBlob("Calder", 0, {"*PageSize", "*QnDuplex"}, changed);
    records.AddDataBlob("Calder", 0, {"*QnCollate"}, changed);
    // A new block goes directly behind the form number, ahead of the older ones. The second block
    // of type 0 also removed the first one with both its items, so header and count went from 0:2
    // to 0:1, while the block of type 1 stayed as it was.
    EXPECT_EQ(Describe(array.get()),
              (Strings{"s:Calder", "s:calder.example", "b:0", "s:2", "s:0:1", "s:*QnCollate",
                       "s:1:1", "s:0,0,255,0,0,0,1,0,450,0,0,48,Helvetica,DRAFT", "End"}));
    EXPECT_EQ(Blob(records, "Calder", 0), (Strings{"*QnCollate"}));
    EXPECT_EQ(Blob(records, "Calder", 1),
              (Strings{"0,0,255,0,0,0,1,0,450,0,0,48,Helvetica,DRAFT"}));
    EXPECT_EQ(Blob(records, "Calder", 2), (Strings{"(none)"}));
}

TEST(PrinterRecords, AddingABlockWithoutRecordSucceedsAndStoresNothing)
{
    PropertyList array = Array({"s:Other", "s:", "b:0", "s:2", "End"});
    PrinterRecords records(array.get());
    bool changed = false;
    EXPECT_TRUE(records.AddDataBlob("Calder", 0, {"*PageSize"}, changed));
    // The call above returns true all the same, so only this flag tells a caller that nothing was
    // stored.
    EXPECT_FALSE(changed);
    EXPECT_EQ(Describe(array.get()), (Strings{"s:Other", "s:", "b:0", "s:2", "End"}));
}

TEST(PrinterRecords, OlderFormsAreUnreadableUntilAddRewritesThem)
{
    // Alpha has form 0 and no blocks; Beta has form 1, then a bare 2 and two strings. Neither has
    // an end marker, so the next name follows directly. Only Gamma has the current form.
    PropertyList array =
        Array({"s:Alpha", "s:10.0.0.1", "b:1", "s:0", "s:Beta", "s:10.0.0.2", "b:0", "s:1", "s:2",
               "s:old1", "s:old2", "s:Gamma", "s:", "b:0", "s:2", "s:0:1", "s:*PageSize", "End"});
    PrinterRecords records(array.get());
    EXPECT_EQ(Blob(records, "Alpha", 0), (Strings{"(none)"}));
    EXPECT_EQ(Blob(records, "Beta", 0), (Strings{"(none)"}));
    bool changed = false;
    // Address and flag are the same as stored, so the change can only come from the rewriting to
    // form 2.
    records.Add("Alpha", "10.0.0.1", true, changed);
    EXPECT_TRUE(changed) << "form 0 rewritten";
    records.Add("Beta", "10.0.0.9", false, changed);
    // Beta's two old strings are dropped, not converted into a block. Gamma, which was not
    // touched, must come through unchanged.
    EXPECT_EQ(
        Describe(array.get()),
        (Strings{"s:Alpha", "s:10.0.0.1", "b:1", "s:2", "End", "s:Beta", "s:10.0.0.9", "b:0", "s:2",
                 "End", "s:Gamma", "s:", "b:0", "s:2", "s:0:1", "s:*PageSize", "End"}));
    EXPECT_EQ(Blob(records, "Beta", 0), (Strings{"(none)"}));
    records.AddDataBlob("Beta", 0, {"*QnDuplex"}, changed);
    EXPECT_EQ(Blob(records, "Beta", 0), (Strings{"*QnDuplex"}));
    EXPECT_EQ(Blob(records, "Gamma", 0), (Strings{"*PageSize"}));
}

TEST(PrinterRecords, MalformedRecordsReadSafely)
{
    // A name counts as a record only if an address and a boolean flag follow it. Without the flag,
    // or with the name at the very end, nothing is found.
    struct Case
    {
        const char* name;
        Strings array;
        Strings shortcuts; // block type 0 of "P"
        // Empty both when there is no readable record and when the address is not a string.
        std::string address;
    };
    // A count is an upper limit: items end early at the end marker, at the array's end or where
    // the next record starts, so 0:3 before record Q gives only k1. An item of another type uses
    // up one place but is left out: 0:3 over k1, 5, k2 gives two items. Blocks of other types are
    // skipped by their count, so the 0:9 inside the 1:1 block is not taken for a header.
    const Case cases[] = {
        {"count past the end marker",
         {"s:P", "s:a", "b:1", "s:2", "s:0:5", "s:k1", "s:k2", "End"},
         {"k1", "k2"},
         "a"},
        {"no end marker before the next record",
         {"s:P", "s:a", "b:1", "s:2", "s:0:3", "s:k1", "s:Q", "s:b", "b:0", "s:2", "s:0:1", "s:q1",
          "End"},
         {"k1"},
         "a"},
        {"no end marker at the array's end",
         {"s:P", "s:a", "b:1", "s:2", "s:0:2", "s:k1"},
         {"k1"},
         "a"},
        {"wrongly typed items",
         {"s:P", "s:a", "b:1", "s:2", "s:0:3", "s:k1", "i:5", "s:k2", "End"},
         {"k1", "k2"},
         "a"},
        {"an address that is no string", {"s:P", "i:7", "b:1", "s:2", "s:0:0", "End"}, {}, ""},
        {"a header without count", {"s:P", "s:a", "b:1", "s:2", "s:0:", "s:k1", "End"}, {}, "a"},
        {"a stray element before the block",
         {"s:P", "s:a", "b:1", "s:2", "s:stray", "s:0:1", "s:k1", "End"},
         {"k1"},
         "a"},
        {"an item that looks like a header",
         {"s:P", "s:a", "b:1", "s:2", "s:1:1", "s:0:9", "s:0:1", "s:k1", "End"},
         {"k1"},
         "a"},
        {"the end marker before any block",
         {"s:P", "s:a", "b:1", "s:2", "End", "s:0:1", "s:k1"},
         {"(none)"},
         "a"},
        {"the name as the last element",
         {"s:Q", "s:b", "b:0", "s:2", "End", "s:P"},
         {"(none)"},
         ""},
        {"a name followed by a boolean only", {"s:P", "b:1", "s:2", "End"}, {"(none)"}, ""},
        {"a stray boolean among the blocks",
         {"s:P", "s:a", "b:1", "s:2", "s:", "b:1", "s:0:1", "s:k1"},
         {"k1"},
         "a"},
        {"a record without two-way flag",
         {"s:P", "s:a", "s:2", "s:0:1", "s:k1", "End"},
         {"(none)"},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PropertyList array = Array(c.array);
        PrinterRecords records(array.get());
        EXPECT_EQ(Blob(records, "P", 0), c.shortcuts);
        EXPECT_EQ(records.Find("P"), c.address);

        bool changed = false;
        // Add has to come first: AddDataBlob stores nothing without a readable record, and Add
        // rewrites or creates one.
        EXPECT_TRUE(records.Add("P", "10.1.1.1", true, changed));
        EXPECT_TRUE(records.AddDataBlob("P", 0, {"*PageSize", "*QnDuplex"}, changed));
        EXPECT_EQ(Blob(records, "P", 0), (Strings{"*PageSize", "*QnDuplex"}))
            << "a malformed record repaired";
        EXPECT_EQ(records.Find("P"), "10.1.1.1");
        EXPECT_TRUE(records.GetIPEnabled("P"));
    }
}

TEST(PrinterRecords, ARecordCutShortIsNotTakenForTheNextOne)
{
    // P is followed by two strings and no flag, so it is no record. Matching the name alone would
    // run on into Q and give P the blocks of Q.
    PropertyList array = Array({"s:P", "s:a", "s:Q", "s:b", "b:0", "s:2", "s:0:1", "s:q1", "End"});
    PrinterRecords records(array.get());
    EXPECT_EQ(records.Find("P"), "");
    bool changed = false;
    records.Add("P", "c", true, changed);
    // The nine old elements stay where they are and a new record of five goes to the end. Later
    // lookups of P pass over the fragment and reach the new record.
    EXPECT_EQ(Describe(array.get()), (Strings{"s:P", "s:a", "s:Q", "s:b", "b:0", "s:2", "s:0:1",
                                              "s:q1", "End", "s:P", "s:c", "b:1", "s:2", "End"}));
    EXPECT_EQ(Blob(records, "Q", 0), (Strings{"q1"}));
    EXPECT_EQ(records.Find("P"), "c");
}

TEST(PrinterRecords, ItemsAreCutAtACharacterBoundary)
{
    PropertyList array = Array({"s:P", "s:", "b:0", "s:2", "End"});
    PrinterRecords records(array.get());
    bool changed = false;
    const std::string euros(400, 'x');
    std::string long_;
    for (int i = 0; i < 400; ++i)
        long_ += "\xE2\x82\xAC"; // 3 bytes each
    records.AddDataBlob("P", 1, {long_, euros}, changed);
    const Strings items = Blob(records, "P", 1);
    ASSERT_EQ(items.size(), 2u);
    // The 1200 bytes come back as 341 whole characters of 3 bytes; one more would end at byte
    // 1026. The second item, with 400 one-byte letters, stays whole.
    EXPECT_EQ(items[0].size(), 1023u);
    EXPECT_EQ(items[0], long_.substr(0, 1023));
    EXPECT_EQ(items[1], euros);
}

TEST(QuarnConcordPrinterPList, LivesOwnerOnlyInTheConfigurationFolder)
{
    TempFolder home;
    // Must be set before DefaultPath is asked or a file object is made without a path, or the
    // user's real configuration would be used.
    EnvironmentVariable config("XDG_CONFIG_HOME", home.Path().string());
    EXPECT_EQ(QuarnConcordPrinterPList::DefaultPath(),
              home.Path() / "quarn" / "Quarn.ConcordPrinterV2.plist");
    {
        QuarnConcordPrinterPList file;
        // There is no file yet. The list starts empty and can be filled and saved all the same.
        EXPECT_FALSE(file.IsLoaded());
        EXPECT_TRUE(file.Add("Calder", "10.0.0.1", true));
        EXPECT_TRUE(file.HasChanged());
        EXPECT_TRUE(file.Save());
        EXPECT_FALSE(file.HasChanged());
    }
    struct stat info
    {
    };
    ASSERT_EQ(stat(QuarnConcordPrinterPList::DefaultPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(stat((home.Path() / "quarn").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    const QuarnConcordPrinterPList read;
    EXPECT_TRUE(read.IsLoaded());
    bool found = false;
    // The yes or no is in found; the returned 0 is not the answer.
    EXPECT_EQ(read.Exists("calder", found), 0u);
    EXPECT_TRUE(found);
    EXPECT_EQ(read.Find("Calder"), "10.0.0.1");
    EXPECT_TRUE(read.getIPEnabled("Calder"));
}

TEST(QuarnConcordPrinterPList, AFailedWriteKeepsTheOldFile)
{
    TempFolder folder;
    const std::filesystem::path path = folder.Path() / "printers.plist";
    QuarnConcordPrinterPList file(path);
    file.Add("Calder", "10.0.0.1", false);
    ASSERT_TRUE(file.Save());
    std::vector<uint8_t> before;
    ReadWholeFile(path, before);

    // Names and addresses alone come to about 5090 bytes, 2090 and 3000, which takes the new file
    // past the limit of 4096 set below.
    for (int i = 0; i < 200; ++i)
        file.Add("Printer " + std::to_string(i), "printer.example", true);
    // Writing past the size limit raises SIGXFSZ, which ends the process by default. Ignored, it
    // lets the write fail with an error that Save can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so an ordinary user can raise the soft
    // one again afterwards.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved_ = file.Save();
    // Put back before any check, so that a failing check or a later test does not write under the
    // small limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved_);
    // The change flag survives the failure, so the list still counts as unsaved and Save can be
    // tried again.
    EXPECT_TRUE(file.HasChanged());
    std::vector<uint8_t> after;
    ReadWholeFile(path, after);
    EXPECT_EQ(after, before);
}

TEST(QuarnConcordPrinterPList, AFileWithoutArrayStartsEmpty)
{
    TempFolder folder;
    const std::filesystem::path path = folder.Write(
        "printers.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>");
    QuarnConcordPrinterPList file(path);
    EXPECT_FALSE(file.IsLoaded());
    // The root of the file is a dictionary, yet List gives an array, so lookups work as on an
    // empty list. IsLoaded is what tells the two situations apart.
    EXPECT_EQ(plist_get_node_type(file.List()), PLIST_ARRAY);
    EXPECT_EQ(file.Find("Calder"), "");
    std::vector<std::string> items;
    EXPECT_FALSE(file.GetDataBlob("Calder", 0, items));
}

TEST(QuarnConcordPrinterPList, AStringHoldingANulReadsUpToIt)
{
    TempFolder folder;
    // Built by count, because a literal "\0" would turn into an empty string.
    const std::string nul(1, '\0');
    const std::filesystem::path path = folder.Write(
        "printers.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array>"
                          "<string>Calder" +
                              nul +
                              "junk</string><string>10.0.0.1</string><true/>"
                              "<string>2</string><string>0:1</string><string>*Page" +
                              nul +
                              "Size</string><string>----- Data End -----</string></array></plist>");
    QuarnConcordPrinterPList file(path);
    ASSERT_TRUE(file.IsLoaded());
    EXPECT_EQ(file.Find("Calder"), "10.0.0.1");
    std::vector<std::string> items;
    EXPECT_TRUE(file.GetDataBlob("Calder", ShortcutBlockType, items));
    // Texts end at the NUL, so the name matches as Calder and the item reads as *Page. The cut
    // item still fills the one place that the header 0:1 announces.
    EXPECT_EQ(items, (Strings{"*Page"}));
}
