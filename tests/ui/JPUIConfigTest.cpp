// The per-user UI state: the pairs it stores, unknown keys kept in place, header states, the
// paper-catalog column entries, integer groups with integers missing, a hand-edited file, the
// round trip through the model's UI-settings file, and the translated booklet key.
#include "JPUIConfig.h"

#include "../core/KeyValueTesting.h"

#include "QnControlInfo.h"
#include "QnModelResult.h"
#include "TestPaths.h"

#include <wx/intl.h>
#include <wx/translation.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

namespace {

using Pairs = std::vector<KeyValue>;

// Starts from an empty list, so positions the tests check count from the first pair GetUIConfig
// writes.
Pairs Saved(const JPUIConfig& config)
{
    Pairs pairs;
    config.GetUIConfig(pairs);
    return pairs;
}

// Where the key first stands in the pairs; -1 when it does not.
int IndexOf(const Pairs& pairs, const std::wstring& key)
{
    // Finds the first match only. Keys that repeat, such as JPBasicControlKey, are therefore
    // compared as slices of the list and not looked up here.
    const auto found = std::find_if(pairs.begin(), pairs.end(),
                                    [&](const KeyValue& pair) { return pair.key == key; });
    return found == pairs.end() ? -1 : static_cast<int>(found - pairs.begin());
}

// Gives a marker for an absent key, because an empty text is a valid stored value: UIConfig and
// CustomPageSize start out empty.
std::wstring TextOf(const Pairs& pairs, const std::wstring& key)
{
    const int index = IndexOf(pairs, key);
    return index == -1 ? L"<missing>" : std::wstring(pairs[index].value);
}

QnControlInfo BareModel()
{
    return QnControlInfo(false, false, ScopeJobManagement, PdlPostScript, LanguageDefault);
}

// The process id in the name keeps test processes running side by side from writing the same file.
// The destructor removes it, so the object must live until the file has been read back; removing a
// file that was never written is no error.
class TemporaryFile
{
public:
    explicit TemporaryFile(const std::string& name)
        : m_path(std::filesystem::temp_directory_path() /
                 (name + "-" + std::to_string(::getpid()) + ".xml"))
    {}
    ~TemporaryFile() { std::filesystem::remove(m_path); }
    CStdStr<wchar_t> Path() const { return m_path.wstring(); }

private:
    std::filesystem::path m_path;
};

} // namespace

// The comparison covers order as well as content. Other tests build on it: nineteen fixed pairs
// come first, so anything else starts at index 19, and the booklet start page stands at index 4.
TEST(UIState, StartsWithTheFixedKeysAndTheirInitialTexts)
{
    const Pairs expected = {
        {L"UIConfig", L""},
        {L"JPUILocSize", L"60,60,622,668"},
        {L"CustomPageSize", L""},
        {L"JPUIActivePanel", L"0"},
        {L"JPUIBookletMakerStartPage", L"0"},
        {L"JPUIJobOverview", L"1"},
        {L"MixedMediaTabHeaderPageWidth", L"70"},
        {L"MixedMediaTabHeaderTextWidth", L"160"},
        {L"MixedMediaTabHeaderTextAttrWidth", L"-1"},
        {L"MixedMediaShowAll", L"1"},
        {L"MixedMediaShowCovers", L"0"},
        {L"MixedMediaShowPageRanges", L"0"},
        {L"MixedMediaShowBlankPages", L"0"},
        {L"MixedMediaShowTabs", L"0"},
        {L"JPPaperCatalogUISize", L"-1,-1,700,460"},
        {L"JPPaperCatalogSortOrder", L"0"},
        {L"MixedMediaDlgLoc", L"-1,-1,-1,-1,-1,-1,-1,-1"},
        {L"BookletMakerDlgLoc", L"-1,-1"},
        {L"SummaryGroupHeaderWidth", L"-1"},
    };
    const JPUIConfig config;
    EXPECT_EQ(Saved(config), expected);
}

TEST(UIState, WritesEachListEntryOnceHoweverOftenItIsSaved)
{
    JPUIConfig config;
    config.m_vecBasicKeys = {L"*Duplex", L"*PageSize"};
    // Becomes one text: the shown flag and the width run together, then the key, then the sort
    // flag. Shown, 120 wide and unsorted gives "1120,MediaType,0".
    config.AddPCHeaderInfo(L"MediaType", 120, true, false);
    config.m_arrMMHeaderWidths.Add(90);
    config.m_vecBookletCoverSizes = {L"612 792"};
    // The result is dropped on purpose. If saving added its list entries to state kept in the
    // object, the second save below would hold them twice.
    Saved(config);
    const Pairs pairs = Saved(config);

    // List entries close the saved list, grouped by list: basic keys, catalog columns, header
    // widths, cover sizes. The slice takes exactly these five.
    const Pairs lists(pairs.end() - 5, pairs.end());
    const Pairs expected = {
        {L"JPBasicControlKey", L"*Duplex"},
        {L"JPBasicControlKey", L"*PageSize"},
        {L"JPPaperCatalogHeaderKey", L"1120,MediaType,0"},
        {L"JPMixedMeidaHeaderWidth", L"90"},
        {L"BookletCustomCoverSize", L"612 792"},
    };
    EXPECT_EQ(lists, expected);
    // Catches a repeated entry standing before the last five, which the slice would not show.
    EXPECT_EQ(pairs.size(), 19u + 5u);
}

TEST(UIState, KeepsAnUnknownKeyInItsPlace)
{
    JPUIConfig config;
    config.SetUIConfig({{L"JPUIActivePanel", L"3"}, {L"Favourite", L"teal"}});
    // Called for its side effect: asking for the state of an unknown header registers it, and from
    // then on it is saved. That places it behind Favourite, which was loaded earlier.
    config.GetSubHeaderStatus(L"QnSGStaple");
    const Pairs pairs = Saved(config);

    EXPECT_EQ(TextOf(pairs, L"Favourite"), L"teal");
    EXPECT_EQ(IndexOf(pairs, L"Favourite"), 19) << "after the fixed keys";
    EXPECT_EQ(IndexOf(pairs, L"QnSGStaple"), 20) << "before what was registered later";
    EXPECT_EQ(TextOf(pairs, L"JPUIActivePanel"), L"3");

    JPUIConfig next;
    // Leaves out the leading UIConfig pair, which the new object writes by itself. The remaining
    // pairs go in as a stored list would, and the order of the unknown ones must come out
    // unchanged.
    next.SetUIConfig(Pairs(pairs.begin() + 1, pairs.end()));
    EXPECT_EQ(Saved(next), pairs) << "a second session saves the same list";
}

// A header is registered by the first question about its state, and that first answer is its
// default. The Summary prefix decides: QnSGStaple starts closed, SummaryFPMedia open. The summary
// methods take the name without the prefix, so FPLayout is stored as SummaryFPLayout.
TEST(UIState, RegistersHeadersClosedAndSummaryHeadersOpen)
{
    JPUIConfig config;
    EXPECT_FALSE(config.GetSubHeaderStatus(L"QnSGStaple"));
    EXPECT_TRUE(config.GetSubHeaderStatus(L"SummaryFPMedia"));
    EXPECT_TRUE(config.GetSummaryHeaderStatus(L"FPLayout"));

    // Taken after the three questions above, so it already holds their headers. QnSGTrays and
    // FPColor were never asked for, and updating them must neither add a pair nor alter one.
    const Pairs before = Saved(config);
    config.UpdateSubHeaderStatus(L"QnSGTrays", true);
    config.UpdateSummaryHeaderStatus(L"FPColor", false);
    EXPECT_EQ(Saved(config), before) << "an unregistered header changes nothing";

    config.UpdateSubHeaderStatus(L"QnSGStaple", true);
    config.UpdateSummaryHeaderStatus(L"FPLayout", false);
    const Pairs after = Saved(config);
    EXPECT_EQ(TextOf(after, L"QnSGStaple"), L"1");
    EXPECT_EQ(TextOf(after, L"SummaryFPLayout"), L"0");

    JPUIConfig next;
    next.SetUIConfig(Pairs(after.begin() + 1, after.end()));
    // Both states are the opposite of their defaults, so they can only have come from the loaded
    // pairs.
    EXPECT_TRUE(next.GetSubHeaderStatus(L"QnSGStaple"));
    EXPECT_FALSE(next.GetSummaryHeaderStatus(L"FPLayout"));
}

// An entry is read as shown flag (first character), width (up to the first comma), key (between
// first and last comma) and sort flag (after the last). "1100,a,b,1" gives shown, 100, "a,b",
// sorted. With one comma there is no sort flag, so "1140,Colour" is unsorted.
TEST(UIState, ReadsPaperCatalogColumnEntries)
{
    struct Case
    {
        const wchar_t* entry;
        const wchar_t* key;
        int32_t width;
        bool shown;
        bool sort;
    };
    const Case cases[] = {
        {L"1120,MediaType,0", L"MediaType", 120, true, false},
        {L"0100,Weight,1", L"Weight", 100, false, true},
        {L"1100,a,b,1", L"a,b", 100, true, true},      // the key runs to the last comma
        {L"1140,Colour", L"Colour", 140, true, false}, // one comma: all the rest is the key
        {L"175", L"", 75, true, false},                // no comma: the empty key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.entry)));
        JPUIConfig config;
        // The Other entry in front makes the lookup pass over a column with a different key before
        // it reaches the wanted one.
        config.m_vecPCHeaders = {L"0100,Other,0", c.entry};
        // The three answers start with values that differ from the expected ones, so an answer
        // that is never written fails the check.
        int32_t width = -7;
        bool shown = !c.shown;
        bool sort = !c.sort;
        config.GetPCHeaderInfo(c.key, width, shown, sort);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(sort, c.sort);
        std::vector<CStdStr<wchar_t>> keys;
        config.GetPCHeaderKeys(keys);
        EXPECT_EQ(keys, (std::vector<CStdStr<wchar_t>>{L"Other", c.key}));
        // Other is unsorted, so the sort key is either the column under test or, when that is
        // unsorted too, the empty text.
        EXPECT_EQ(config.GetPCSortHeaderKey(), c.sort ? c.key : L"");
    }
}

TEST(UIState, AnEmptyPaperCatalogEntryLeavesTheAnswersAlone)
{
    JPUIConfig config;
    config.m_vecPCHeaders = {L""};
    int32_t width = 33;
    bool shown = true;
    bool sort = true;
    // An entry without commas answers to the empty key, as "175" does in the test above, but an
    // entry with no text at all answers nothing. Callers must give the three variables usable
    // values beforehand, since they may come back untouched.
    config.GetPCHeaderInfo(L"", width, shown, sort);
    EXPECT_EQ(width, 33);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(sort);

    config.GetPCHeaderInfo(L"Missing", width, shown, sort);
    EXPECT_EQ(width, 33) << "no entry of the key";
}

TEST(UIState, AddsAPaperCatalogColumnThatReadsBackWhole)
{
    JPUIConfig config;
    // Three hundred characters show that neither building the entry nor reading it back cuts the
    // key at some fixed length.
    const std::wstring longKey(300, L'k');
    config.AddPCHeaderInfo(longKey, 100, true, true);
    int32_t width = 0;
    bool shown = false;
    bool sort = false;
    config.GetPCHeaderInfo(longKey, width, shown, sort);
    EXPECT_EQ(width, 100);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(sort);
    EXPECT_EQ(config.GetPCSortHeaderKey(), longKey);
}

// Integers are read from the left until one cannot be read, and the rest of the group keeps its
// earlier values. "10,20" therefore ends as 10,20,622,668, while "x,20" changes nothing, not even
// the second place. Blanks before a number are skipped, and 99999999999 is held at 2147483647.
// Single values do not keep the old one: an empty JPUIJobOverview turns its initial 1 into 0, and
// 7 is saved as 1.
TEST(UIState, ReadsIntegerGroupsKeepingTheIntegersATextLacks)
{
    struct Case
    {
        const wchar_t* key;
        const wchar_t* text;
        const wchar_t* saved;
    };
    const Case cases[] = {
        {L"JPUILocSize", L"1,2,3,4", L"1,2,3,4"},
        {L"JPUILocSize", L"10,20", L"10,20,622,668"},
        {L"JPUILocSize", L" -5, 7", L"-5,7,622,668"},
        {L"JPUILocSize", L"x,20", L"60,60,622,668"},
        {L"JPUILocSize", L"99999999999,1", L"2147483647,1,622,668"},
        {L"JPPaperCatalogUISize", L"5,6,7", L"5,6,7,460"},
        {L"MixedMediaDlgLoc", L"1,2,3,4,5,6,7,8", L"1,2,3,4,5,6,7,8"},
        {L"MixedMediaDlgLoc", L"1,2,3", L"1,2,3,-1,-1,-1,-1,-1"},
        {L"BookletMakerDlgLoc", L"9", L"9,-1"},
        {L"BookletMakerDlgLoc", L"", L"-1,-1"},
        {L"JPUIActivePanel", L"12px", L"12"},
        {L"JPUIActivePanel", L"two", L"0"},
        {L"JPUIJobOverview", L"", L"0"},
        {L"JPUIJobOverview", L"7", L"1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.key) + L"=" + c.text));
        JPUIConfig config;
        config.SetValueFromKey(c.key, c.text);
        CStdStr<wchar_t> text;
        // The result is judged by the text that would be saved, which shows the parsed fields and
        // the way they are written in one go.
        ASSERT_TRUE(config.GetValueFromKey(c.key, text));
        EXPECT_EQ(text, c.saved);
    }
}

// The key is not among the fixed ones. Loading it sets the field and also makes it part of the
// saved list; the text written is then the field's current value, 320, and not the loaded 300.
TEST(UIState, WritesTheListWidthBackOnlyWhenTheFileHoldsIt)
{
    JPUIConfig fresh;
    EXPECT_EQ(IndexOf(Saved(fresh), L"MixedMediaListCtrlWidth"), -1);

    JPUIConfig loaded;
    loaded.SetUIConfig({{L"MixedMediaListCtrlWidth", L"300"}});
    EXPECT_EQ(loaded.m_nMMListWidth, 300);
    loaded.m_nMMListWidth = 320;
    EXPECT_EQ(TextOf(Saved(loaded), L"MixedMediaListCtrlWidth"), L"320");
}

// The file (no comment: the model's reader refuses XML comments) holds keys nobody knows, texts
// that are no numbers, groups with integers missing, list entries between them and empty
// elements, which the model's reader does not hand on.
TEST(UIState, LoadsAHandEditedFileWithoutLoss)
{
    QnControlInfo model = BareModel();
    Pairs stored;
    const std::string path = FixturesDir() + "/ui/hand-edited-uiconfig.xml";
    ASSERT_EQ(model.LoadXMLUISettings(std::wstring(path.begin(), path.end()), stored),
              kModelResultOk);
    JPUIConfig config;
    config.SetUIConfig(stored);
    const Pairs pairs = Saved(config);

    EXPECT_EQ(TextOf(pairs, L"JPUILocSize"), L"100,200,622,668");
    EXPECT_EQ(TextOf(pairs, L"JPUIActivePanel"), L"0");
    EXPECT_EQ(TextOf(pairs, L"JPUIJobOverview"), L"1");
    EXPECT_EQ(TextOf(pairs, L"MixedMediaDlgLoc"), L"1,2,3,-1,-1,-1,-1,-1");
    EXPECT_EQ(TextOf(pairs, L"BookletMakerDlgLoc"), L"-1,-1");
    // Past the fixed keys, unknown keys and header states come first, then the list entries
    // grouped by list. The file mixes them, so the saved order differs from the file's, though
    // nothing is dropped.
    const Pairs kept(pairs.begin() + 19, pairs.end());
    const Pairs expected = {
        {L"Favourite colour", L"teal"},     {L"SummaryFPMedia", L"1"},
        {L"JPBasicControlKey", L"*Duplex"}, {L"JPBasicControlKey", L"*PageSize"},
        {L"JPMixedMeidaHeaderWidth", L"0"},
    };
    EXPECT_EQ(kept, expected);
    EXPECT_TRUE(config.GetSummaryHeaderStatus(L"FPMedia"));
}

TEST(UIState, SurvivesTheRoundTripThroughTheModelsFile)
{
    JPUIConfig config;
    // The third argument ends up in m_bJobOverview, which is checked at the end; false differs
    // from its initial value.
    config.SetWindowInfo(wxPoint(15, 25), wxSize(700, 640), false, 4);
    config.m_strCustomPageSize = L"612 792";
    config.m_bMMShowTabs = true;
    config.m_nMMCoverDlgX = 300;
    // The text contains characters with a meaning in XML, so it only comes back intact if the
    // writer escapes them and the reader undoes that.
    config.SetValueFromKey(L"Favourite", L"a < b & \"c\"");
    config.GetSubHeaderStatus(L"SummaryFPMedia");
    config.m_vecBasicKeys = {L"*Duplex"};
    config.AddPCHeaderInfo(L"MediaType", 120, true, true);
    config.m_arrMMHeaderWidths.Add(80);
    config.m_arrMMHeaderWidths.Add(95);

    QnControlInfo model = BareModel();
    const TemporaryFile file("uiconfig-roundtrip");
    ASSERT_EQ(model.SaveXMLUISettings(file.Path(), Saved(config)), kModelResultOk);
    Pairs stored;
    ASSERT_EQ(model.LoadXMLUISettings(file.Path(), stored), kModelResultOk);
    JPUIConfig next;
    next.SetUIConfig(stored);

    // The reader leaves out empty elements, yet the lists are equal: a fixed pair saved empty,
    // such as UIConfig, is also empty in a fresh object, which writes it again.
    EXPECT_EQ(Saved(next), Saved(config));
    // The lists alone would also match if a text were merely carried along as an unknown pair;
    // these two checks show that it reached its field.
    EXPECT_EQ(next.m_nFrameWidth, 700);
    EXPECT_FALSE(next.m_bJobOverview);
}

namespace {

// A message catalog in memory (the GNU form the toolkit reads), for one domain.
class MemoryCatalogLoader : public wxTranslationsLoader
{
public:
    using Entries = std::vector<std::pair<std::string, std::string>>;
    // Builds the file image: seven header words, a table for the originals, one for the
    // translations, then the texts. A table row is two words, length and offset, so 8 bytes. With
    // one entry plus the catalog's own header entry, count is 2: the originals' table starts at
    // 28, the translations' at 44 and the texts at 60. The hash table has size 0, as it is
    // optional.
    explicit MemoryCatalogLoader(Entries entries)
    {
        // The entry with the empty original carries the character set. The format wants originals
        // in ascending order, so sorting comes after it is added, and it ends up first.
        entries.emplace_back("", "Content-Type: text/plain; charset=UTF-8\n");
        std::sort(entries.begin(), entries.end());
        const uint32_t count = static_cast<uint32_t>(entries.size());
        std::vector<uint32_t> words = {0x950412de,     0, count,          28,
                                       28 + 8 * count, 0, 28 + 16 * count};
        std::string strings;
        const uint32_t stringsAt = 28 + 16 * count;
        std::vector<uint32_t> originals;
        std::vector<uint32_t> translations;
        // Lengths leave out the closing zero, while offsets count from the start of the image. For
        // the single entry of the test, the empty original takes offset 60 and the 25-character
        // key 61; with its zero that ends at 87, where the first translation begins.
        for (const auto& entry : entries) {
            originals.push_back(static_cast<uint32_t>(entry.first.size()));
            originals.push_back(stringsAt + static_cast<uint32_t>(strings.size()));
            strings += entry.first + '\0';
        }
        // A second pass over the same sorted entries keeps both tables in step: row n of one
        // belongs to row n of the other.
        for (const auto& entry : entries) {
            translations.push_back(static_cast<uint32_t>(entry.second.size()));
            translations.push_back(stringsAt + static_cast<uint32_t>(strings.size()));
            strings += entry.second + '\0';
        }
        words.insert(words.end(), originals.begin(), originals.end());
        words.insert(words.end(), translations.begin(), translations.end());
        m_data.assign(reinterpret_cast<const char*>(words.data()), words.size() * 4);
        m_data += strings;
    }

    // The buffer points into m_data without copying it, so the loader has to stay alive and
    // unchanged as long as the catalog is in use. The domain is only passed on; the same texts are
    // served for whichever is asked.
    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString&) override
    {
        return wxMsgCatalog::CreateFromData(
            wxScopedCharBuffer::CreateNonOwned(m_data.data(), m_data.size()), domain);
    }
    // AddCatalog chooses among the languages offered here, so the list must contain the one the
    // test sets.
    wxArrayString GetAvailableTranslations(const wxString&) const override
    {
        return wxArrayString(1, "de");
    }

private:
    std::string m_data;
};

} // namespace

TEST(UIState, NamesTheBookletStartPageThroughTheTranslationCatalog)
{
    // Has to come before the catalog is installed; afterwards the same call gives the translated
    // text.
    EXPECT_EQ(JPUIConfig::BookletStartPageKey(), L"JPUIBookletMakerStartPage")
        << "without a locale the text itself";

    wxLocale locale;
    // The locale comes first because wxTranslations::Get() returns null as long as no translations
    // object exists. The flag keeps the toolkit's own catalog out of the test.
    locale.Init(wxLANGUAGE_DEFAULT, wxLOCALE_DONT_LOAD_DEFAULT);
    wxTranslations* translations = wxTranslations::Get();
    ASSERT_NE(translations, nullptr);
    translations->SetLanguage("de");
    // The translations object takes ownership of the loader, hence the bare new. Language and
    // loader must both be set before AddCatalog, which uses them to find and load the catalog.
    translations->SetLoader(new MemoryCatalogLoader(
        MemoryCatalogLoader::Entries{{"JPUIBookletMakerStartPage", "BroschuereStartseite"}}));
    ASSERT_TRUE(translations->AddCatalog("deck"));

    JPUIConfig config;
    // The translated text is itself the stored key. It must be recognised when loading and written
    // at index 4, the place of the untranslated one, which must not appear as well.
    config.SetUIConfig({{L"BroschuereStartseite", L"2"}});
    EXPECT_EQ(config.m_nBMStartPage, 2);
    const Pairs pairs = Saved(config);
    EXPECT_EQ(IndexOf(pairs, L"BroschuereStartseite"), 4);
    EXPECT_EQ(TextOf(pairs, L"BroschuereStartseite"), L"2");
    EXPECT_EQ(IndexOf(pairs, L"JPUIBookletMakerStartPage"), -1);
}
