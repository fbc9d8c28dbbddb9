// Job records: value lookups by decoded key, properties, the status code and updates that never
// add an attribute.
#include "jobs/CJobEvent.h"
#include "jobs/CJobInfo.h"
#include "JobRecords.h"
#include "ScopedLocale.h"
#include "TestAttributeList.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

using namespace quarn_ap_internal_framework;

// Builds job records from attribute lists and checks what CJobInfo reads back from them. A record
// is filled either through a CJobEvent, which flattens nested lists so that children directly
// follow their parent, or through MakeJob for top-level attributes; both use the process-wide
// CDictionary. A lookup returns the first match in that flattened order. The tests that depend on
// decoding set LC_CTYPE to C.UTF-8 before they read. The later tests use the same attributes as
// the source of a status code, as a property list and as the target of an update.
TEST(JobInfo, LooksValuesUpByTheFirstKeyInListOrder)
{
    ScopedLocale locale(LC_CTYPE, "C.UTF-8");
    ASSERT_TRUE(locale.IsSet());
    TestAttributeList media({{"owner", "nested owner"}, {"weight", "80"}});
    // The flattened order starts status, media, nested owner, weight, top owner, so the nested
    // owner is met before the top-level one.
    TestAttributeList top({{"status", "printing"},
                           {"media", "A4", media.get()},
                           {"owner", "top owner"},
                           {"\xC3", "broken key"},
                           {"gr\xC3\xB6\xC3\x9F" "e", "caf\xC3\xA9"},
                           {"note", nullptr}});
    CJobEvent event;
    ASSERT_EQ(event.AddAttributes(*SingletonHolderMod<CDictionary>::GetInstance(), top.get(),
                                  nullptr),
              0);
    const CJobInfo& job = event.m_job;

    struct Case { const wchar_t* key; const wchar_t* value; };
    // The null value of "note" reads as empty text, so the returned value alone does not tell it
    // from the missing key.
    const Case cases[] = {
        {L"status", L"printing"},
        {L"Status", L""},                  // keys compare case-sensitively
        {L"missing", L""},
        {L"owner", L"nested owner"},       // the nested one comes first in list order
        {L"weight", L"80"},
        {L"gr\u00F6\u00DFe", L"caf\u00E9"},
        {L"\u00C3", L""},                  // a malformed stored key matches no non-empty key
        {L"", L"broken key"},              // ... it decodes to the empty key
        {L"note", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.key)));
        EXPECT_EQ(job.GetValue(c.key), c.value);
        // The attributes carry no separate display text, so the display lookup has to agree with
        // the plain one in each row.
        EXPECT_EQ(job.GetDisplayValue(c.key), c.value);
    }
}

TEST(JobInfo, ReadsValuesThroughTheDefaultLocale)
{
    ScopedLocale locale(LC_CTYPE, "C.UTF-8");
    ASSERT_TRUE(locale.IsSet());
    // E9 opens a three-byte UTF-8 sequence, but a space follows, so that one byte becomes U+FFFD.
    // Decoding then resumes at the space, and C3 A9 still gives U+00E9.
    const CJobInfo job = MakeJob({{"name", "caf\xE9 \xC3\xA9"}});
    EXPECT_EQ(job.GetValue(L"name"), L"caf\uFFFD \u00E9")
        << "a byte the locale rejects is replaced; a UTF-8 decoding would give nothing";
}

TEST(JobInfo, DerivesTheStatusCodeFromTheStatusTextThenTheYesFlags)
{
    struct Case { const char* status; const char* looseleaf; const char* archived; uint32_t code; };
    // The first thirteen rows follow the bit order: row n expects 1 << n, from 1 for "spooling" to
    // 4096 for "looseleaf master". The status text must match exactly, whereas the flags accept
    // "yes" in any letter case and count only when no status text matches. "Printing" with
    // archived "YES" thus falls through to 2048.
    const Case cases[] = {
        {"spooling", "", "", 1},
        {"done spooling", "", "", 2},
        {"waiting to rip", "", "", 4},
        {"ripping", "", "", 8},
        {"done ripping", "", "", 16},
        {"waiting to print", "", "", 32},
        {"printing", "", "", 64},
        {"printing suspended", "", "", 128},
        {"done printing", "", "", 256},
        {"scanning", "", "", 512},
        {"done scanning", "", "", 1024},
        {"archived", "", "", 2048},
        {"looseleaf master", "", "", 4096},
        {nullptr, nullptr, nullptr, 0},
        {"Printing", "", "", 0},           // other letter case: no row
        {"printing ", "", "", 0},
        {"Printing", "", "YES", 2048},
        {"printing", "yes", "yes", 64},    // the status text decides first
        {"held", "Yes", "yes", 4096},      // looseleaf before archived
        {"held", "no", "yEs", 2048},
        {"held", "yes!", "y", 0},          // the whole text must be yes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.status ? c.status : "(none)"));
        // The null row builds a record that lacks the three attributes altogether, while the other
        // rows have them present, possibly with empty text.
        const CJobInfo job = c.status ? MakeJob({{"status", c.status},
                                                  {"is looseleaf master?", c.looseleaf},
                                                  {"is archived?", c.archived}})
                                      : MakeJob({{"name", "x"}});
        EXPECT_EQ(job.GetJobStatus(), c.code);
    }
}

TEST(JobInfo, HandsOutEveryAttributeAndReadsDeviceIndexAndPdl)
{
    struct Case { const char* deviceIndex; int32_t expected; };
    // The number is read from the front: leading blanks and a sign are accepted and reading stops
    // at the first other character, so "  12 copies" gives 12. Text without leading digits ends at
    // -1, and a number beyond 32 bits is held at 2147483647.
    const Case cases[] = {
        {"3", 3}, {"  12 copies", 12}, {"-2", -2}, {"+4", 4},
        {"x3", -1}, {"", -1}, {"99999999999", 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deviceIndex);
        const CJobInfo job =
            MakeJob({{"device index", c.deviceIndex}, {"pdl", "pcl"}, {"pdl", "pdf"}});
        std::vector<KeyValue> properties{KeyValue(L"kept", L"1")};
        int32_t deviceIndex = -1;
        std::string pdl = "postscript";
        job.GetProperties(properties, deviceIndex, pdl);
        EXPECT_EQ(deviceIndex, c.expected);
        // The last "pdl" attribute wins here, unlike GetValue, which takes the first match. The
        // starting text "postscript" shows that the argument is overwritten.
        EXPECT_EQ(pdl, "pdf");
        // One entry was there before the call and three attributes are added behind it, which
        // makes four.
        ASSERT_EQ(properties.size(), 4u) << "appended, duplicates kept";
        EXPECT_EQ(properties[0].key, L"kept");
        EXPECT_EQ(properties[1].key, L"device index");
        EXPECT_EQ(properties[3].value, L"pdf");
    }
}

TEST(JobInfo, UpdatesOnlyAttributesItHasUnderTheSameContext)
{
    TestAttributeList mediaOld({{"name", "plain"}});
    // Flattened, this gives index 0 status, 1 media, 2 name under the context "media" and 3 the
    // second status.
    TestAttributeList old({{"status", "printing"}, {"media", "", mediaOld.get()},
                           {"status", "second"}});
    TestAttributeList mediaNew({{"name", "glossy"}});
    // The top-level "name" shares its key with the nested one but not its context, so it must not
    // reach index 2. "extra" has no counterpart in the stored record and is dropped.
    TestAttributeList fresh({{"status", "done printing"}, {"media", "", mediaNew.get()},
                             {"name", "top-level name"}, {"extra", "1"}});
    CDictionary& dictionary = *SingletonHolderMod<CDictionary>::GetInstance();
    CJobEvent stored;
    CJobEvent update;
    stored.AddAttributes(dictionary, old.get(), nullptr);
    update.AddAttributes(dictionary, fresh.get(), nullptr);

    stored.m_job.Update(update.m_job);
    const std::vector<CJobAttribute>& attributes = stored.m_job.GetAttributes();
    ASSERT_EQ(attributes.size(), 4u) << "an update never adds an attribute";
    EXPECT_EQ(attributes[0].GetValue(), "done printing");
    EXPECT_EQ(attributes[2].GetContext(), "media");
    EXPECT_EQ(attributes[2].GetValue(), "glossy") << "same context and key";
    EXPECT_EQ(attributes[3].GetValue(), "second") << "only the first match takes the value";
    EXPECT_EQ(stored.m_job.GetValue(L"extra"), L"");
}

TEST(JobInfo, KnowsItsDataSourceByItsUtf8Name)
{
    CJobInfo job;
    // A record without a data source does not match the empty name either.
    EXPECT_FALSE(job.IsThisDataSourceJob(L""));
    job.SetDataSourceID(L"s\u00E9rver");
    EXPECT_EQ(job.GetDataSourceID(), "s\xC3\xA9rver");
    EXPECT_TRUE(job.IsThisDataSourceJob(L"s\u00E9rver"));
    // The whole name has to match: a shortened name fails, and so does one that differs in letter
    // case.
    EXPECT_FALSE(job.IsThisDataSourceJob(L"s\u00E9rve"));
    EXPECT_FALSE(job.IsThisDataSourceJob(L"S\u00E9rver"));
}

} // namespace
