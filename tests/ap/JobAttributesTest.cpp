// Job ids, attributes, previews and "SetJobProperties" against a simulated print server.
#include "BlockCallsFixture.h"
#include "comm/requests/jobattributes/CSetJobProperties.h"

#include <algorithm>
#include <filesystem>

namespace servercomm {
namespace {

using JobAttributesTest = BlockCallsTest;

// Exercises the gateway's blocking job calls and a few named requests, seeding jobs on a simulated
// server and checking both the returned data and what reached the server. Switches make single
// server calls fail, which shows which failures are passed on and which are absorbed. Many outputs
// start with a marker value, so a test can tell an untouched output from one that was written.
// ServerValue serves the same end for attributes: a null optional means the attribute exists with
// a null value, while the text "absent" means no attribute has that name.
std::optional<std::string> ServerValue(const printsim::Job& job, const std::string& name)
{
    for (const printsim::Attribute& attribute : job.attributes) {
        if (attribute.name == name)
            return attribute.value;
    }
    return "absent";
}

TEST_F(JobAttributesTest, JobListKeepsIdsOf63BytesAndRefusesLongerOnes)
{
    // 63 bytes is the longest id accepted; the 64-byte one further down crosses the limit by one.
    const std::string longest(63, 'a');
    AddJob({longest, {}, {}, {}});
    AddJob({"1002", {}, {}, {}});
    // The entry already in the list must survive, because ids are appended and the list isn't
    // cleared first.
    std::vector<CStdStr<wchar_t>> ids{L"kept"};
    ASSERT_EQ(m_gateway.BlockGetJobList(Server, ids), 0);
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[0], L"kept");
    EXPECT_EQ(ids[1], CStdStr<wchar_t>(longest.c_str()));
    EXPECT_EQ(ids[2], L"1002");

    AddJob({std::string(64, 'b'), {}, {}, {}});
    std::vector<CStdStr<wchar_t>> refused;
    EXPECT_EQ(m_gateway.BlockGetJobList(Server, refused), -10);
    // One id that is too long fails the whole call: the two valid ids still on the server aren't
    // handed out either.
    EXPECT_TRUE(refused.empty());
}

TEST_F(JobAttributesTest, NotesOfAMacRomanServerReadAsLatin1AndPageSizeReplacesDocumentSize)
{
    m_comm->SetServerEncoding(Server, L"MacRoman");
    // Byte E9 is é in Latin-1 but È in MacRoman, so the expected é proves that the notes bypass
    // the encoding set for the server.
    printsim::Job job{"7", {{"Notes1", "caf\xE9", {}}, {"document size", "A3", {}}}, {}, {}};
    // "*PageSize" overwrites the value "A3" under the existing "document size" key. "*Other" adds
    // nothing, so the count stays at two.
    job.preparseResults = {{"*Other", "x", {}}, {"*PageSize", "Letter", {}}};
    AddJob(job);
    std::vector<KeyValue> attributes;
    ASSERT_EQ(m_gateway.BlockGetJobAttributes(Server, L"7", attributes), 0);
    ASSERT_EQ(attributes.size(), 2u);
    EXPECT_EQ(attributes[0].key, L"Notes1");
    EXPECT_EQ(attributes[0].value, L"caf\u00E9");
    EXPECT_EQ(attributes[1].key, L"document size");
    EXPECT_EQ(attributes[1].value, L"Letter");
}

TEST_F(JobAttributesTest, PreparseFailureLeavesTheAttributesRead)
{
    AddJob({"8", {{"title", "Report", {}}}, {}, {}});
    // The preparse results are an extra: when reading them fails, the call still returns 0 with
    // the attributes it already has.
    m_sim.SetSwitch("QUARNM_getJobPreparse", -50);
    std::vector<KeyValue> attributes;
    ASSERT_EQ(m_gateway.BlockGetJobAttributes(Server, L"8", attributes), 0);
    ASSERT_EQ(attributes.size(), 1u);
    EXPECT_EQ(attributes[0].value, L"Report");
}

TEST_F(JobAttributesTest, ClearingMixedMediaWritesEmptyValuesOnlyWhenThereAreAny)
{
    AddJob({"9", {{"title", "Report", {}}}, {}, {}});
    EXPECT_EQ(m_gateway.BlockRemoveMixedMediaAttributes(Server, L"9"), 0);
    // Job 9 has no mixed-media attribute, so nothing is written at all.
    EXPECT_TRUE(Calls("JOBM_setJobAttributes").empty());

    AddJob({"10", {{"ChaptersOn", "True", {}}, {"title", "T", {}}}, {}, {}});
    EXPECT_EQ(m_gateway.BlockRemoveMixedMediaAttributes(Server, L"10"), 0);
    const printsim::Job written =
        WithServer([](printsim::ServerData& data) { return data.scenario.jobs.back(); });
    // The simulated job keeps its two original entries and gains the written one at index 2. Only
    // "ChaptersOn" is written back; "title" is not.
    ASSERT_EQ(written.attributes.size(), 3u);
    EXPECT_EQ(written.attributes[2].name, "ChaptersOn");
    EXPECT_EQ(written.attributes[2].value, std::optional<std::string>(""));
}

TEST_F(JobAttributesTest, SetJobPropertiesSendsANullValueForAnEmptyOne)
{
    AddJob({"11", {}, {}, {}});
    // Names and values are matched by position: "Copies" gets "2" and "Notes1" gets the empty
    // text.
    CSetJobProperties record{{"Copies", "Notes1"}, {"2", ""}, "11"};
    ASSERT_EQ(Run("SetJobProperties", &record), 0);
    const printsim::Job written =
        WithServer([](printsim::ServerData& data) { return data.scenario.jobs.back(); });
    EXPECT_EQ(ServerValue(written, "Copies"), std::optional<std::string>("2"));
    // ServerValue would return "absent" for a missing name, so this passes only if "Notes1" was
    // sent with a null value.
    EXPECT_EQ(ServerValue(written, "Notes1"), std::nullopt);
    EXPECT_EQ(Run("SetJobProperties", nullptr), kApNullParameter);
}

TEST_F(JobAttributesTest, GetDeviceKeysFailsWithoutActionData)
{
    CDataDeviceKeys* none = nullptr;
    EXPECT_EQ(Run("GetDeviceKeys", none), kApRequestDataNull);
    // The null record is refused before the server is asked for any keys.
    EXPECT_TRUE(Calls("ATTR_getAttributeKeysEx").empty());
}

TEST_F(JobAttributesTest, JobActionWithoutActionDataIsRefused)
{
    EXPECT_EQ(m_comm->PerformJobAction(static_cast<CDataActionConcordJob*>(nullptr)),
              kApNullParameter);
    EXPECT_TRUE(Calls("JOBM_performAction").empty());
}

TEST_F(JobAttributesTest, OneAttributeAndUnarchivedId)
{
    AddJob({"12", {{"title", "Report", {}}, {"empty", std::nullopt, {}}}, {}, {}});
    // An attribute with a null value gives result 0 but leaves the output alone, so a caller can't
    // tell from the result that nothing was stored.
    CStdStr<wchar_t> value = L"unchanged";
    EXPECT_EQ(m_gateway.BlockGetJobAttribute(Server, L"12", L"empty", value), 0);
    EXPECT_EQ(value, L"unchanged");
    EXPECT_EQ(m_gateway.BlockGetJobAttribute(Server, L"12", L"title", value), 0);
    EXPECT_EQ(value, L"Report");
    CStdStr<wchar_t> newId;
    EXPECT_EQ(m_gateway.BlockUnarchiveJob(Server, L"a-1", newId), 0);
    EXPECT_EQ(newId, L"restored-a-1");
}

// Bits: version 12/13 (16/32), chapters 2, subset finishing 4, insertion 8, tabs 64.
TEST_F(JobAttributesTest, MixedMediaLevelFollowsTheKeysFound)
{
    struct Case
    {
        const char* version; // null: no "QnMixedMedia" key
        std::vector<std::string> keys;
        // The sum of the bits found. The first case is 32 + 2 + 4 + 8 + 64 = 110, the second 16 +
        // 2 + 4 = 22.
        long level;
        // Independent of the level: the second case reports failure and still delivers 22.
        bool succeeds;
    };
    const Case cases[] = {
        {"13",
         {"QnEnableChapter", "QnEnableSubsetFinishing", "QnEnableMixedMediaInsertion",
          "QnEnableMixedMediaTabs"},
         110, true},
        {"12", {"QnEnableChapter", "QnEnableSubsetFinishing"}, 22, false},
        {nullptr, {"QnChapterSep"}, 15, true},
        {"11", {}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        WithServer([&](printsim::ServerData& data) {
            auto& keys = Device(data).attributeKeys;
            // Keys left over from the previous case would add their bits to this one.
            keys.clear();
            if (c.version != nullptr)
                keys["QnMixedMedia"] = {{{"version", c.version}}};
            // An empty entry is enough, since for these keys only their presence counts.
            for (const std::string& key : c.keys)
                keys[key] = {};
        });
        long level = 0;
        const int32_t result = m_gateway.BlockGetDeviceMMSupportLevel(Server, 0, level);
        EXPECT_EQ(level, c.level);
        EXPECT_EQ(result == 0, c.succeeds);
    }
}

TEST_F(JobAttributesTest, ProbingCountsPagesUntilOneHasNoPreview)
{
    // Previews exist for pages 1 and 2, so the probe for page 3 finds none and ends the count at
    // 2. A missing preview is the normal end, not an error.
    printsim::Job job{"20", {}, {{1, "/p/1.jpg"}, {2, "/p/2.jpg"}}, {}};
    job.pageCount = 2;
    AddJob(job);
    AddJob({"21", {}, {}, {}});
    long count = -1;
    EXPECT_EQ(m_gateway.BlockGetPreviewPagesCountEx(Server, L"20", count), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(m_gateway.BlockGetPreviewPagesCountEx(Server, L"21", count), 0);
    // With no preview even for the first page the call still succeeds, and the old count of 2 is
    // overwritten with 0.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(m_gateway.BlockGetPreviewPagesCount(Server, L"20", count), 0);
    EXPECT_EQ(count, 2);
}

TEST_F(JobAttributesTest, ProbingEndsWithATimeOutOrLostConnection)
{
    AddJob({"22", {}, {{1, "/p/1.jpg"}}, {}});
    for (int32_t failure : {-102, -9}) {
        SCOPED_TRACE(failure);
        m_sim.SetSwitch("JOBM_getPreviewFilename2", failure);
        // Both lookups must fail, or the older one could still answer after the newer one has
        // failed.
        m_sim.SetSwitch("JOBM_getPreviewFilename", failure);
        long count = 7;
        EXPECT_EQ(m_gateway.BlockGetPreviewPagesCountEx(Server, L"22", count), failure);
        // A failure is returned as it came, and the count is written only on success.
        EXPECT_EQ(count, 7);
    }
}

TEST_F(JobAttributesTest, PreviewDownloadTurnsByTheOrientationAndFallsBackToTheOlderLookup)
{
    printsim::Job job{"30", {}, {{1, "/p/30-1.jpg"}}, {}};
    // Orientation 3 comes back as a rotation of 270 degrees.
    job.previewOrientations[1] = 3;
    AddJob(job);
    m_sim.Files().Put("/p/30-1.jpg", "jpeg");
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "ap-preview-test";
    std::filesystem::create_directories(folder);
    CStdStr<wchar_t> path = (folder / "given.jpg").wstring();
    int rotation = -1;
    // The page argument counts from zero, while the server's previews count from one: page 0
    // fetches preview 1.
    ASSERT_EQ(m_gateway.BlockGetPreviewPageThumbnailPNG(Server, L"30", 0, path, rotation), 0);
    EXPECT_EQ(rotation, 270);
    EXPECT_EQ(path, (folder / "given.jpg").wstring());
    EXPECT_TRUE(std::filesystem::exists(folder / "given.jpg"));
    // With a path supplied, the temporary folder isn't created.
    EXPECT_FALSE(std::filesystem::exists(m_tmp / "ap_tmp"));

    // The older lookup now supplies the file. The rotation then reads 0, although the job still
    // has orientation 3.
    m_sim.SetSwitch("JOBM_getPreviewFilename2", -100);
    ASSERT_EQ(m_gateway.BlockGetPreviewPageThumbnailPNG(Server, L"30", 0, path, rotation), 0);
    EXPECT_EQ(rotation, 0);
    std::filesystem::remove_all(folder);

    // With an empty path the call picks the file itself and returns its path; the name joins job
    // id and page index, as in "30_0.jpg".
    CStdStr<wchar_t> fresh;
    m_sim.SetSwitch("JOBM_getPreviewFilename2", std::nullopt);
    ASSERT_EQ(m_gateway.BlockGetPreviewPageThumbnailPNG(Server, L"30", 0, fresh, rotation), 0);
    EXPECT_EQ(std::filesystem::path(std::wstring(fresh.c_str())).filename(), "30_0.jpg");
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(std::wstring(fresh.c_str()))));
}

} // namespace
} // namespace servercomm
