// Jobs as the host hands them in: the classification flags JobInfo sets once, and which
// controls a job leaves enabled.
#include "CJobData.h"
#include "CSDMData.h"
#include "JPJob.h"
#include "JobInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The settings in which a job is classified, spelled out so that a table row names only what
// differs. Rows fill it by position, so the member order matters: {L"jdoe", true} sets
// pclOwnerInfo and leaves the rest at the defaults, and {L"guest"} changes the user alone.
struct Server
{
    std::wstring user = L"jdoe";
    bool pclOwnerInfo = false;
    bool noVDPImposeUIForLL1 = false;
    // Classify passes this on inverted, as m_bNoPrintSchedule, so the default true leaves that
    // switch off.
    bool printSchedule = true;
};

// Runs one attribute list through JobInfo::CreateJob as UI session 3. The data and feature objects
// are locals that are gone when this returns, so whatever the tests read later, including
// IsControlDisabled, has to come from the job itself.
std::unique_ptr<JPJob> Classify(std::vector<KeyValue> attributes, const Server& server = {})
{
    CSDMData data;
    data.m_userName = server.user;
    CJobData features;
    features.m_bPCLOwnerInfo = server.pclOwnerInfo;
    features.m_bNoVDPImposeUIForLL1 = server.noVDPImposeUIForLL1;
    features.m_bNoPrintSchedule = !server.printSchedule;
    return JobInfo().CreateJob(3, attributes, data, features);
}

// The flags that are set, in declaration order.
std::string Flags(const JPJob& job)
{
    // The order here is the order of the names in the expected strings, so moving an entry breaks
    // the tables below. A flag that is not listed here goes unnoticed by the tests that compare
    // these strings.
    const std::pair<bool, const char*> flags[] = {
        {job.m_bReadOnly, "readOnly"},     {job.m_bProcessed, "processed"},
        {job.m_bOperator, "operator"},     {job.m_bGuest, "guest"},
        {job.m_bPCL, "pcl"},               {job.m_bMaster, "master"},
        {job.m_bImposed, "imposed"},       {job.m_bVDP, "vdp"},
        {job.m_bSplitToRecord, "split"},   {job.m_bArchived, "archived"},
        {job.m_bPreview, "preview"},       {job.m_bPCLOwnerEdit, "pclOwnerEdit"},
        {job.m_bLooseleaf2, "ll2"},        {job.m_bNoMixedMedia, "noMM"},
        {job.m_bNoSchedule, "noSchedule"}, {job.m_bPrintable, "printable"},
        {job.m_bUsesMaster, "usesMaster"}, {job.m_bVDPJobType, "vdpType"},
    };
    std::string set;
    // The names are joined by single spaces with none in front: split and printable alone give
    // "split printable", and no flag at all gives an empty string.
    for (const auto& [isSet, name] : flags) {
        if (isSet)
            set += (set.empty() ? "" : " ") + std::string(name);
    }
    return set;
}

// A PostScript job with an id and the given further attributes.
std::vector<KeyValue> PostScript(std::vector<KeyValue> more = {})
{
    // ID and pdl stand in front of the further attributes. Since the first pair of a key counts, a
    // row cannot change either of them through the argument; rows that need another pdl write out
    // their whole list.
    std::vector<KeyValue> attributes = {{L"ID", L"1041"}, {L"pdl", L"postscript"}};
    attributes.insert(attributes.end(), more.begin(), more.end());
    return attributes;
}

} // namespace

TEST(JobClassification, SetsTheFlagsOfEachKindOfJob)
{
    // Each row is filled by position: a label for failure messages, the attributes, the server
    // settings, where {} means the defaults, and the names Flags should return.
    struct Case
    {
        const char* what;
        std::vector<KeyValue> attributes;
        Server server;
        const char* flags;
    };
    // Differs from the default settings only in the third member. The last true keeps the print
    // schedule available, so noSchedule stays out of the expected flags.
    const Server noLL1Impose{L"jdoe", false, true, true};
    // Neighbouring rows differ by one input where possible, so that the pair shows what that input
    // does. A layout marks a PostScript job as imposed even when its value is empty, and the
    // preview flag that "done spooling" gives is then absent; on a PCL job the same key sets
    // nothing. Spelling matters for some values: "None" means no master to create while "none" is
    // taken as the name of a Looseleaf 2 master, and only "False" clears split, not "false".
    const Case cases[] = {
        {"plain PostScript", PostScript(), {}, "split printable"},
        {"PCL", {{L"pdl", L"pjl"}, {L"QnImpLayout", L"2up"}}, {}, "pcl printable"},
        {"archived PCL", {{L"pdl", L"pcl"}, {L"status", L"Archived"}, {L"PCLJobReadOnly", L"no"}},
         {}, "readOnly pcl archived printable"},
        {"read-only PCL", {{L"pdl", L"pcl"}, {L"PCLJobReadOnly", L"YES"}}, {},
         "readOnly pcl printable"},
        {"read-only PCL, owner edit", {{L"pdl", L"pcl"}, {L"PCLJobReadOnly", L"yes"}},
         {L"jdoe", true}, "readOnly pcl pclOwnerEdit printable"},
        {"master", PostScript({{L"is looseleaf master?", L"YES"}}), {}, "master split noMM"},
        {"processed master", PostScript({{L"is looseleaf master?", L"yes"},
                                         {L"has disk raster?", L"yes"}}),
         {}, "readOnly processed master split preview noMM"},
        {"creates a Looseleaf 1 master", PostScript({{L"QnCreateMaster", L"formC12"}}), {},
         "master split noMM printable"},
        {"creates a Looseleaf 2 master", PostScript({{L"QnCreateMaster", L"Letterhead"}}), {},
         "master split ll2 noMM printable"},
        {"uses a Looseleaf 2 master", PostScript({{L"QnUseMaster", L"Letterhead"}}), {},
         "vdp split ll2 printable usesMaster"},
        {"master using a Looseleaf 2 master",
         PostScript({{L"is looseleaf master?", L"yes"}, {L"QnUseMaster", L"Letterhead"}}), {},
         "vdp split ll2 usesMaster"},
        {"create-master None", PostScript({{L"QnCreateMaster", L"None"}}), {}, "split printable"},
        {"create-master none", PostScript({{L"QnCreateMaster", L"none"}}), {},
         "master split ll2 noMM printable"},
        {"create-master blank", PostScript({{L"QnCreateMaster", L" "}}), {},
         "master split ll2 noMM printable"},
        {"VDP impose", PostScript({{L"QnVDPImpose", L"yes"}}), {}, "vdp split printable"},
        {"vipp", {{L"ID", L"9"}, {L"pdl", L"vipp"}, {L"QnVDPImpose", L"no"}}, {},
         "vdp printable vdpType"},
        {"VIPP", {{L"ID", L"9"}, {L"pdl", L"VIPP"}}, {}, "vdp printable vdpType"},
        {"PDF on a Looseleaf 1 master",
         {{L"ID", L"9"}, {L"pdl", L"pdf"}, {L"QnUseMaster", L"formU3"}}, {},
         "vdp split printable usesMaster"},
        {"PDF on a Looseleaf 1 master, no VDP impose UI",
         {{L"ID", L"9"}, {L"pdl", L"pdf"}, {L"QnUseMaster", L"formU3"}}, noLL1Impose,
         "split printable usesMaster"},
        {"done spooling", PostScript({{L"status", L"Done Spooling"}}), {},
         "split preview printable"},
        {"imposed, done spooling",
         PostScript({{L"status", L"done spooling"}, {L"QnImpLayout", L""}}), {},
         "imposed split printable"},
        {"imposed, no split", PostScript({{L"QnImpLayout", L"x"}, {L"*QnSplitToRec", L"False"}}),
         {}, "imposed printable"},
        {"imposed, split in other case",
         PostScript({{L"QnImpLayout", L"x"}, {L"*QnSplitToRec", L"false"}}), {},
         "imposed split printable"},
        {"done printing", PostScript({{L"status", L"done printing"}, {L"has memory raster?", L"YES"}}),
         {}, "processed split noSchedule printable"},
        {"no print schedule", PostScript(), {L"jdoe", false, false, false},
         "split noSchedule printable"},
        {"operator", PostScript(), {L"operator"}, "operator split printable"},
        {"guest", PostScript(), {L"guest"}, "guest split printable"},
        {"no id, no pdl", {}, {}, "split printable"},
    };
    for (const Case& c : cases) {
        // Adds the row's label to a failure message; without it a mismatch would show two flag
        // strings and not which row they belong to.
        SCOPED_TRACE(c.what);
        // The temporary job lives until the end of the full expression, long enough for Flags to
        // build its string. EXPECT rather than ASSERT lets the remaining rows run after a
        // mismatch.
        EXPECT_EQ(Flags(*Classify(c.attributes, c.server)), c.flags);
    }
}

// Each attribute is read from its key's first pair, wherever it stands in a long list, and keys of
// the same length are not taken for it.
TEST(JobClassification, ReadsEachAttributeFromTheFirstPairOfItsKey)
{
    // Each key differs from a real one in its last letter only, so a lookup that compares lengths
    // or a prefix would accept it. The values are picked to do damage if taken: pdx would make the
    // job PCL, and *QnSplitToRex would clear split in the row that has a layout.
    const std::vector<KeyValue> lookalikes = {{L"pdx", L"pcl"},
                                              {L"statux", L"archived"},
                                              {L"PCLJobReadOnlx", L"yes"},
                                              {L"is looseleaf mastex", L"yes"},
                                              {L"QnCreateMastex", L"Letterhead"},
                                              {L"QnUseMastex", L"Letterhead"},
                                              {L"QnVDPImposx", L"yes"},
                                              {L"has disk rastex", L"yes"},
                                              {L"has memory rastex", L"yes"},
                                              {L"QnImpLayoux", L"x"},
                                              {L"*QnSplitToRex", L"False"}};
    struct Case
    {
        const char* what;
        std::vector<KeyValue> pairs; // after the lookalikes and a thousand settings
        const char* flags;
    };
    // In the rows that repeat a key, the second value would give other flags than the first. For
    // use-master, Letterhead yields vdp, ll2 and usesMaster, all of which would vanish if the
    // later None won. The pdl row adds nothing, because the loop below appends two pdl pairs to
    // every list.
    const Case cases[] = {
        {"pdl", {}, "split printable"},
        {"status",
         {{L"pdl", L"pdf"}, {L"status", L"done spooling"}, {L"status", L"archived"}},
         "split preview printable"},
        {"PCL read-only",
         {{L"pdl", L"pcl"}, {L"PCLJobReadOnly", L"no"}, {L"PCLJobReadOnly", L"yes"}},
         "pcl printable"},
        {"master",
         {{L"is looseleaf master?", L"no"}, {L"is looseleaf master?", L"yes"}},
         "split printable"},
        {"create-master",
         {{L"QnCreateMaster", L"None"}, {L"QnCreateMaster", L"Letterhead"}},
         "split printable"},
        {"use-master",
         {{L"QnUseMaster", L"Letterhead"}, {L"QnUseMaster", L"None"}},
         "vdp split ll2 printable usesMaster"},
        {"VDP impose", {{L"QnVDPImpose", L"no"}, {L"QnVDPImpose", L"yes"}}, "split printable"},
        {"rasters",
         {{L"has disk raster?", L"no"},
          {L"has memory raster?", L"no"},
          {L"has disk raster?", L"yes"},
          {L"has memory raster?", L"yes"}},
         "split printable"},
        {"split",
         {{L"QnImpLayout", L"x"}, {L"*QnSplitToRec", L"True"}, {L"*QnSplitToRec", L"False"}},
         "imposed split printable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<KeyValue> attributes = lookalikes;
        // These unrelated settings push the real attributes more than a thousand places down the
        // list, so a lookup that stops early or relies on a position would miss them.
        for (int n = 0; n < 1000; ++n)
            attributes.emplace_back(L"*Feature" + std::to_wstring(n), L"A");
        attributes.emplace_back(L"ID", L"1041");
        // The row's pairs come before the shared pdl pairs, so a row with its own pdl keeps it:
        // the PCL row stays PCL although postscript follows. Rows without one get postscript, and
        // the later pcl must have no effect.
        attributes.insert(attributes.end(), c.pairs.begin(), c.pairs.end());
        attributes.emplace_back(L"pdl", L"postscript");
        attributes.emplace_back(L"pdl", L"pcl");
        attributes.emplace_back(L"ID", L"");
        EXPECT_EQ(Flags(*Classify(attributes)), c.flags);
    }
    // The flag strings do not show id, title or device index, so these are checked on a job of
    // their own. Each key comes twice with different values, and the first set has to win as a
    // whole: 7, First and 2.
    const std::unique_ptr<JPJob> job = Classify({{L"title", L"First"},
                                                 {L"device index", L"2"},
                                                 {L"ID", L"7"},
                                                 {L"title", L"Second"},
                                                 {L"device index", L"3"},
                                                 {L"ID", L"8"}});
    EXPECT_EQ(job->m_strID, L"7");
    EXPECT_EQ(job->m_strTitle, L"First");
    EXPECT_EQ(job->m_nDeviceIndex, 2);
}

TEST(JobClassification, KeepsIdentityAndAttributes)
{
    // The device index is deliberately not a clean number: "2x" has to be read as 2 from its
    // leading digit.
    const std::vector<KeyValue> attributes = {{L"ID", L"1041"},        {L"title", L"Report"},
                                              {L"pdl", L"pdf"},        {L"device index", L"2x"},
                                              {L"*PageSize", L"A4"}};
    const std::unique_ptr<JPJob> job = Classify(attributes);
    // The session number that Classify hands to CreateJob.
    EXPECT_EQ(job->m_nUISessionID, 3);
    EXPECT_EQ(job->m_strID, L"1041");
    EXPECT_EQ(job->m_strTitle, L"Report");
    EXPECT_EQ(job->m_strPDL, L"pdf");
    EXPECT_EQ(job->m_nDeviceIndex, 2);
    // The attributes that also fill members of their own, such as ID and title, stay in the
    // settings as well, so all five pairs are expected.
    ASSERT_EQ(job->m_settings.size(), attributes.size());
    EXPECT_EQ(job->m_settings.back().value, L"A4");
    // Text without a leading digit gives index 0. The list has no ID or pdl either, and a job must
    // still come back.
    EXPECT_EQ(Classify({{L"device index", L"first"}})->m_nDeviceIndex, 0);
}

TEST(JobControls, DisablesByReadOnlyStateUserAndFlags)
{
    // The three flags at the end are easy to mix up in a row: the first two are the impose and
    // admin arguments of IsControlDisabled, the last is the expected answer.
    struct Case
    {
        const char* what;
        std::vector<KeyValue> attributes;
        Server server;
        const wchar_t* key;
        bool impose;
        bool admin;
        bool disabled;
    };
    // Both lists give a read-only PCL job, but for different reasons, and the copies control tells
    // them apart: it is disabled for the archived job and stays usable for the one marked by
    // PCLJobReadOnly.
    const std::vector<KeyValue> archivedPCL = {{L"pdl", L"pcl"}, {L"status", L"archived"}};
    const std::vector<KeyValue> readOnlyPCL = {{L"pdl", L"pcl"}, {L"PCLJobReadOnly", L"yes"}};
    const std::vector<KeyValue> imposed = PostScript({{L"QnImpLayout", L"x"}});
    // Only pclOwnerInfo differs from the defaults, which turns the read-only PCL job into one with
    // owner edit.
    const Server owner{L"jdoe", true};
    // On a read-only PCL job the two copies keys stay enabled and *PageSize is disabled, unless
    // owner edit opens it. The impose argument lifts the lock of an imposed job but not that of an
    // archived job or a guest. The admin argument disables a control for the operator only: with
    // the same argument jdoe keeps it.
    const Case cases[] = {
        {"archived PCL, copies", archivedPCL, {}, L"*num copies", true, false, true},
        {"read-only PCL, copies", readOnlyPCL, {}, L"*num copies", false, false, false},
        {"read-only PCL, Qn copies", readOnlyPCL, {}, L"*Qn_COPIES", false, false, false},
        {"read-only PCL, other key", readOnlyPCL, {}, L"*PageSize", false, false, true},
        {"read-only PCL, owner edit", readOnlyPCL, owner, L"*PageSize", false, false, false},
        {"read-only PostScript", PostScript({{L"status", L"archived"}}), {}, L"*num copies", true,
         false, true},
        {"guest", PostScript(), {L"guest"}, L"*num copies", true, false, true},
        {"imposed, no Impose flag", imposed, {}, L"*PageSize", false, false, true},
        {"imposed, Impose flag", imposed, {}, L"*PageSize", true, false, false},
        {"operator, Admin flag", PostScript(), {L"operator"}, L"*PageSize", false, true, true},
        {"operator, no Admin flag", PostScript(), {L"operator"}, L"*PageSize", false, false,
         false},
        {"other user, Admin flag", PostScript(), {}, L"*PageSize", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Classify(c.attributes, c.server)->IsControlDisabled(c.key, c.impose, c.admin),
                  c.disabled);
    }
}

TEST(JobSettings, ReplacesTheFirstPairOrAppends)
{
    JPJob job(0, L"1", L"t", L"pdf", 0);
    // The key is there twice to show that a replacement stops at the first match: index 0 changes
    // and index 1 keeps Other.
    job.m_settings = {{L"*Duplex", L"None"}, {L"*Duplex", L"Other"}};
    job.SetSetting(KeyValue(L"*Duplex", L"DuplexNoTumble"));
    // No pair has this key yet, so it is appended as the third one. The document size checks below
    // read this value back.
    job.SetSetting(KeyValue(L"*PageSize", L"A4"));
    ASSERT_EQ(job.m_settings.size(), 3u);
    EXPECT_EQ(job.m_settings[0].value, L"DuplexNoTumble");
    EXPECT_EQ(job.m_settings[1].value, L"Other");
    EXPECT_EQ(job.m_settings[2].key, L"*PageSize");

    // An empty size name makes the job look the size up in its settings under the given key, here
    // the A4 set above.
    job.SetDocumentSize(L"", L"*PageSize");
    EXPECT_EQ(job.m_strDocumentSize, L"A4");
    // A size name that is given wins over the setting, which still says A4.
    job.SetDocumentSize(L"Letter", L"*PageSize");
    EXPECT_EQ(job.m_strDocumentSize, L"Letter");
    // With neither a name nor a setting the size becomes empty; the Letter of the call before must
    // not linger.
    job.SetDocumentSize(L"", L"*Missing");
    EXPECT_EQ(job.m_strDocumentSize, L"");
}

TEST(JobClassification, LooseleafHelpersCompareThePrefixAndTheMarker)
{
    // An empty option and the exact text "None" mean that no master is chosen, so neither counts
    // as Looseleaf 2.
    EXPECT_FALSE(JobInfo::IsLooseleaf2OptionKey(L"", L"formC"));
    EXPECT_FALSE(JobInfo::IsLooseleaf2OptionKey(L"None", L"formC"));
    // The prefix is compared without regard to case: FORMC matches formC, which makes this a
    // Looseleaf 1 name.
    EXPECT_FALSE(JobInfo::IsLooseleaf2OptionKey(L"FORMC7", L"formC"));
    EXPECT_TRUE(JobInfo::IsLooseleaf2OptionKey(L"form", L"formC")); // shorter: compared whole
    // Here the marker is compared with its case, so "none" passes for a master name.
    // IsLooseleafJob below is less strict and takes "NONE" as no master.
    EXPECT_TRUE(JobInfo::IsLooseleaf2OptionKey(L"none", L"formC"));
    // The wanted key carries a leading '*' and the attribute does not. The formU1 check that
    // follows finds its pair all the same, so the result here comes from the value and not from a
    // key that failed to match.
    EXPECT_FALSE(JobInfo::IsLooseleafJob({{L"QnUseMaster", L"NONE"}}, KeyValue(L"*QnUseMaster")));
    EXPECT_TRUE(JobInfo::IsLooseleafJob({{L"QnUseMaster", L"formU1"}}, KeyValue(L"*QnUseMaster")));
    // Starts as true so that a stray write of false would show. The formC1 name belongs to
    // Looseleaf 1 and gives no hit.
    bool create = true;
    EXPECT_FALSE(JobInfo::IsLooseleaf2Job({{L"QnCreateMaster", L"formC1"}}, create));
    EXPECT_TRUE(create); // untouched without a hit
}
