// The page geometry of a job against real models loaded from description files: the fresh
// records, the watched keys, how option values land in a record, the image shift and the
// display list.
#include "JPJobPageInfo.h"

#include "JobPagesSession.h"
#include "QuietWindow.h"
#include "ScopedLocale.h"

#include "JPCtrlData.h"
#include "JPFrameServices.h"
#include "JPUIManager.h"
#include "JPUIWindow.h"
#include "QnUnknownSetting.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <string>

namespace {

using Field = std::function<int(const PAGEINFO&)>;

// The common starting point of the tests that fill a record by hand, and the reference that
// changed records are compared with.
PAGEINFO ResetRecord()
{
    PAGEINFO record;
    JPJobPageInfo::ResetPageInfo(record);
    return record;
}

// Turns the array into a standard vector, which EXPECT_EQ can compare as a whole and print when it
// differs.
std::vector<std::string> Texts(const wxArrayString& texts)
{
    return std::vector<std::string>(texts.begin(), texts.end());
}

} // namespace

TEST(JobPageInfo, StartsAsAPortraitOneSidedLetterPageWithoutFinishing)
{
    const JobPagesSession session;
    // Nothing has been read from the model's options yet; that takes a call of
    // UpdateMediaViewSettings. Only the paper range already comes from the description file.
    const JPJobPageInfo info(session.Id());
    const PAGEINFO& job = info.GetJobPageInfo();
    EXPECT_TRUE(job.portrait);
    EXPECT_EQ(job.duplex, 0);
    EXPECT_FALSE(job.rotate180);
    EXPECT_EQ(job.pageSize, SizeInfo(61200, 79200));
    // The default has Letter's dimensions but no name, so an empty name does not mean that the
    // size is missing.
    EXPECT_EQ(job.pageSizeName, L"");
    EXPECT_EQ(job.rangeText, L"X");
    EXPECT_EQ(job.stapler, L"False");
    EXPECT_EQ(job.punch, L"None");
    // -1 stands for no icon, and goes with "False" for the stapler and "None" for the punch.
    EXPECT_EQ(job.staplerIcon, -1);
    EXPECT_EQ(job.punchIcon, -1);
    EXPECT_EQ(job.punchHoles, 0);
    EXPECT_EQ(job.mediaKind, 0);
    EXPECT_EQ(info.GetMixedMediaPageNumber(), 1);
    // 28800 x 79200 is 4 x 11 inches and 122400 x 158400 is 17 x 22 inches, at 7200 units to the
    // inch.
    EXPECT_EQ(job.smallestPage, SizeInfo(28800, 79200)) << "the custom size ranges, 1/100 pt";
    EXPECT_EQ(job.largestPage, SizeInfo(122400, 158400));
    const PAGEINFO& page = info.GetMixedMediaPageInfo();
    EXPECT_EQ(page, job);
    // The paper range is checked on its own, because record equality leaves it out and the
    // comparison above would pass with different ranges.
    EXPECT_EQ(page.smallestPage, job.smallestPage);
    EXPECT_EQ(page.largestPage, job.largestPage);
}

// An option such as the rotation goes by different keys in different models. The object watches
// the first key of a candidate list that the model has and ignores the others. A model with none
// of them leaves an empty entry, which an empty key must not match.
TEST(JobPageInfo, WatchesTheFirstCandidateTheModelHas)
{
    struct Case
    {
        const char* what;
        std::wstring device;
        const wchar_t* key;
        bool applies;
    };
    const Case cases[] = {
        {"the only rotation key of the model", UIFixture("job-pages.ppd"), L"*QnEngRotate180",
         true},
        {"a candidate the model lacks", UIFixture("job-pages.ppd"), L"*QnUserRotate180", false},
        {"an empty key", UIFixture("job-pages.ppd"), L"", false},
        {"the empty entry of a model without rotation", UIFixture("two-options.ppd"), L"", false},
        {"a rotation key of another model", UIFixture("two-options.ppd"), L"*QnEngRotate180",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const JobPagesSession session(c.device);
        JPJobPageInfo info(session.Id());
        PAGEINFO record = ResetRecord();
        EXPECT_EQ(info.UpdateMediaViewSetting(c.key, L"True", record), c.applies);
        // A reset record is not rotated, so the flag can only be set if the key was accepted and
        // "True" was applied.
        EXPECT_EQ(record.rotate180, c.applies);
        // Both methods have to agree on what is watched; otherwise a view would skip a change that
        // the record takes, or refresh for one that it ignores.
        EXPECT_EQ(info.NeedsUpdateOnKey(c.key), c.applies);
    }
    const JobPagesSession session;
    JPJobPageInfo info(session.Id());
    // The model lacks the first candidate but has the second, so the list as a whole succeeds. The
    // next list holds no key of the model and fails.
    EXPECT_TRUE(info.SetPropertiesKey({L"*QnUserRotate180", L"*QnEngRotate180"}));
    EXPECT_FALSE(info.SetPropertiesKey({L"*QnDoRotate180"}));
}

TEST(JobPageInfo, AppliesEachWatchedOptionToARecord)
{
    const JobPagesSession session;
    const JPJobPageInfo info(session.Id());
    // Each accessor reads one member as an int, so that a single table can cover flags, codes and
    // icon numbers.
    const Field portrait = [](const PAGEINFO& r) { return r.portrait ? 1 : 0; };
    const Field rotated = [](const PAGEINFO& r) { return r.rotate180 ? 1 : 0; };
    const Field duplex = [](const PAGEINFO& r) { return r.duplex; };
    const Field media = [](const PAGEINFO& r) { return r.mediaKind; };
    const Field staplerIcon = [](const PAGEINFO& r) { return r.staplerIcon; };
    struct Case
    {
        const wchar_t* key;
        const wchar_t* value;
        // Refers to one of the named accessors above, which outlive the table.
        const Field& field;
        int expected;
    };
    // Letter case matters for some values only. "ON" and "OFF" match in any case, while "True",
    // "False" and "Landscape" must match exactly: "true" does not rotate, "false" still counts as
    // two-sided, and "landscape" stays portrait. "SpecialColor" gives 2 like "Gloss", not the 3 of
    // "Color", so finding "Color" somewhere in the name is not enough.
    const Case cases[] = {
        {L"*QnOrientation", L"Landscape", portrait, 0},
        {L"*QnOrientation", L"landscape", portrait, 1},
        {L"*QnOrientation", L"Portrait", portrait, 1},
        {L"*QnEngRotate180", L"ON", rotated, 1},
        {L"*QnEngRotate180", L"on", rotated, 1},
        {L"*QnEngRotate180", L"oN", rotated, 1},
        {L"*QnEngRotate180", L"True", rotated, 1},
        {L"*QnEngRotate180", L"true", rotated, 0},
        {L"*QnEngRotate180", L"False", rotated, 0},
        {L"*QnDuplex", L"OFF", duplex, 0},
        {L"*QnDuplex", L"oFf", duplex, 0},
        {L"*QnDuplex", L"False", duplex, 0},
        {L"*QnDuplex", L"QnDuplexDEF", duplex, 0},
        {L"*QnDuplex", L"TopBottom", duplex, 2},
        {L"*QnDuplex", L"True", duplex, 1},
        {L"*QnDuplex", L"false", duplex, 1},
        {L"*QnMediaType", L"Gloss", media, 2},
        {L"*QnMediaType", L"Color", media, 3},
        {L"*QnMediaType", L"Plain", media, 0},
        {L"*QnMediaType", L"Transparency", media, 1},
        {L"*QnMediaType", L"SpecialColor", media, 2},
        {L"*QnMediaType", L"TabStock", media, 4},
        {L"*QnStapler", L"1LeftA", staplerIcon, 4027},
        {L"*QnStapler", L"2Left", staplerIcon, 4023},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.key) + L" " + c.value));
        // Every field starts away from its reset value, so each row shows an assignment.
        PAGEINFO record = ResetRecord();
        record.portrait = false;
        record.rotate180 = true;
        record.duplex = 1;
        record.mediaKind = 1;
        // This form writes to the record passed in and leaves the job's own record alone, so it
        // can be called on a const object.
        EXPECT_TRUE(info.UpdateMediaViewSetting(c.key, c.value, record));
        EXPECT_EQ(c.field(record), c.expected);
    }
}

// Two options share the hole count. Either one sets it when its value names a number of holes, and
// leaves it alone otherwise. The icon needs both a punch edge and a count above zero, and it is
// the icon of the edge: with edge "Right", choosing "Two" raises the count from 0 to 2 and shows
// 3213, not the 3211 of "Two".
TEST(JobPageInfo, CountsPunchHolesFromTheOptionKey)
{
    const JobPagesSession session;
    const JPJobPageInfo info(session.Id());
    struct Case
    {
        const wchar_t* key;
        const wchar_t* value;
        // The edge and count already in the record matter, because the result depends on both
        // options while each call brings the value of only one.
        const wchar_t* punchBefore;
        int holesBefore;
        int holes;
        int icon;
    };
    // The hole type's icons: "Right" 3213, "Two" 3211, an option without one the first, 3210.
    const Case cases[] = {
        {L"*QnPunchHoleType", L"3Hole", L"Right", 2, 3, 3213}, // the punch edge's icon
        {L"*QnPunchHoleType", L"Two", L"Right", 0, 2, 3213},
        {L"*QnPunchHoleType", L"WireComb", L"Right", 0, 4, 3213},
        {L"*QnPunchHoleType", L"Left", L"Right", 3, 3, 3213}, // no hole token: the count stays
        {L"*QnPunchHoleType", L"None", L"Right", 3, 0, -1},
        {L"*QnPunchHoleType", L"Two", L"None", 0, 2, -1}, // no punch edge chosen
        {L"*QnPunchEdge", L"Left_WireComb", L"None", 0, 4, 3210},
        {L"*QnPunchEdge", L"Right", L"None", 2, 2, 3213},
        {L"*QnPunchEdge", L"Right", L"None", 0, 0, -1},
        {L"*QnPunchEdge", L"None", L"Right", 3, 3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.key) + L" " + c.value + L" after " +
                                            c.punchBefore));
        PAGEINFO record = ResetRecord();
        // Set directly instead of through the edge option, so that a row can pair any edge with
        // any count.
        record.punch = c.punchBefore;
        record.punchHoles = c.holesBefore;
        EXPECT_TRUE(info.UpdateMediaViewSetting(c.key, c.value, record));
        EXPECT_EQ(record.punchHoles, c.holes);
        EXPECT_EQ(record.punchIcon, c.icon);
    }
}

TEST(JobPageInfo, DocumentDefaultTakesTheCurrentSetting)
{
    const JobPagesSession session;
    // "*" is no value of its own but a request to look up what the model has now, here
    // "TopBottom", which becomes 2.
    session.Set({{L"*QnDuplex", L"TopBottom"}});
    const JPJobPageInfo info(session.Id());
    PAGEINFO record = ResetRecord();
    EXPECT_TRUE(info.UpdateMediaViewSetting(L"*QnDuplex", L"*", record));
    EXPECT_EQ(record.duplex, 2);

    session.Set({{L"*QnDuplex", GetUnknownSetting()}});
    // The 2 from the first half has to go, or the last check could not tell an untouched record
    // from a stale one.
    record = ResetRecord();
    // With no single current value there is nothing to apply, so the call reports failure and
    // leaves the record as it was.
    EXPECT_FALSE(info.UpdateMediaViewSetting(L"*QnDuplex", L"*", record))
        << "the selected jobs differ";
    EXPECT_EQ(record.duplex, 0);
}

TEST(JobPageInfo, PageSizeComesFromThePapersDimensions)
{
    const JobPagesSession session;
    // "CustomPageSize0" carries no dimensions itself; they come from this text. 500 x 900 points
    // are stored as 50000 x 90000 hundredths, and the name shows them with two decimals.
    session.Model().SetCustomPageSizeSetting(L"500 900");
    const JPJobPageInfo info(session.Id());
    struct Case
    {
        const wchar_t* value;
        const wchar_t* name;
        SizeInfo size;
    };
    const Case cases[] = {
        {L"A4", L"A4", {59500, 84200}},
        {L"A3", L"A3", {84200, 119100}},
        {L"CustomPageSize0", L"500.00 900.00", {50000, 90000}}, // the job's custom size
        {L"1224 1584", L"1224 1584", {122400, 158400}},         // a size string
        {L"NoSuchPaper", L"", {61200, 79200}},                  // the record stays as it was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.value)));
        PAGEINFO record = ResetRecord();
        // True even for the unknown paper, which leaves the record untouched. With a record passed
        // in, the result does not say whether anything changed; only the form that works on the
        // job's record reports that.
        EXPECT_TRUE(info.UpdateMediaViewSetting(L"*PageSize", c.value, record));
        EXPECT_EQ(record.pageSizeName, c.name);
        EXPECT_EQ(record.pageSize, c.size);
    }
}

// The form without a record argument updates the job's record and returns whether it differs
// afterwards. What counts is the resulting record, not the option text: "True" and "DuplexTumble"
// both give duplex 1, so going from one to the other is no change.
TEST(JobPageInfo, ReportsAChangeOfTheJobRecordOnlyWhenItChanged)
{
    const JobPagesSession session;
    JPJobPageInfo info(session.Id());
    struct Step
    {
        const wchar_t* key;
        CStdStr<wchar_t> value;
        bool changed;
    };
    // The steps build on each other in this order, all on one object. The first "True" changes
    // duplex from 0 to 1; the same value again finds it already there.
    const Step steps[] = {
        {L"*QnDuplex", L"True", true},
        {L"*QnDuplex", L"True", false},
        {L"*QnDuplex", L"DuplexTumble", false}, // another option, the same record
        {L"*QnDuplex", GetUnknownSetting(), false},
        {L"*PageSize", L"A4", true},
        {L"*PageSize", L"A4", false},
        {L"*QnStapler", L"2Left", true},
        {L"*InputSlot", L"Tray2", false}, // not watched
        {L"*QnImageFrontX", L"0", false}, // used, but no shift is set
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(s.key) + L" " + s.value));
        EXPECT_EQ(info.UpdateMediaViewSetting(s.key, s.value), s.changed);
    }
    // The unknown setting came after duplex had become 1 and must not have put it back to 0.
    EXPECT_EQ(info.GetJobPageInfo().duplex, 1);
    EXPECT_EQ(info.GetJobPageInfo().pageSizeName, L"A4");
}

TEST(JobPageInfo, ReadsEveryWatchedOptionAndTheImageShiftFromTheModel)
{
    const JobPagesSession session;
    // Set in the model before the object exists; the object sees the values only when
    // UpdateMediaViewSettings reads them.
    session.Set({{L"*QnOrientation", L"Landscape"},
                 {L"*QnEngRotate180", L"True"},
                 {L"*QnDuplex", L"TopBottom"},
                 {L"*PageSize", L"A4"},
                 {L"*QnStapler", L"2Left"},
                 {L"*QnPunchEdge", L"Right"},
                 {L"*QnPunchHoleType", L"Two"},
                 {L"*QnMediaType", L"Gloss"},
                 {L"*QnImageFrontX", L"-50"}, // hundredths
                 {L"*QnImageBackX", L"20"},
                 {L"*QnImageBackY", L"-20"}});
    JPJobPageInfo info(session.Id());
    EXPECT_TRUE(info.UpdateMediaViewSettings());
    const PAGEINFO& job = info.GetJobPageInfo();
    EXPECT_FALSE(info.IsPortraitJob());
    EXPECT_TRUE(job.rotate180);
    EXPECT_EQ(job.duplex, 2);
    EXPECT_EQ(job.pageSizeName, L"A4");
    EXPECT_EQ(job.stapler, L"2Left");
    EXPECT_EQ(job.punch, L"Right");
    EXPECT_EQ(job.punchHoles, 2);
    EXPECT_EQ(job.punchIcon, 3213) << "the icon of the punch edge";
    EXPECT_EQ(job.mediaKind, 2);
    // The front shift is -50 across and none down. A negative x with y = 0 gives code 1.
    EXPECT_EQ(job.frontImageShift, 1);
    // The back shift is 20 across and -20 down. A positive x with a negative y gives code 8.
    EXPECT_EQ(job.backImageShift, 8);
    EXPECT_FALSE(info.UpdateMediaViewSettings()) << "nothing changed since";

    session.Set({{L"*QnImageFrontX", L"0"}});
    // Record equality does include the image shift, yet this result leaves it out. The new shift
    // is in the record all the same, so a caller must not take false to mean that the shift is
    // unchanged.
    EXPECT_FALSE(info.UpdateMediaViewSettings()) << "the image shift does not count";
    EXPECT_EQ(info.GetJobPageInfo().frontImageShift, 0);
}

// A page size can be undecided, and then has no dimensions to draw. In scope 4 the record falls
// back to Letter; in scope 1 it keeps the last known size.
TEST(JobPageInfo, DrawsAnOpenPageSizeOfAHotFolderAsLetter)
{
    struct Case
    {
        JPUIScope scope;
        const wchar_t* name;
        SizeInfo size;
    };
    const Case cases[] = {
        {4, L"Letter", {61200, 79200}}, // UI type 3
        {1, L"A4", {59500, 84200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scope);
        const JobPagesSession session(UIFixture("job-pages.ppd"), c.scope);
        JPJobPageInfo info(session.Id());
        // The record has to hold something other than Letter first. Otherwise falling back to
        // Letter and keeping the old size would look the same.
        ASSERT_TRUE(info.UpdateMediaViewSetting(L"*PageSize", L"A4"));
        session.Set({{L"*PageSize", GetUnknownSetting()}});
        (void)info.UpdateMediaViewSettings();
        EXPECT_EQ(info.GetJobPageInfo().pageSizeName, c.name);
        EXPECT_EQ(info.GetJobPageInfo().pageSize, c.size);
    }
}

TEST(JobPageInfoImageShift, GivesTheDirectionCodeOfEachCell)
{
    struct Case
    {
        float x;
        float y;
        int code;
    };
    // Only the signs count, not the distance. One axis alone gives 1 to 4 and both together give 5
    // to 8. A shift of -0.5 still gives 4, so fractions must not be cut to whole numbers before
    // the test.
    const Case cases[] = {
        {-2.5f, 1, 5}, {0, 1, 3},     {1, 1, 6},  // y > 0
        {-2.5f, 0, 1}, {0, 0, 0},     {1, 0, 2},  // y = 0
        {-1, -1, 7},   {0, -0.5f, 4}, {1, -1, 8}, // y < 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(JPJobPageInfo::GetImageShiftValue(c.x, c.y), c.code) << c.x << ", " << c.y;
}

TEST(JobPageInfoImageShift, ReadsShiftTextsWithTheUsersDecimalSeparator)
{
    // Has to stay in place until the end of the test, because the shift texts are parsed inside
    // the loop below. In this locale the decimal separator is a comma.
    const ScopedLocale german(LC_NUMERIC, "de_DE.UTF-8");
    // Stops here if the locale is not installed; the comma texts would then be read by other rules
    // and the failures would mislead.
    ASSERT_TRUE(german.IsSet()) << "scripts/setup.sh makes it";
    struct Case
    {
        const wchar_t* x;
        const wchar_t* y;
        int code;
    };
    // "0,25" for y is a quarter above zero and gives code 3. Parsing that stopped at the comma
    // would see 0 and give code 0.
    const Case cases[] = {
        {L"-2,5", L"0", 1},
        {L"-0,5", L"0", 1}, // read up to the separator, it would be no shift
        {L"0", L"0,25", 3},
        {L"", L"", 0}, // no number: no shift
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.x) + L" " + c.y));
        const JobPagesSession session(UIFixture("image-shift-notes.ppd"));
        session.Set({{L"*QnImageFrontX", c.x}, {L"*QnImageFrontY", c.y}});
        const JPJobPageInfo info(session.Id());
        PAGEINFO record = ResetRecord();
        // Fills only the shift fields of the given record, reading the texts from the model.
        info.SetImageShift(record);
        EXPECT_EQ(record.frontImageShift, c.code);
        EXPECT_EQ(record.backImageShift, 0) << "a back shift the model does not have";
    }
}

// Each row changes one field of a fresh record, so an unequal result can only come from that
// field. A field that is added to the comparison needs a row here.
TEST(JobPageInfo, RecordEqualityComparesWhatTheViewsShow)
{
    using Change = std::function<void(PAGEINFO&)>;
    const std::pair<const char*, Change> compared[] = {
        {"mixed-media kind", [](PAGEINFO& r) { r.mixedMediaKind = 3; }},
        {"portrait", [](PAGEINFO& r) { r.portrait = false; }},
        {"duplex", [](PAGEINFO& r) { r.duplex = 2; }},
        {"rotate 180", [](PAGEINFO& r) { r.rotate180 = true; }},
        {"range text", [](PAGEINFO& r) { r.rangeText = L"3-4"; }},
        {"page size", [](PAGEINFO& r) { r.pageSize.height = 1; }},
        {"page size name", [](PAGEINFO& r) { r.pageSizeName = L"A4"; }},
        {"stapler", [](PAGEINFO& r) { r.stapler = L"2Left"; }},
        {"punch", [](PAGEINFO& r) { r.punch = L"Left"; }},
        {"punch holes", [](PAGEINFO& r) { r.punchHoles = 2; }},
        {"front image shift", [](PAGEINFO& r) { r.frontImageShift = 1; }},
        {"back image shift", [](PAGEINFO& r) { r.backImageShift = 1; }},
        {"media kind", [](PAGEINFO& r) { r.mediaKind = 2; }},
    };
    for (const auto& [what, change] : compared) {
        PAGEINFO record = ResetRecord();
        change(record);
        EXPECT_NE(record, ResetRecord()) << what;
    }
    PAGEINFO record = ResetRecord();
    // These may differ between records that count as equal, so an equal result does not prove that
    // icons or paper range match.
    record.staplerIcon = 4027;
    record.punchIcon = 3215;
    record.smallestPage = SizeInfo(1, 1);
    record.largestPage = SizeInfo(2, 2);
    EXPECT_EQ(record, ResetRecord()) << "icons and the paper range are not compared";
}

TEST(JobPageInfo, AssignedAndCopiedRecordsCompareEqual)
{
    PAGEINFO landscape = ResetRecord();
    JPJobPageInfo::SetPortrait(landscape, L"Landscape");
    landscape.stapler = L"2Left";
    landscape.largestPage = SizeInfo(5, 6);
    PAGEINFO portrait = ResetRecord();
    // Makes sure that the records differ at first, so that the equality below is the work of the
    // assignment.
    ASSERT_NE(portrait, landscape);
    portrait = landscape;
    EXPECT_EQ(portrait, landscape);
    EXPECT_FALSE(portrait.portrait);
    // Checked separately, because equality would not notice if the assignment dropped the paper
    // range.
    EXPECT_EQ(portrait.largestPage, SizeInfo(5, 6));
    const PAGEINFO copy(landscape);
    EXPECT_EQ(copy, landscape);
}

namespace {

// The main window as the display list sees it: every value's text in brackets.
class BracketingWindow : public QuietWindow
{
public:
    // The brackets mark text that went through the window, which tells it apart from the model's
    // own option names.
    int32_t OptionKeyToDisplayStringUIFormat(const CStdStr<wchar_t>&, const CStdStr<wchar_t>& value,
                                             CStdStr<wchar_t>& text, int32_t) override
    {
        text = L"[" + value + L"]";
        return kModelResultOk;
    }
};

// Puts itself in place as the global window factory for as long as it lives. The destructor clears
// the pointer again, so that later tests do not reach a destroyed object. Two of these at once
// would not nest: the first to go clears the entry for both.
class BracketingWindowFactory : public JPUIWindowFactory
{
public:
    BracketingWindowFactory() { SetJPUIWindowFactory(this); }
    ~BracketingWindowFactory() override { SetJPUIWindowFactory(nullptr); }

    // Ignores its arguments and hands the new window over to the caller.
    std::unique_ptr<JPUIWindow> CreateFrame(int32_t, const JPUIInfo*, void*, wxLanguage) override
    {
        return std::make_unique<BracketingWindow>();
    }
};

} // namespace

// The list is built twice from one object. Without a window the values are the model's option
// names; with one, the window supplies the text. The order of the entries is the same both times.
TEST(JobPageInfo, ListsTheWatchedOptionsWithTheirValues)
{
    const std::vector<std::string> names = {
        "Orientation: ", "Rotate 180: ", "Duplex: ", "Page Size: ",
        "Stapler: ",     "Punch Edge: ", "Holes: ",  "Media Type: "};
    const JobPagesSession session;
    session.Set({{L"*PageSize", L"A4"}, {L"*QnDuplex", L"TopBottom"}});
    const JPJobPageInfo info(session.Id());
    wxArrayString shownNames;
    wxArrayString values;
    info.GetJobPageSetting(shownNames, values);
    EXPECT_EQ(Texts(shownNames), names);
    EXPECT_EQ(Texts(values), (std::vector<std::string>{"Portrait", "Off", "Short Edge", "A4", "Off",
                                                       "Off", "None", "Plain"}))
        << "without a window: the model's option names";

    // No update call follows: the display list reads the model when it is asked and does not
    // depend on the job's record.
    session.Set({{L"*PageSize", L"CustomPageSize0"}});
    session.Model().SetCustomPageSizeSetting(L"612 792");
    // Must be in place before CreateUIs, which gets its window through the registered factory.
    const BracketingWindowFactory factory;
    const JPUIInfo uiInfo{};
    JPUISession& owner = *GetControlData(static_cast<int32_t>(session.Id()));
    ASSERT_EQ(owner.GetUIManager().CreateUIs(static_cast<int32_t>(session.Id()), &uiInfo, nullptr,
                                             wxLANGUAGE_DEFAULT),
              JPUIWindow::CommandOK);
    // Emptied so that the checks below see only what the second call puts in.
    shownNames.clear();
    values.clear();
    info.GetJobPageSetting(shownNames, values);
    EXPECT_EQ(Texts(shownNames), names);
    const std::vector<std::string> shown = Texts(values);
    // Stops the test before the fixed positions below could reach past the end.
    ASSERT_EQ(shown.size(), names.size());
    EXPECT_EQ(shown[0], "[Portrait]") << "the window's text";
    // The custom size bypasses the window's text and so has no brackets; it is formatted from the
    // "612 792" set above.
    EXPECT_EQ(shown[3], "612.00 x 792.00 Point") << "the job's custom size";
    // Ends the user interface while the factory and the session still exist.
    owner.GetUIManager().EndUI();
}

// An option that the model lacks is left out of both arrays, with no blank entry, so names and
// values still pair up by position.
TEST(JobPageInfo, ListsOnlyTheOptionsTheModelHas)
{
    const JobPagesSession session(UIFixture("two-options.ppd"));
    session.Set({{L"*PageSize", L"Letter"}});
    const JPJobPageInfo info(session.Id());
    wxArrayString names;
    wxArrayString values;
    info.GetJobPageSetting(names, values);
    EXPECT_EQ(Texts(names), std::vector<std::string>{"Page Size: "});
    EXPECT_EQ(Texts(values), std::vector<std::string>{"Letter"});
}
