// The virtual-printer record: its attribute map under the server's keys, its queue types,
// properties, copies and imposition template.
#include "comm/requests/virtualprinters/CDataVirtualPrinter.h"
#include "TestAttributeList.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using namespace quarn_ap_internal_framework;
using Printer = CDataVirtualPrinter;
using Pairs = std::vector<std::pair<std::wstring, std::wstring>>;

// Checks the virtual-printer record on its own, without a server: what its constructor, setters,
// copies and imposition calls leave in its maps. PropertiesOf turns the two parallel vectors of
// GetProperties into pairs, so that whole records can be compared at once. Most tests build a
// record, change it through one call and read it back through the getters or directly from the
// public maps.
Pairs PropertiesOf(const Printer& printer)
{
    // The old entry must be gone afterwards: if GetProperties only appended, it would show up as a
    // first pair.
    std::vector<CStdStr<wchar_t>> keys{L"stale"};
    std::vector<CStdStr<wchar_t>> values;
    printer.GetProperties(keys, values);
    Pairs pairs;
    // The at() call throws if there are fewer values than keys, so vectors that do not match fail
    // the test.
    for (std::size_t i = 0; i < keys.size(); ++i)
        pairs.emplace_back(keys[i], values.at(i));
    return pairs;
}

TEST(VirtualPrinter, ANewRecordHoldsItsFourPermissionsInKeyOrder)
{
    const Printer printer(L"A", Printer::kQueueHold, false);
    EXPECT_EQ(printer.GetQueueName(), L"") << "the constructor writes no queue name";
    EXPECT_EQ(PropertiesOf(printer), (Pairs{{L"AllowCustom", L"no"},
                                            {L"LP public", L"yes"},
                                            {L"UseImposition", L"no"},
                                            {L"UserOverrides", L"no"}}));
    EXPECT_TRUE(printer.GetCheckMarkSet());
    EXPECT_FALSE(printer.GetAllowCustomProperties());
}

// One record runs through the cases, so each type must overwrite the name left by the one before.
// A number outside the enumeration gets an empty name like kQueueOther, but still allows
// duplicates.
TEST(VirtualPrinter, EachQueueTypeWritesItsNameAndOnlyOtherForbidsDuplicates)
{
    const struct
    {
        Printer::enumQue type;
        const wchar_t* name;
        bool duplicates;
    } cases[] = {
        {Printer::kQueueHold, L"hold", true},
        {Printer::kQueueProcessAndHold, L"process and hold", true},
        {Printer::kQueuePrint, L"print", true},
        {Printer::kQueuePrintAndHold, L"print and hold", true},
        {Printer::kQueueOther, L"", false},
        {static_cast<Printer::enumQue>(9), L"", true},
    };
    Printer printer(L"A", Printer::kQueuePrint, false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        printer.SetQueueType(c.type);
        EXPECT_EQ(printer.GetQueueName(), c.name);
        EXPECT_EQ(printer.IsDuplicateAllowed(), c.duplicates);
    }
}

TEST(VirtualPrinter, SetValueTellsWhetherTheKeyWasThere)
{
    Printer printer(L"A", Printer::kQueueHold, false);
    EXPECT_FALSE(printer.SetValue(L"Duplex", L"true"));
    EXPECT_TRUE(printer.SetValue(L"Duplex", L"false"));
    EXPECT_EQ(printer.GetValue(L"Duplex"), L"false");
    // Keys are compared with their case, and a missing key reads as an empty string, the same as a
    // key stored with an empty value.
    EXPECT_EQ(printer.GetValue(L"duplex"), L"");
}

TEST(VirtualPrinter, UpdatingPropertiesEmptiesEveryValueFirst)
{
    Printer printer(L"A", Printer::kQueueHold, false);
    printer.SetValue(L"Duplex", L"true");
    // Two keys but one value: nothing is written, yet the old values are already lost. Staple is
    // not added either, so the count stays at five, the four permissions and Duplex.
    printer.UpdateProperties({L"Duplex", L"Staple"}, {L"false"});
    for (const auto& [key, value] : PropertiesOf(printer))
        EXPECT_EQ(value, L"") << key << ": vectors of different lengths leave every value empty";
    EXPECT_EQ(PropertiesOf(printer).size(), 5u);

    printer.UpdateProperties({L"Duplex", L"Staple"}, {L"false", L"left"});
    EXPECT_EQ(printer.GetValue(L"Duplex"), L"false");
    EXPECT_EQ(printer.GetValue(L"Staple"), L"left") << "a new key is added";
    EXPECT_EQ(printer.GetValue(L"LP public"), L"") << "keys not given stay empty";
}

// Queue type and lock may differ between equal records, but the case of the name counts.
TEST(VirtualPrinter, RecordsAreEqualByNameOnly)
{
    const Printer a(L"Proofs", Printer::kQueueHold, false);
    const Printer b(L"Proofs", Printer::kQueuePrint, true);
    const Printer c(L"proofs", Printer::kQueueHold, false);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_TRUE(a != c);
}

TEST(VirtualPrinter, CopiesCarryTheMapsAndWriteTheFieldsOverThem)
{
    Printer source(L"Proofs", Printer::kQueuePrintAndHold, true);
    source.SetComments(L"night shift");
    source.SetAllowCustomProperties(true);
    source.SetValue(L"Duplex", L"true");
    source.m_mapImposeInfo[L"Sheet"] = L"A3";
    CDataImposeTemplate chosen;
    chosen.m_strDisplayName = L"2-up";
    // This text must not reach the copy, while the display name must.
    chosen.m_strFourthText = L"not copied";
    source.UpdateImposeData(chosen);
    // Writes past the setters so that map and name disagree; the copy shows which of them wins.
    source.m_mapValues[L"LP path"] = L"stale";

    Printer copy(&source);
    EXPECT_EQ(copy.GetValue(L"LP path"), L"Proofs") << "written from the name";
    EXPECT_EQ(copy.GetQueueName(), L"print and hold");
    EXPECT_EQ(copy.GetValue(L"lp notes1"), L"night shift");
    EXPECT_EQ(copy.GetValue(L"AllowCustom"), L"yes");
    EXPECT_EQ(copy.GetValue(L"Duplex"), L"true");
    EXPECT_TRUE(copy.IsLocked());
    EXPECT_EQ(copy.m_mapImposeInfo, source.m_mapImposeInfo);
    EXPECT_EQ(copy.GetImposeTemplateDisplayName(), L"2-up");
    EXPECT_EQ(copy.m_imposeTemplate.m_strFourthText, L"");

    Printer other(L"B", Printer::kQueueHold, false);
    // The target had its own name, queue and lock, and assignment has to replace them as the copy
    // constructor does.
    other = copy;
    EXPECT_EQ(PropertiesOf(other), PropertiesOf(copy));
    const Printer& same = other;
    // An assignment that cleared the maps before copying would lose them here, where source and
    // target are the same record.
    other = same;
    EXPECT_EQ(PropertiesOf(other), PropertiesOf(copy)) << "self-assignment changes nothing";
}

// With a template only the template file is stored, and the imposition file is ignored. Without
// one both files are stored under the role ImpFile, and as the file name is the key, two empty
// names collapse into one entry.
TEST(VirtualPrinter, ImposeDataStoresTheFilesByTheirRole)
{
    using Files = std::map<CStdStr<wchar_t>, CStdStr<wchar_t>>;
    const struct
    {
        bool usesTemplate;
        const wchar_t* templateFile;
        const wchar_t* imposeFile;
        Files files;
    } cases[] = {
        {true, L"T", L"I", {{L"T", L"QnImpTemplateFile"}}},
        {false, L"T", L"I", {{L"I", L"ImpFile"}, {L"T", L"ImpFile"}}},
        {false, L"", L"", {{L"", L"ImpFile"}}},
        {true, L"", L"I", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.usesTemplate << " " << c.templateFile);
        Printer printer(L"A", Printer::kQueueHold, false);
        // A leftover from an earlier choice, which has to disappear in every case, also where no
        // file is stored.
        printer.m_mapImposeFiles[L"old"] = L"ImpFile";
        CDataImposeTemplate chosen;
        chosen.m_bUseTemplate = c.usesTemplate;
        chosen.m_strTemplateFile = c.templateFile;
        chosen.m_strImposeFile = c.imposeFile;
        chosen.m_strDisplayName = L"Booklet";
        printer.UpdateImposeData(chosen);
        Files files;
        // The result is true even for the last case, whose map is empty, so it does not tell
        // whether there are files.
        EXPECT_TRUE(printer.GetImposeFiles(files));
        EXPECT_EQ(files, c.files);
        for (const auto* map : {&printer.m_mapImposeInfo, &printer.m_mapImposeInfoVdp}) {
            EXPECT_EQ(map->at(L"UseTemplate"), c.usesTemplate ? L"yes" : L"no");
            EXPECT_EQ(map->at(L"TmplDispName"), L"Booklet");
        }
    }
}

TEST(VirtualPrinter, ImposeDataReadsTheServersSettingsInAnyCase)
{
    // The inner list is built first because the server's entry points to it.
    TestAttributeList impose({{"UseTemplate", "YES"}, {"TmplDispName", "Saddle"}});
    TestAttributeList server({{"impose info", "", impose.get()}});
    Printer printer(L"A", Printer::kQueueHold, false);
    printer.SetAttributes(server.get());
    CDataImposeTemplate read;
    printer.GetImposeData(read);
    EXPECT_TRUE(read.m_bUseTemplate);
    EXPECT_EQ(read.m_strDisplayName, L"Saddle");

    // The two maps are set against each other to show which one GetImposeData reads; the setter
    // below, in contrast, writes the display name to both.
    printer.m_mapImposeInfo[L"UseTemplate"] = L"no";
    printer.m_mapImposeInfoVdp[L"UseTemplate"] = L"yes";
    printer.GetImposeData(read);
    EXPECT_FALSE(read.m_bUseTemplate) << "the VDP settings are not consulted";

    printer.SetImposeTemplateDisplayName(L"Perfect");
    EXPECT_EQ(printer.m_mapImposeInfo.at(L"TmplDispName"), L"Perfect");
    EXPECT_EQ(printer.m_mapImposeInfoVdp.at(L"TmplDispName"), L"Perfect");
}

// The lock is the LP hidden attribute. Removing it keeps the key with the value no and does not
// erase it.
TEST(VirtualPrinter, RemovingTheLockStoresNotHidden)
{
    Printer printer(L"A", Printer::kQueueHold, true);
    printer.RemoveLock();
    EXPECT_FALSE(printer.IsLocked());
    EXPECT_EQ(printer.GetValue(L"LP hidden"), L"no");
}

} // namespace
