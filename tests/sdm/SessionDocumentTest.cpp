// The session's server-data document and the masters it copies into other sets.
#include "CSDMToAP.h"
#include "SDMDocumentDeclaration.h"
#include "SDMResultCodes.h"
#include "XmlLint.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Holds something for each part of the document that the tests look at: a device name with
// characters XML must escape, an installed option, a server default and a master under job id
// "12".
std::unique_ptr<CSDMData> SetWithTwoDevices()
{
    auto set = std::make_unique<CSDMData>();
    set->m_server = L"printserver";
    set->m_userName = L"operator";
    set->m_encoding = L"UTF8";
    // Must come before the devices are filled, since it creates the two entries indexed below.
    set->InitDeviceData(2);
    set->m_ppdLocations = {L"/tmp/SDMTmp0.ppd", L"/tmp/SDMTmp1.ppd"};
    set->m_devices[0].m_deviceName = L"Press <1> & \"two\"";
    set->m_devices[0].m_installedOptions = {{L"*Finisher", L"Booklet"}};
    set->m_devices[1].m_serverDefaults = {{L"*Duplex", L"None"}};
    set->m_masters[L"12"] = {L"Master", L"1", L"Title"};
    return set;
}

const wchar_t Utf16Declaration[] = L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>";

} // namespace

TEST(ServerDataDocument, DeclaresUtf16ForEitherSpellingOfUtf8)
{
    for (const wchar_t* spelling : {L"UTF-8", L"utf-8"}) {
        SCOPED_TRACE(testing::PrintToString(spelling));
        CStdStr<wchar_t> document;
        document.Fmt(L"<?xml version=\"1.0\" encoding=\"%ls\"?>\n<SDMData/>\n", spelling);
        DeclareUtf16(document);
        EXPECT_EQ(document, CStdStr<wchar_t>(Utf16Declaration) + L"\n<SDMData/>\n");
    }

    CSDMToAP session("printserver");
    session.SetSDMData(SetWithTwoDevices());
    CStdStr<wchar_t> text;
    session.UpdateXML(text);
    // Searching backwards from position 0 can match only at the start, so the result is 0 exactly
    // when the text begins with the declaration.
    EXPECT_EQ(text.rfind(Utf16Declaration, 0), 0u) << StrFmt::String2string(text, false);
    EXPECT_NE(text.find(L"deviceName=\"Press &lt;1&gt; &amp; &quot;two&quot;\""),
              CStdStr<wchar_t>::npos);
    EXPECT_NE(text.find(L"<LLMaster"), CStdStr<wchar_t>::npos);
    EXPECT_TRUE(XmlLintAccepts(text));
}

TEST(ServerDataDocument, IsWrittenOnlyWhenTheSetChanged)
{
    CSDMToAP session("printserver");
    session.SetSDMData(SetWithTwoDevices());
    CStdStr<wchar_t> first;
    // The first call writes the document and uses up the change. The second finds nothing new and
    // leaves its argument as it was, so a caller must not take an unchanged text for a fresh one.
    session.UpdateXML(first);
    ASSERT_FALSE(first.empty());
    CStdStr<wchar_t> second = L"untouched";
    session.UpdateXML(second);
    EXPECT_EQ(second, L"untouched");
}

TEST(ServerDataDocument, WithoutASetNothingIsWrittenAndTheNextReaderRetries)
{
    CSDMToAP session("printserver");
    CStdStr<wchar_t> text = L"untouched";
    // With no set the call must not count as having written the document, or the call after
    // SetSDMData would also leave the text alone.
    session.UpdateXML(text);
    EXPECT_EQ(text, L"untouched");
    session.SetSDMData(SetWithTwoDevices());
    session.UpdateXML(text);
    EXPECT_EQ(text.rfind(Utf16Declaration, 0), 0u);
}

TEST(LooseleafData, CopiesTheCurrentMastersIntoAnotherSet)
{
    CSDMToAP session("printserver");
    EXPECT_EQ(session.CopyLooseleafData(nullptr), kSDMNullParameter);

    CSDMData fresh;
    // An old master is planted so that the copy has something to remove: the target's masters are
    // replaced, even by none.
    fresh.m_masters[L"7"] = {L"Old", L"7", L"Old title"};
    EXPECT_EQ(session.CopyLooseleafData(&fresh), 0);
    EXPECT_TRUE(fresh.m_masters.empty()) << "no current set: no masters";

    auto current = SetWithTwoDevices();
    current->m_masters[L"3"] = {L"Second", L"2", L"Other"};
    session.SetSDMData(std::move(current));
    // Planted again for the copy from a real set. Two entries afterwards, not three, show that "7"
    // was dropped and not merged.
    fresh.m_masters[L"7"] = {L"Old", L"7", L"Old title"};
    EXPECT_EQ(session.CopyLooseleafData(&fresh), 0);
    ASSERT_EQ(fresh.m_masters.size(), 2u);
    // As text "12" comes before "3", because '1' sorts before '3'; as numbers the order would be
    // the other way round.
    EXPECT_EQ(fresh.m_masters.begin()->first, L"12") << "listed in text order of the job id";
    EXPECT_EQ(fresh.m_masters[L"3"].m_name, L"Second");
}
