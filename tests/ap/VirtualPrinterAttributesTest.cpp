// A virtual printer sent as a server attribute list and filled from one.
#include "comm/requests/virtualprinters/CDataVirtualPrinter.h"
#include "ScopedLocale.h"
#include "TestAttributeList.h"

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace quarn_ap_internal_framework;
using Printer = CDataVirtualPrinter;

// Returns a list built by GetConcordAttrs through the matching release function instead of a plain
// delete. As a unique_ptr deleter it also runs when a fatal assertion leaves the test early, and
// it is not called for a null list.
struct ReleaseBuiltList
{
    void operator()(ConcordAttributes* list) const { Printer::ReleaseConcordAttrs(list); }
};
using BuiltList = std::unique_ptr<ConcordAttributes, ReleaseBuiltList>;

// One attribute of a built list: its value (nullopt for a null one), flag and nested list.
struct Sent
{
    // Keeps a null value apart from an empty string, a difference the encoding rules below depend
    // on.
    std::optional<std::string> value;
    bool flag = false;
    const ConcordAttributes* nested = nullptr;
};

// Searches the parallel arrays of names, values, flags and nested lists, and returns the first
// match, or nullopt if the key is absent. The value is copied, but the nested pointer still
// belongs to the list and is valid only while that list lives.
std::optional<Sent> Find(const ConcordAttributes& list, const std::string& key)
{
    for (int32_t i = 0; i < list.count; ++i)
        if (key == list.names[i])
            return Sent{list.values[i] ? std::optional<std::string>(list.values[i]) : std::nullopt,
                        list.flags[i] != 0, list.subAttributes[i]};
    return std::nullopt;
}

// Keeps the order of the list, so a comparison also checks the sorting. A null list gives no keys.
std::vector<std::string> KeysOf(const ConcordAttributes* list)
{
    std::vector<std::string> keys;
    for (int32_t i = 0; list != nullptr && i < list->count; ++i)
        keys.push_back(list->names[i]);
    return keys;
}

// The name and queue type given to the constructor are not sent: neither "LP path" nor "LP queue
// name" is among the six. Capitals sort before small letters, which puts the two imposition
// entries last.
TEST(VirtualPrinterEncoding, ANewRecordSendsItsSixAttributes)
{
    Printer printer(L"A", Printer::kQueueHold, false);
    const BuiltList list(printer.GetConcordAttrs());
    EXPECT_EQ(KeysOf(list.get()),
              (std::vector<std::string>{"AllowCustom", "LP public", "UseImposition",
                                        "UserOverrides", "impose info", "impose info vdp"}));
    // In the order of the keys above. The last two are empty strings, not null, although their
    // maps are empty.
    const char* values[] = {"no", "yes", "no", "no", "", ""};
    for (int32_t i = 0; i < list->count; ++i) {
        SCOPED_TRACE(list->names[i]);
        ASSERT_NE(list->values[i], nullptr);
        EXPECT_STREQ(list->values[i], values[i]);
        EXPECT_EQ(list->flags[i], 1) << "custom properties are not allowed";
        EXPECT_EQ(list->subAttributes[i], nullptr) << "the imposition maps are empty";
    }
    EXPECT_EQ(printer.m_mapValues.count(L"impose info"), 1u) << "the entries stay in the record";

    printer.SetAllowCustomProperties(true);
    const BuiltList allowing(printer.GetConcordAttrs());
    // The flag is the reverse of the custom-property setting, so the same record now sends 0 for
    // each attribute.
    for (int32_t i = 0; i < allowing->count; ++i)
        EXPECT_EQ(allowing->flags[i], 0) << allowing->names[i];
}

// Runs with custom properties forbidden and allowed, because the default flag changes between the
// two while the special cases for empty values and the copy count do not.
TEST(VirtualPrinterEncoding, EmptyValuesGoOutAsNoneExceptTheCommentsAndTheImposition)
{
    for (bool allowCustom : {false, true}) {
        SCOPED_TRACE(allowCustom);
        Printer printer(L"A", Printer::kQueueHold, false);
        printer.SetAllowCustomProperties(allowCustom);
        printer.SetComments(L"");
        printer.SetValue(L"Staple", L"");
        printer.SetValue(L"num copies", L"3");
        const BuiltList list(printer.GetConcordAttrs());
        // The flag an ordinary attribute gets: set while custom properties are forbidden, clear
        // once they are allowed.
        const bool defaultFlag = !allowCustom;

        const auto staple = Find(*list, "Staple");
        ASSERT_TRUE(staple);
        // An empty ordinary value becomes null, and its flag is clear in both modes.
        EXPECT_EQ(staple->value, std::nullopt);
        EXPECT_FALSE(staple->flag);
        const auto notes = Find(*list, "lp notes1");
        ASSERT_TRUE(notes);
        // Empty comments are sent as an empty string and follow the default flag, unlike the empty
        // "Staple" above.
        EXPECT_EQ(notes->value, "");
        EXPECT_EQ(notes->flag, defaultFlag);
        const auto copies = Find(*list, "num copies");
        ASSERT_TRUE(copies);
        EXPECT_EQ(copies->value, "3");
        EXPECT_FALSE(copies->flag) << "the copy count always goes with a clear flag";
    }
}

// Only one or two files produce a "*QnImpTemplateFile" entry, each with its own value. With no
// files or with three, the nested lists carry just "Sheet".
TEST(VirtualPrinterEncoding, NestedListsNameTheTemplateFileByTheNumberOfFiles)
{
    const struct
    {
        int files;
        std::optional<std::string> entry;
    } cases[] = {{0, std::nullopt}, {1, "QnImpTemplateFile"}, {2, "ImpFile"}, {3, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.files);
        Printer printer(L"A", Printer::kQueueHold, false);
        printer.m_mapImposeInfo[L"Sheet"] = L"A3";
        printer.m_mapImposeInfoVdp[L"Sheet"] = L"SRA3";
        // Distinct keys "0", "1" and "2" make the map's size equal to the number of files, which
        // is what selects the case.
        for (int i = 0; i < c.files; ++i)
            printer.m_mapImposeFiles[std::to_wstring(i)] = L"ImpFile";
        const BuiltList list(printer.GetConcordAttrs());
        for (const char* key : {"impose info", "impose info vdp"}) {
            SCOPED_TRACE(key);
            const auto impose = Find(*list, key);
            ASSERT_TRUE(impose && impose->nested);
            const ConcordAttributes& nested = *impose->nested;
            // "Sheet" is always there, so the count is 1, or 2 with the template entry. The
            // asterisk sorts before letters, which puts that entry at index 0.
            ASSERT_EQ(nested.count, c.entry ? 2 : 1);
            if (c.entry) {
                EXPECT_STREQ(nested.names[0], "*QnImpTemplateFile") << "it sorts first";
                EXPECT_EQ(nested.values[0], *c.entry);
            }
            for (int32_t i = 0; i < nested.count; ++i) {
                EXPECT_EQ(nested.flags[i], 0);
                EXPECT_EQ(nested.subAttributes[i], nullptr);
            }
        }
        // Building the list has a side effect: the template entry is written into the record's own
        // map and is still there afterwards.
        EXPECT_EQ(printer.m_mapImposeInfo.count(L"*QnImpTemplateFile"), c.entry ? 1u : 0u)
            << "the entry stays in the record";
    }
}

TEST(VirtualPrinterEncoding, ReadsTheServersRecordByItsOwnRules)
{
    // Each row tries one reading rule: "Print" differs from a known queue name only in case, "YES"
    // is a yes in capitals, "Yes " has a trailing space, and "Staple" has no value at all.
    TestAttributeList server({{"LP path", "Proofs"},
                              {"LP queue name", "Print"},
                              {"AllowCustom", "YES"},
                              {"UserOverrides", "yes"},
                              {"UseImposition", "Yes "},
                              {"Duplex", "true", nullptr, 1},
                              {"Staple", nullptr}});
    // Starts with the hold queue, so kQueueOther below can only come from the server's list.
    Printer printer(L"Proofs", Printer::kQueueHold, false);
    printer.SetAttributes(server.get());
    EXPECT_EQ(printer.GetQueueType(), Printer::kQueueOther) << "queue names compare exactly";
    EXPECT_EQ(printer.GetQueueName(), L"Print") << "the server's text stays";
    EXPECT_TRUE(printer.GetAllowCustomProperties());
    // The yes/no text is stored in its normal form, so "YES" becomes "yes", whereas the queue name
    // keeps the server's spelling.
    EXPECT_EQ(printer.GetValue(L"AllowCustom"), L"yes");
    EXPECT_TRUE(printer.GetAllowOverrideProperties());
    EXPECT_FALSE(printer.GetAllowImpositionSettings()) << "\"Yes \" is not yes";
    EXPECT_FALSE(printer.GetCheckMarkSet()) << "a missing \"LP public\" reads as not public";
    EXPECT_EQ(printer.GetValue(L"LP public"), L"no");
    EXPECT_EQ(printer.GetComments(), L"");
    // The server sent no comments, yet the entry exists afterwards with an empty text. The count
    // is what tells this from a missing entry.
    ASSERT_EQ(printer.m_mapValues.count(L"lp notes1"), 1u);
    EXPECT_EQ(printer.GetValue(L"lp notes1"), L"");
    EXPECT_EQ(printer.GetValue(L"Duplex"), L"true");
    // An attribute with a null value still gets its entry.
    EXPECT_EQ(printer.m_mapValues.count(L"Staple"), 1u);
}

// Only the four exact lower-case names are recognised. "HOLD" and an empty name give kQueueOther,
// replacing the type from the constructor instead of leaving it as it was.
TEST(VirtualPrinterEncoding, AQueueNameTheServerSpellsExactlySetsTheType)
{
    const struct
    {
        const char* name;
        Printer::enumQue type;
    } cases[] = {{"print", Printer::kQueuePrint},
                 {"hold", Printer::kQueueHold},
                 {"print and hold", Printer::kQueuePrintAndHold},
                 {"process and hold", Printer::kQueueProcessAndHold},
                 {"HOLD", Printer::kQueueOther},
                 {"", Printer::kQueueOther}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestAttributeList server({{"LP queue name", c.name}});
        Printer printer(L"A", Printer::kQueuePrint, false);
        printer.SetAttributes(server.get());
        EXPECT_EQ(printer.GetQueueType(), c.type);
    }
}

TEST(VirtualPrinterEncoding, ARecordIsLockedExactlyWhenTheServerHidesIt)
{
    const struct
    {
        const char* hidden;
        bool locked;
    } cases[] = {{"yes", true}, {"YES", true}, {"no", false}, {"", false}, {nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hidden ? c.hidden : "(missing)");
        TestAttributeList hidden({{"LP hidden", c.hidden}});
        TestAttributeList missing({{"LP path", "A"}});
        // The constructor gets the opposite of the expected state, so a pass means that
        // SetAttributes changed it, including back to unlocked.
        Printer printer(L"A", Printer::kQueueHold, !c.locked);
        // A null in the table stands for an attribute the server leaves out, so that case uses a
        // list without "LP hidden".
        printer.SetAttributes(c.hidden ? hidden.get() : missing.get());
        EXPECT_EQ(printer.IsLocked(), c.locked);
    }
}

TEST(VirtualPrinterEncoding, AnImpositionAttributeWithoutListEmptiesItsMap)
{
    // Declared before the list that points to it, so it outlives that list. The repeated key tests
    // duplicates.
    TestAttributeList vdp({{"TmplDispName", "first"}, {"TmplDispName", "second"}});
    TestAttributeList server({{"impose info", ""}, {"impose info vdp", "", vdp.get()}});
    Printer printer(L"A", Printer::kQueueHold, false);
    printer.m_mapImposeInfo[L"Sheet"] = L"A3";
    printer.SetAttributes(server.get());
    // The attribute arrived without a nested list, so the "Sheet" entry set above is cleared and
    // not kept.
    EXPECT_TRUE(printer.m_mapImposeInfo.empty());
    EXPECT_EQ(printer.m_mapImposeInfoVdp.at(L"TmplDispName"), L"second") << "the later one wins";
    // The first map is empty here, so the display name comes from the one for "impose info vdp".
    EXPECT_EQ(printer.GetImposeTemplateDisplayName(), L"second");
}

// A record read back from the list it sends keeps what the user set.
TEST(VirtualPrinterEncoding, ARecordSurvivesItsOwnList)
{
    // These letters lie outside ASCII, and the Japanese ones outside any single-byte Latin
    // encoding, so a conversion that relies on the locale would lose them.
    const wchar_t name[] = L"Bro\u0161ura \u65E5\u672C";
    // The result must be the same under a plain and a UTF-8 locale, as the encoding must not
    // follow the process setting.
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        ScopedLocale scoped(LC_ALL, locale);
        // Fatal, so a machine without the German locale fails here and does not quietly repeat the
        // run in another one.
        ASSERT_TRUE(scoped.IsSet());
        Printer original(name, Printer::kQueuePrintAndHold, true);
        original.SetName(name);
        original.SetQueueType(Printer::kQueuePrintAndHold);
        original.SetComments(L"F\u00FCr die Nacht");
        original.SetAllowOverrideProperties(true);
        original.SetAllowImpositionSettings(true);
        original.SetCheckMarkSet(false);
        original.SetValue(L"Gr\u00F6\u00DFe", L"A4");
        original.RemoveLock();
        CDataImposeTemplate chosen;
        chosen.m_bUseTemplate = true;
        chosen.m_strTemplateFile = L"saddle.tmpl";
        chosen.m_strDisplayName = L"Saddle";
        original.UpdateImposeData(chosen);

        const BuiltList list(original.GetConcordAttrs());
        const auto path = Find(*list, "LP path");
        ASSERT_TRUE(path);
        // U+0161 becomes the bytes C5 A1, U+65E5 becomes E6 97 A5 and U+672C becomes E6 9C AC.
        EXPECT_EQ(path->value, "Bro\xC5\xA1ura \xE6\x97\xA5\xE6\x9C\xAC") << "UTF-8 out";

        // Built with a different queue type from the original, so print and hold can only have
        // come out of the list.
        Printer read(name, Printer::kQueueHold, false);
        read.SetAttributes(list.get());
        EXPECT_EQ(read.GetValue(L"LP path"), name);
        EXPECT_EQ(read.GetQueueType(), Printer::kQueuePrintAndHold);
        EXPECT_EQ(read.GetComments(), L"F\u00FCr die Nacht");
        EXPECT_FALSE(read.GetAllowCustomProperties());
        EXPECT_TRUE(read.GetAllowOverrideProperties());
        EXPECT_TRUE(read.GetAllowImpositionSettings());
        EXPECT_FALSE(read.GetCheckMarkSet());
        EXPECT_FALSE(read.IsLocked()) << "an unlocked record reads back unlocked";
        EXPECT_EQ(read.GetValue(L"Gr\u00F6\u00DFe"), L"A4");
        // The original's maps are compared after its list was built, since building can add the
        // template entry to them.
        EXPECT_EQ(read.m_mapImposeInfo, original.m_mapImposeInfo);
        EXPECT_EQ(read.m_mapImposeInfoVdp, original.m_mapImposeInfoVdp);
        CDataImposeTemplate readTemplate;
        read.GetImposeData(readTemplate);
        EXPECT_TRUE(readTemplate.m_bUseTemplate);
        EXPECT_EQ(readTemplate.m_strDisplayName, L"Saddle");
    }
}

} // namespace
