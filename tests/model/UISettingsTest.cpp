// The user's UI settings file and the presets file as the model writes and reads them.

#include "ModelFixture.h"
#include "FileContents.h"
#include "ModelFixtures.h"
#include "QnJobTemplateInfo.h"

#include "../core/KeyValueTesting.h"
#include "../pde/TempFolder.h"

#include <filesystem>
#include <fstream>

namespace {

using Pairs = std::vector<KeyValue>;

// Each test sends pairs through a real file: Saved writes them with the model and returns the
// path, and Loaded reads that path into a fresh list. The key of the first pair names the root
// element and the pairs after it become the settings, so a list to be read back has to start with
// "UIConfig".
class UISettings : public ModelFixture
{
protected:
    std::filesystem::path Saved(const Pairs& settings)
    {
        // The path is the same on each call, so a later save in one test replaces the earlier
        // file.
        const std::filesystem::path path = folder.Path() / "uiconfig.xml";
        EXPECT_EQ(model->SaveXMLUISettings(WidePath(path), settings), kModelResultOk);
        return path;
    }

    Pairs Loaded(const std::filesystem::path& path)
    {
        // Starts with an entry that no file contains: a successful load must replace the list and
        // not append to it.
        Pairs settings{{L"Stale", L"1"}};
        EXPECT_EQ(model->LoadXMLUISettings(WidePath(path), settings), kModelResultOk);
        return settings;
    }

    TempFolder folder;
};

// The value of the first pair, "ignored", does not reach the file; only its key does, as the root
// element.
TEST_F(UISettings, WritesSixLinesAndReadsThemBack)
{
    const auto path = Saved({{L"UIConfig", L"ignored"}, {L"JPBasicControlKey", L"1"}});
    EXPECT_EQ(FileContents(path), "<?xml version=\"1.0\" standalone=\"no\" ?>\n"
                                   "<UIConfig>\n"
                                   "\t<Settings>\n"
                                   "\t\t<JPBasicControlKey>1</JPBasicControlKey>\n"
                                   "\t</Settings>\n"
                                   "</UIConfig>\n");
    EXPECT_EQ(Loaded(path), (Pairs{{L"JPBasicControlKey", L"1"}}));
}

TEST_F(UISettings, ReadsBackWhatTheyHeldAsTheyWere)
{
    struct Case
    {
        Pairs saved;
        Pairs loaded;
    };
    // A root pair alone loads as an empty list. A setting with an empty value is not returned by
    // the load, so "Empty" disappears while "Kept" after it survives. Markup characters and quotes
    // in values come back unchanged.
    const Case cases[] = {
        {{{L"UIConfig", L""}}, {}},
        {{{L"UIConfig", L""}, {L"Empty", L""}, {L"Kept", L"2"}}, {{L"Kept", L"2"}}},
        {{{L"Other", L""}, {L"Key", L"1"}}, {}}, // written, but only "UIConfig" is read
        {{{L"UIConfig", L""}, {L"Path", L"a<b & \"c\""}, {L"Quoted", L"\"q\""}},
         {{L"Path", L"a<b & \"c\""}, {L"Quoted", L"\"q\""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.saved));
        EXPECT_EQ(Loaded(Saved(c.saved)), c.loaded);
    }
}

// XML element names cannot contain spaces, start with a digit or be empty, so such keys need
// another form in the file. The load has to restore them exactly and in their order, the empty key
// included.
TEST_F(UISettings, KeysThatAreNoElementNamesReadBackAsTheyWere)
{
    const Pairs pairs = {
        {L"Plain_key-1.2", L"1"},   {L"two words", L"2"}, {L"*Duplex", L"3"}, {L"a<b&c\"d", L"4"},
        {L"Gr\u00F6\u00DFe", L"5"}, {L"1st", L"6"},       {L"", L"7"}};
    Pairs saved = {{L"UIConfig", L""}};
    saved.insert(saved.end(), pairs.begin(), pairs.end());
    const auto path = Saved(saved);
    EXPECT_EQ(Loaded(path), pairs);
    EXPECT_NE(FileContents(path).find("\t\t<Plain_key-1.2>1</Plain_key-1.2>\n"), std::string::npos)
        << "an element name is written as it always was";
}

TEST_F(UISettings, ASaveReplacesAFileThatDoesNotLoad)
{
    const auto path = folder.Path() / "uiconfig.xml";
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before the load. "<two words>" is malformed XML, since "words" reads as an attribute without
    // a value.
    std::ofstream(path) << "<?xml version=\"1.0\" standalone=\"no\" ?>\n<UIConfig>\n\t<Settings>\n"
                           "\t\t<two words>2</two words>\n\t</Settings>\n</UIConfig>\n";
    Pairs settings;
    ASSERT_EQ(model->LoadXMLUISettings(WidePath(path), settings), kModelResultFailed);

    Saved({{L"UIConfig", L""}, {L"two words", L"2"}, {L"Kept", L"1"}});
    EXPECT_EQ(Loaded(path), (Pairs{{L"two words", L"2"}, {L"Kept", L"1"}}));
}

// An empty list has no first pair to name the root element, and a save into a folder that does not
// exist fails too. Neither touches the earlier file. A failed load keeps the caller's entries,
// whereas a successful one replaces them.
TEST_F(UISettings, AFailedSaveOrLoadLeavesFileAndListAsTheyWere)
{
    const auto path = Saved({{L"UIConfig", L""}, {L"Key", L"1"}});
    const std::string before = FileContents(path);
    EXPECT_EQ(model->SaveXMLUISettings(WidePath(path), {}), kModelResultFailed);
    EXPECT_EQ(model->SaveXMLUISettings(WidePath(folder.Path() / "missing" / "uiconfig.xml"),
                                       {{L"UIConfig", L""}}),
              kModelResultFailed);
    EXPECT_EQ(FileContents(path), before);

    Pairs settings{{L"Kept", L"1"}};
    EXPECT_EQ(model->LoadXMLUISettings(WidePath(folder.Path() / "none.xml"), settings),
              kModelResultFailed);
    EXPECT_EQ(settings, (Pairs{{L"Kept", L"1"}}));
}

// The title is also the key for looking the preset up, so the quotes and angle brackets must come
// back exactly or GetJobTemplateSettings would not find it.
TEST_F(UISettings, PresetTitlesWithQuotesAndAnglesSaveAndLoadThroughTheModel)
{
    model->InitTemplateInfo();
    const CStdStr<wchar_t> title = L"Say \"hi\" <now>";
    ASSERT_EQ(
        model->CreateJobTemplateFromSettings(title, {{L"*Duplex", L"a<b"}}, {}, TemplatePreset),
        kModelResultOk);
    const auto path = folder.Path() / "presets.xml";
    ASSERT_EQ(model->SaveJobTemplates(WidePath(path)), kModelResultOk);

    model->InitTemplateInfo();
    ASSERT_EQ(model->LoadFile(WidePath(path)), kModelResultOk);
    Pairs settings;
    ASSERT_EQ(model->GetJobTemplateSettings(title, settings, TemplatePreset), kModelResultOk);
    EXPECT_EQ(settings, (Pairs{{L"*Duplex", L"a<b"}}));
}

} // namespace
