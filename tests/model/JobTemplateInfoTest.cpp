/*
 * Takes job templates through their life: created from pair lists, saved as an XML presets file,
 * read back through the parser, and applied to the controls, the job and the mixed-media settings.
 * The fixture sets up the device and its one job first and the template store last. Reading a file
 * starts from a new store, so anything to be compared across a reload must be captured before it.
 * Other tests cover input the store or the reader turns away, and saves that fail and must leave
 * the earlier file intact.
 */
#include "MixedMediaFeatureFixture.h"
#include "FileContents.h"
#include "ModelFixtures.h"
#include "QnFile.h"
#include "QnJobTemplateInfo.h"
#include "QnMixedMediaSettings.h"
#include "QnUnknownSetting.h"
#include "StrFmt.h"
#include "XMLInfo.h"
#include "XMLParser.h"

#include "../pde/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Names = std::vector<CStdStr<wchar_t>>;

// The snapshot of one template that a save and a load must keep.
struct Snapshot
{
    CStdStr<wchar_t> name;
    CStdStr<wchar_t> timeStamp;
    // The presets file doesn't carry the kind, and what is read becomes TemplatePreset, so only
    // templates created as presets can compare equal after a reload.
    TMPLT_TYPE kind;
    Pairs settings;
    Pairs mixedMedia;
    bool operator==(const Snapshot& o) const
    {
        return name == o.name && timeStamp == o.timeStamp && kind == o.kind &&
               settings == o.settings && mixedMedia == o.mixedMedia;
    }
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in Snapshot's
// namespace. The casts select the printer for std::wstring instead of whatever would match
// CStdStr.
void PrintTo(const Snapshot& s, std::ostream* out)
{
    *out << testing::PrintToString(static_cast<const std::wstring&>(s.name)) << " at "
         << testing::PrintToString(static_cast<const std::wstring&>(s.timeStamp)) << " kind "
         << s.kind << ": " << testing::PrintToString(s.settings) << " / "
         << testing::PrintToString(s.mixedMedia);
}

class JobTemplateInfoTest : public MixedMediaFeatureFixture
{
protected:
    // The mixed-media settings keep jobs of their own, so one is created there besides the
    // model's. *UserPassword is the control flagged as a password, which PasswordsAreNeverStored
    // needs.
    JobTemplateInfoTest()
    {
        AddFlagged(L"*Duplex", L"", {L"None", L"DuplexNoTumble"});
        AddFlagged(L"*UserPassword", L"Password", {L"x"});
        MakeFeature();
        CreateSelectedJobs(1);
        model->GetMixedMediaInfo()->GetSettings().CreateJob();
        model->InitTemplateInfo();
    }

    // Asks the model each time instead of keeping a reference, because Load() runs
    // InitTemplateInfo again. The pointer is dereferenced unchecked, so InitTemplateInfo must have
    // run, as the constructor sees to.
    QnJobTemplateInfo& store() { return *model->GetTemplateInfo(); }

    // Collects the templates in index order, so comparing two results also checks that a reload
    // keeps their order.
    std::vector<Snapshot> Snapshots()
    {
        std::vector<Snapshot> all;
        for (int32_t index = 0; index < store().GetJobTemplateCount(); ++index) {
            // A new object for each template keeps pairs of one from ending up in the next,
            // whether or not the getters clear their output.
            Snapshot s;
            store().GetJobTemplateName(index, s.name);
            store().GetJobTemplateTimeStamp(index, s.timeStamp);
            s.kind = store().GetJobTemplateType(index);
            store().GetJobTemplateSettings(index, s.settings);
            store().GetJobTemplateMixedMediaSettings(index, s.mixedMedia);
            all.push_back(s);
        }
        return all;
    }

    // Reads a presets file into a fresh store, as the model's XML reader does.
    int32_t Load(const std::filesystem::path& path)
    {
        // Starting over first means templates still in memory can't pass for ones read from the
        // file: three saved templates come back as three, not six.
        model->InitTemplateInfo();
        QnFile file(WidePath(path));
        std::unique_ptr<wchar_t[]> text;
        int32_t bytes = 0;
        if (file.ReadFileIntoBuffer(text, bytes) != kModelResultOk)
            return kModelResultFailed;
        XMLParser parser;
        // Titles are attributes and are saved with entities such as &lt;, so without decoding here
        // a name would come back in its escaped form.
        if (parser.Translate(text.get(), /*decodeAttributeEntities=*/true) != kXMLParseOk)
            return kModelResultFailed;
        Pairs unused;
        return XMLInfo(model.get()).Populate(parser, unused);
    }

    // GoogleTest builds a new fixture for each test, so files of one test don't count in another's
    // folder listing.
    TempFolder folder;
};

// The exact text, tabs included, that saving must give. Elements are named by template index,
// which standard XML names don't allow, so a strict parser would not read it. TimeStamp leads the
// settings and is written even when empty, and a template without mixed media still gets empty
// Chapters and SubsetFinishing entries.
const char* const TwoPresets = "<?xml version=\"1.0\" standalone=\"no\" ?>\n"
                               "<Presets>\n"
                               "\t<0 Title = \"Draft\">\n"
                               "\t\t<Settings>\n"
                               "\t\t\t<Key Control=\"TimeStamp\">\"1700000000\"</Key>\n"
                               "\t\t\t<Key Control=\"*Duplex\">\"None\"</Key>\n"
                               "\t\t\t<Key Control=\"*MediaType\">\"Plain\"</Key>\n"
                               "\t\t</Settings>\n"
                               "\t\t<MixedMediaSettings>\n"
                               "\t\t\t<Key Control=\"Chapters\">\"\"</Key>\n"
                               "\t\t\t<Key Control=\"SubsetFinishing\">\"\"</Key>\n"
                               "\t\t</MixedMediaSettings>\n"
                               "\t</0>\n"
                               "\t<1 Title = \"Report covers\">\n"
                               "\t\t<Settings>\n"
                               "\t\t\t<Key Control=\"TimeStamp\">\"\"</Key>\n"
                               "\t\t\t<Key Control=\"*PageSize\">\"A4\"</Key>\n"
                               "\t\t</Settings>\n"
                               "\t\t<MixedMediaSettings>\n"
                               "\t\t\t<Key Control=\"Chapters\">\"4,9\"</Key>\n"
                               "\t\t\t<Key Control=\"SubsetFinishing\">\"True\"</Key>\n"
                               "\t\t\t<Key Control=\"PageRange\">\"2-3\"</Key>\n"
                               "\t\t\t<Key Control=\"*MediaType\">\"Glossy\"</Key>\n"
                               "\t\t\t<Key Control=\"*PageSize\">\"*\"</Key>\n"
                               "\t\t\t<Key Control=\"*CustomPageSize\">\"False\"</Key>\n"
                               "\t\t\t<Key Control=\"*QnPrintSize\">\"*\"</Key>\n"
                               "\t\t\t<Key Control=\"*CustomPrintSize\">\"False\"</Key>\n"
                               "\t\t</MixedMediaSettings>\n"
                               "\t</1>\n"
                               "</Presets>\n";

// A page range takes the initial properties of its kind for those it does not give.
const Pairs ReportMixedMedia{{L"Chapters", L"4,9"},
                             {L"SubsetFinishing", L"True"},
                             {L"PageRange", L"2-3"},
                             {L"*MediaType", L"Glossy"}};

} // namespace

TEST_F(JobTemplateInfoTest, PresetsFileHasItsExactForm)
{
    ASSERT_EQ(store().CreateJobTemplate(
                  L"Draft",
                  {{L"TimeStamp", L"1700000000"}, {L"*Duplex", L"None"}, {L"*MediaType", L"Plain"}},
                  {}, TemplatePreset),
              kModelResultOk);
    // No TimeStamp is given, and the store leaves it empty instead of taking the current time,
    // which is what lets the file be compared with a fixed text.
    ASSERT_EQ(store().CreateJobTemplate(L"Report covers", {{L"*PageSize", L"A4"}}, ReportMixedMedia,
                                        TemplatePreset),
              kModelResultOk);
    const auto path = folder.Path() / "presets.xml";
    ASSERT_EQ(store().SaveJobTemplates(WidePath(path)), kModelResultOk);
    EXPECT_EQ(FileContents(path), TwoPresets);
    // Counts the folder's entries, a default-constructed iterator being the end; presets.xml is
    // the one expected.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file is left";
}

TEST_F(JobTemplateInfoTest, SavedPresetsReadBackAsTheyWere)
{
    // Values stand between plain quotes in the file, so a quote inside a value must not end it
    // early, and '<' and '&' must not be taken for markup.
    const Pairs special{{L"*MediaType", L"a \"quoted\" <b> & c>d"}, {L"*Duplex", L"'x'"}};
    ASSERT_EQ(store().CreateJobTemplate(L"Draft", {{L"TimeStamp", L"17"}, {L"*Duplex", L"None"}},
                                        {}, TemplatePreset),
              kModelResultOk);
    ASSERT_EQ(store().CreateJobTemplate(L"Report covers", {{L"*PageSize", L"A4"}}, ReportMixedMedia,
                                        TemplatePreset),
              kModelResultOk);
    ASSERT_EQ(store().CreateJobTemplate(L"<\"Q&A\">", special, {}, TemplatePreset), kModelResultOk);
    // Must come before Load(), which discards the templates in memory.
    const std::vector<Snapshot> saved = Snapshots();
    const auto path = folder.Path() / "presets.xml";
    ASSERT_EQ(store().SaveJobTemplates(WidePath(path)), kModelResultOk);
    // In a title '<', '"' and '&' are escaped while '>' stays as it is: <"Q&A"> becomes
    // &lt;&quot;Q&amp;A&quot;>.
    EXPECT_NE(FileContents(path).find("Title = \"&lt;&quot;Q&amp;A&quot;>\""), std::string::npos);

    ASSERT_EQ(Load(path), kModelResultOk);
    EXPECT_EQ(Snapshots(), saved);
}

TEST_F(JobTemplateInfoTest, EmptyValuesAreLostOnReading)
{
    // Created as TemplateNone so that the last check can see the kind change: it comes back as
    // TemplatePreset.
    ASSERT_EQ(store().CreateJobTemplate(L"Draft", {{L"*Duplex", L""}, {L"*PageSize", L"A4"}}, {},
                                        TemplateNone),
              kModelResultOk);
    const auto path = folder.Path() / "presets.xml";
    ASSERT_EQ(store().SaveJobTemplates(WidePath(path)), kModelResultOk);
    ASSERT_EQ(Load(path), kModelResultOk);
    ASSERT_EQ(store().GetJobTemplateCount(), 1);
    Pairs settings;
    store().GetJobTemplateSettings(0, settings);
    EXPECT_EQ(settings, (Pairs{{L"*PageSize", L"A4"}}));
    EXPECT_EQ(store().GetJobTemplateType(0), TemplatePreset) << "every template read is a preset";
}

TEST_F(JobTemplateInfoTest, StoreEdgeCases)
{
    // Two time stamps: the first is the template's, the second an ordinary setting.
    ASSERT_EQ(store().CreateJobTemplate(L"A", {{L"TimeStamp", L"1"}, {L"TimeStamp", L"2"}}, {},
                                        TemplatePreset),
              kModelResultOk);
    CStdStr<wchar_t> timeStamp;
    store().GetJobTemplateTimeStamp(0, timeStamp);
    EXPECT_EQ(timeStamp, L"1");
    Pairs settings;
    store().GetJobTemplateSettings(0, settings);
    EXPECT_EQ(settings, (Pairs{{L"TimeStamp", L"2"}}));

    // Names need not be unique; the first of the kind wins.
    store().CreateJobTemplate(L"B", {}, {}, TemplateNone);
    store().CreateJobTemplate(L"B", {}, {}, TemplatePreset);
    store().CreateJobTemplate(L"B", {}, {}, TemplatePreset);
    // A is 0, the plain B is 1 and the two preset Bs are 2 and 3. The search matches name and kind
    // together, so it gives 2 for presets and 1 for TemplateNone; names are case-sensitive, so "b"
    // gives -1.
    EXPECT_EQ(store().GetJobTemplateIndex(L"B", TemplatePreset), 2);
    EXPECT_EQ(store().GetJobTemplateIndex(L"B", TemplateNone), 1);
    EXPECT_EQ(store().GetJobTemplateIndex(L"b", TemplatePreset), -1);

    // An empty name is refused and adds nothing. The count stays at 4, which makes 4 the first
    // index past the end in the loop below.
    EXPECT_EQ(store().CreateJobTemplate(L"", {}, {}, TemplatePreset), kModelResultFailed);
    EXPECT_EQ(store().GetJobTemplateCount(), 4);
    for (int32_t outside : {-1, 4}) {
        // Filled beforehand to show that a failing getter leaves its output untouched.
        CStdStr<wchar_t> name = L"kept";
        EXPECT_EQ(store().GetJobTemplateName(outside, name), kModelResultFailed);
        EXPECT_EQ(name, L"kept");
        // TemplateNone is also the kind of real templates, such as the first B, so this result
        // alone doesn't tell a caller that the index was bad.
        EXPECT_EQ(store().GetJobTemplateType(outside), TemplateNone);
        EXPECT_EQ(store().DeleteJobTemplate(outside), kModelResultFailed);
        EXPECT_EQ(store().SetJobTemplateName(outside, L"x"), kModelResultFailed);
    }
}

TEST_F(JobTemplateInfoTest, DeletingTheFirstTemplateRenumbersTheFile)
{
    store().CreateJobTemplate(L"First", {{L"*PageSize", L"A4"}}, {}, TemplatePreset);
    store().CreateJobTemplate(L"Second", {{L"*PageSize", L"Letter"}}, {}, TemplatePreset);
    // An index is just a position: Second moves from 1 to 0, and both its opening and closing tags
    // must follow. Indices held from before a deletion no longer point at the same template.
    ASSERT_EQ(store().DeleteJobTemplate(0), kModelResultOk);
    const auto path = folder.Path() / "presets.xml";
    ASSERT_EQ(store().SaveJobTemplates(WidePath(path)), kModelResultOk);
    const std::string text = FileContents(path);
    EXPECT_NE(text.find("\t<0 Title = \"Second\">\n"), std::string::npos);
    EXPECT_NE(text.find("\t</0>\n"), std::string::npos);
    EXPECT_EQ(text.find("First"), std::string::npos);
}

TEST_F(JobTemplateInfoTest, EmptyStoreWritesAnEmptyPresetsElement)
{
    const auto path = folder.Path() / "presets.xml";
    ASSERT_EQ(store().SaveJobTemplates(WidePath(path)), kModelResultOk);
    EXPECT_EQ(FileContents(path),
              "<?xml version=\"1.0\" standalone=\"no\" ?>\n<Presets>\n</Presets>\n");
    // A file without templates is a valid one: reading it succeeds and gives a count of 0, not an
    // error.
    ASSERT_EQ(Load(path), kModelResultOk);
    EXPECT_EQ(store().GetJobTemplateCount(), 0);
}

TEST_F(JobTemplateInfoTest, PasswordsAreNeverStored)
{
    ASSERT_EQ(store().CreateJobTemplate(
                  L"Secure", {{L"*UserPassword", L"x"}, {L"*Duplex", L"None"}}, {}, TemplatePreset),
              kModelResultOk);
    // Replacing the settings is a second way into the store, so the password is tried again here,
    // this time after the other pair instead of before it.
    store().SetJobTemplateSettings(0, {{L"*Duplex", L"None"}, {L"*UserPassword", L"x"}}, {});
    Pairs settings;
    store().GetJobTemplateSettings(0, settings);
    EXPECT_EQ(settings, (Pairs{{L"*Duplex", L"None"}}));
}

TEST_F(JobTemplateInfoTest, ReaderSkipsPresetsItCannotTake)
{
    // Element 0 has no title and is skipped. Element 1 is dropped whole for its unknown child,
    // although its Settings element came first. Element 2 is taken: section names match in any
    // case, and a child without a Control attribute gives a pair named after its tag. Element 3
    // stands outside Presets and is ignored. None of this makes the read fail.
    const auto path = folder.Write(
        "presets.xml",
        "<?xml version=\"1.0\" standalone=\"no\" ?>\n"
        "<Presets>\n"
        "\t<0>\n\t\t<Settings>\n\t\t\t<Key Control=\"*Duplex\">\"None\"</Key>\n\t\t</Settings>\n"
        "\t</0>\n"
        "\t<1 Title = \"Odd\">\n\t\t<Settings></Settings>\n\t\t<Extra></Extra>\n\t</1>\n"
        "\t<2 Title = \"Mixed case\">\n\t\t<SETTINGS>\n"
        "\t\t\t<Key Control=\"*Duplex\">\"None\"</Key>\n\t\t\t<Plain>kept</Plain>\n"
        "\t\t</SETTINGS>\n\t\t<mixedmediasettings>\n"
        "\t\t\t<Key Control=\"PageRange\">\"4\"</Key>\n\t\t</mixedmediasettings>\n\t</2>\n"
        "</Presets>\n"
        "<Other>\n\t<3 Title = \"Not a preset\">\n\t</3>\n</Other>\n");
    ASSERT_EQ(Load(path), kModelResultOk);
    ASSERT_EQ(store().GetJobTemplateCount(), 1);
    CStdStr<wchar_t> name;
    // The template stood in element 2 but is found at index 0: numbers in the file are not kept,
    // and skipped presets leave no gap.
    store().GetJobTemplateName(0, name);
    EXPECT_EQ(name, L"Mixed case");
    Pairs settings;
    store().GetJobTemplateSettings(0, settings);
    EXPECT_EQ(settings, (Pairs{{L"*Duplex", L"None"}, {L"Plain", L"kept"}}));
    Pairs mixedMedia;
    store().GetJobTemplateMixedMediaSettings(0, mixedMedia);
    // Guards the index below. Chapters and SubsetFinishing come first even though the file gives
    // neither, so the page range is the third pair.
    ASSERT_GE(mixedMedia.size(), 3u);
    EXPECT_EQ(mixedMedia[2], KeyValue(L"PageRange", L"4"));
}

TEST_F(JobTemplateInfoTest, ApplyingATemplate)
{
    // Each PageRange pair opens a new entry, and the pairs after it belong to that entry: 2-3 with
    // Glossy, then ^5 with its *QnMMInsType. Of the two, only the first counts as a page range
    // when applied.
    store().CreateJobTemplate(L"T", {{L"*Duplex", L"DuplexNoTumble"}},
                              {{L"Chapters", L"3"},
                               {L"PageRange", L"2-3"},
                               {L"*MediaType", L"Glossy"},
                               {L"PageRange", L"^5"},
                               {L"*QnMMInsType", L"Blank"}},
                              TemplatePreset);
    // Taken once and read after both applies, so the setting data must stay at the same address
    // while its contents change.
    const MMSettingData& current =
        *model->GetMixedMediaInfo()->GetSettings().GetSettingData(QnMixedMediaSettings::CurrentJob);

    // Applies neither the template's settings nor every mixed-media entry: *Duplex keeps its value
    // and the ^5 entry is left out.
    ASSERT_EQ(store().ApplyJobTemplate(0, /*mixedMediaOnly=*/true), kModelResultOk);
    EXPECT_NE(CurrentSetting(*model, L"*Duplex"), L"DuplexNoTumble");
    ASSERT_EQ(current.GetSettingList().size(), 1u) << "page ranges only";
    EXPECT_EQ(current.GetSettingList()[0].GetType(), MMSettingPageRange);
    Pairs kept;
    store().GetJobTemplateMixedMediaSettings(0, kept);
    EXPECT_EQ(kept[0], KeyValue(L"Chapters", L"3")) << "the stored template keeps everything";

    // The full apply reaches both the control and job 0. The list then holds 2 entries, not 3, so
    // it replaces the one left by the apply above instead of adding to it.
    ASSERT_EQ(store().ApplyJobTemplate(0, /*mixedMediaOnly=*/false), kModelResultOk);
    EXPECT_EQ(CurrentSetting(*model, L"*Duplex"), L"DuplexNoTumble");
    EXPECT_EQ(JobSetting(*model, 0, L"*Duplex"), L"DuplexNoTumble");
    EXPECT_EQ(current.GetSettingList().size(), 2u);
    EXPECT_EQ(current.GetChapters(), L"3");

    // The store holds a single template, so index 1 is the first outside.
    EXPECT_EQ(store().ApplyJobTemplate(1, false), kModelResultFailed);
}

TEST_F(JobTemplateInfoTest, DisabledMixedMediaAppliesOnlyTheSettings)
{
    store().CreateJobTemplate(L"T", {{L"*Duplex", L"DuplexNoTumble"}},
                              {{L"PageRange", L"2-3"}, {L"*MediaType", L"Glossy"}}, TemplatePreset);
    // Disabled only after the template was stored, so the template does hold mixed media. Applying
    // it still succeeds and just leaves that part out.
    model->SetControlEnabled(L"*QnMMInUse", false);
    ASSERT_EQ(store().ApplyJobTemplate(0, false), kModelResultOk);
    EXPECT_EQ(CurrentSetting(*model, L"*Duplex"), L"DuplexNoTumble");
    EXPECT_FALSE(model->GetMixedMediaInfo()->GetSettings().HasSettings(-1));
}

// A save that fails leaves the previous file as it was and says so. Read-only folders do not stop
// root, so the failure is also made by a file-size limit and by paths the file cannot take.
TEST_F(JobTemplateInfoTest, FailedSaveKeepsThePreviousFile)
{
    store().CreateJobTemplate(L"Old", {{L"*PageSize", L"A4"}}, {}, TemplatePreset);
    const auto path = folder.Path() / "presets.xml";
    ASSERT_EQ(store().SaveJobTemplates(WidePath(path)), kModelResultOk);
    const std::string previous = FileContents(path);
    // The 200 templates make the new file exceed the 4096-byte limit set below: the *PageSize line
    // alone takes 43 bytes, about 8600 in all. They also make its content differ from the old
    // file, so a save that got through would show.
    for (int i = 0; i < 200; ++i)
        store().CreateJobTemplate(L"New " + StrFmt::GetTxt(i), {{L"*PageSize", L"Letter"}}, {},
                                  TemplatePreset);

    if (geteuid() != 0) {
        // Mode 0500 lets the owner list the folder and read the old file but not create, rename or
        // remove entries in it.
        ASSERT_EQ(chmod(folder.Path().c_str(), 0500), 0);
        EXPECT_EQ(store().SaveJobTemplates(WidePath(path)), kModelResultFailed)
            << "read-only folder";
        // Write access has to return before the later steps, which create entries in this folder,
        // and before the folder is removed.
        ASSERT_EQ(chmod(folder.Path().c_str(), 0700), 0);
        EXPECT_EQ(FileContents(path), previous);
    }

    {
        // Writes beyond the limit fail (EFBIG) instead of ending the process.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit small = saved;
        // Lowers only the soft limit. The hard limit stays as it was, so an ordinary process may
        // raise the soft one again afterwards.
        small.rlim_cur = 4096;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        // The result is kept and checked only after the limit and the signal handler are restored.
        // Both apply to the whole process, so a check that returned early here would leave them
        // changed for the tests that follow. The limit goes back first, while the signal is still
        // ignored.
        const int32_t result = store().SaveJobTemplates(WidePath(path));
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_EQ(result, kModelResultFailed) << "a write that fails";
        EXPECT_EQ(FileContents(path), previous);
    }

    const auto file = folder.Write("file", "a file");
    EXPECT_EQ(store().SaveJobTemplates(WidePath(file / "presets.xml")), kModelResultFailed)
        << "a folder that is a file";
    // The child makes the folder non-empty, so a plain remove can't clear it away to make room for
    // the file.
    std::filesystem::create_directories(folder.Path() / "taken" / "child");
    EXPECT_EQ(store().SaveJobTemplates(WidePath(folder.Path() / "taken")), kModelResultFailed)
        << "a path that is a folder";

    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        left.push_back(entry.path().filename().string());
    // A directory iterator gives entries in no specified order, so they are sorted before the
    // comparison. A temporary file left by one of the failed saves would appear as an extra name.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"file", "presets.xml", "taken"}))
        << "no temporary file is left";
}
