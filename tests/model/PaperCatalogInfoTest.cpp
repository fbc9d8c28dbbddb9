/*
 * Checks how catalog rows become options of one control and how constraints on a row's media
 * values carry over to its option. Load follows the required order: headers and rows first, then
 * options, then constraints, which attach to the options just made. Tests then put settings into a
 * selected job and ask whether an entry, or a setting it conflicts with, is constrained. Other
 * tests call SetData alone, because looking up an entry's values needs neither options nor
 * constraints.
 */
#include "ModelFixture.h"

#include "../core/KeyValueTesting.h"
#include "QnConstraint.h"
#include "QnPaperCatalogInfo.h"

namespace {

const wchar_t* const Catalog = L"*QnPCMID";

// The row's name differs from its DescriptiveName column on purpose, so a test can tell which was
// used: for id B, SetName yields "name of B" while the option is called "Film".
PaperCatalogRow Row(const wchar_t* id, std::vector<KeyValue> columns,
                    std::vector<KeyValue> ppdValues, bool inTray = false)
{
    PaperCatalogRow row;
    row.id = KeyValue(id, std::wstring(L"name of ") + id);
    row.columns = std::move(columns);
    row.ppdValues = std::move(ppdValues);
    row.inTray = inTray;
    return row;
}

// A device with media options, custom sizes up to 612.5 x 792 points, the catalog control and
// two description-file constraints: duplex forbids film, and blue (a control flagged "MediaKey")
// forbids heavy paper.
class PaperCatalog : public ModelFixture
{
protected:
    PaperCatalog()
    {
        AddOptions(L"*PageSize", {L"Letter", L"A4", L"CustomPageSize0"});
        AddOptions(L"*MediaType", {L"Plain", L"Film", L"Heavy"});
        AddOptions(L"*Duplex", {L"False", L"True"});
        model->CreateControl(L"FPMedia", UITypePickOne, L"MediaKey",
                             KeyValue(L"*MediaColor", L"Color"), false);
        model->CreateControlOptions(L"*MediaColor", {{L"White", L"White"}, {L"Blue", L"Blue"}},
                                    false);
        model->CreateControl(L"FPMedia", UITypePickOne, L"", KeyValue(Catalog, L"Paper catalog"),
                             /*atFront=*/true);
        // The "-1" option stands for no entry. It stays first through rebuilding and sorting.
        model->CreateControlOptions(Catalog, {{L"-1", L"none defined"}}, false);
        // Limits are in hundredths of a point, so 61250 means 612.5 points and 79200 means 792.
        AddRange(L"*QnCustomPageSizeWidth", 7200, 61250);
        AddRange(L"*QnCustomPageSizeHeight", 7200, 79200);
        model->InitCustomPageSizeInfo();
        // Letter is the only paper given a dimension; A4 has none, which the page size test relies
        // on.
        model->AddPaperDimension(KeyValue(L"Letter", L"612 792"));
        // The list is read in pairs: duplex with film, then blue with heavy paper.
        model->HandleConstraints({{L"*Duplex", L"True"},
                                  {L"*MediaType", L"Film"},
                                  {L"*MediaColor", L"Blue"},
                                  {L"*MediaType", L"Heavy"}});
        // The catalog gets a plain pointer to the model. As a member of the derived fixture it is
        // destroyed before the members of the base fixture.
        catalog = std::make_unique<QnPaperCatalogInfo>(model.get());
    }

    // What the model's SetPCData does with its rebuild flag set.
    void Load(const std::vector<PaperCatalogRow>& rows)
    {
        // The header key is "dimension" while the sample rows say "Dimension"; column names match
        // without regard to case.
        catalog->SetHeaders({{L"DescriptiveName", L"Name"}, {L"dimension", L"Size"}});
        catalog->SetData(rows);
        // Options must exist before SetConstraints runs: entries without an option get no
        // constraints.
        catalog->SetOptions();
        EXPECT_EQ(catalog->SetConstraints(), kModelResultOk);
        EXPECT_EQ(model->CheckConstraintLinks(), "");
    }

    // Letter plain paper, film, heavy paper of a custom size, and a banner too long to print.
    void LoadSample()
    {
        // Entry C lies just within the custom limits: 612.00 is 61200 against 61250, and 792.00 is
        // 79200, exactly the maximum. Entry D asks for 3000 points, or 300000 against 79200.
        Load({Row(L"A", {{L"DescriptiveName", L"Plain Letter"}},
                  {{L"*MediaType", L"Plain"}, {L"*PageSize", L"Letter"}}, /*inTray=*/true),
              Row(L"B", {{L"DescriptiveName", L"Film"}},
                  {{L"*MediaType", L"Film"}, {L"*PageSize", L"A4"}}),
              Row(L"C", {{L"DescriptiveName", L"Heavy"}, {L"Dimension", L"612.00 792.00"}},
                  {{L"*MediaType", L"Heavy"}, {L"*PageSize", L"CustomPageSize0"}}),
              Row(L"D", {{L"DescriptiveName", L"Banner"}, {L"Dimension", L"612.00 3000"}},
                  {{L"*MediaType", L"Plain"}, {L"*PageSize", L"CustomPageSize0"}})});
    }

    std::vector<CStdStr<wchar_t>> CatalogKeys() const
    {
        std::vector<CStdStr<wchar_t>> keys;
        model->GetControlOptionKeys(Catalog, keys);
        return keys;
    }

    void SetJob(const wchar_t* keyword, const wchar_t* value)
    {
        // A failed ASSERT leaves only this helper, not the calling test, which goes on with the
        // setting unapplied.
        ASSERT_EQ(model->SetJobControlSetting(0, KeyValue(keyword, value)), kModelResultOk);
    }

    // The answer depends on the settings in force, so tests create a selected job before calling
    // this.
    bool Forbidden(const wchar_t* keyword, const wchar_t* value)
    {
        bool constrained = false;
        EXPECT_EQ(model->FindOptionControl(keyword)->IsOptionConstrained(value, constrained),
                  kModelResultOk);
        return constrained;
    }

    using Keys = std::vector<CStdStr<wchar_t>>;
    std::unique_ptr<QnPaperCatalogInfo> catalog;
};

TEST_F(PaperCatalog, RebuildingMakesOneOptionPerEntryAfterNone)
{
    LoadSample();
    EXPECT_EQ(CatalogKeys(), (Keys{L"-1", L"A", L"B", L"C", L"D"}));
    std::vector<CStdStr<wchar_t>> names;
    model->GetControlOptionNames(Catalog, names);
    EXPECT_EQ(names, (Keys{L"none defined", L"Plain Letter", L"Film", L"Heavy", L"Banner"}));
    EXPECT_FALSE(catalog->IsSorted());
    // The count covers catalog entries only, so it is one less than the number of option keys,
    // which include "-1".
    EXPECT_EQ(catalog->GetNumberItems(), 4);
}

TEST_F(PaperCatalog, AnEmptyCatalogLeavesOnlyNone)
{
    LoadSample();
    Load({});
    EXPECT_EQ(CatalogKeys(), (Keys{L"-1"}));
    std::vector<KeyValue> media;
    // The media keys come from an entry's values, so with no entries the call fails.
    EXPECT_EQ(catalog->GetMediaKeysRelatedToPC(media), kModelResultFailed);
    EXPECT_TRUE(model->FindOptionControl(L"*Duplex")
                    ->GetOptionByOptionKeyword(L"True")
                    ->GetConstraintList()
                    .empty());
}

TEST_F(PaperCatalog, AnEntryAndTheSettingsThatForbidItsValuesForbidEachOther)
{
    LoadSample();
    CreateSelectedJobs(1);
    SetJob(L"*Duplex", L"True");
    // IsItemConstrained counts options, with "-1" at 0, so 2 is entry B. GetItemConstraintInfo,
    // GetItemIndex and GetItemKey count entries from 0, where B is 1. Mixing the two shifts every
    // answer by one entry.
    EXPECT_TRUE(catalog->IsItemConstrained(2)) << "film while duplex is on";
    EXPECT_FALSE(catalog->IsItemConstrained(1));
    EXPECT_FALSE(catalog->IsItemConstrained(0)) << "\"-1\" is never constrained";
    SetJob(L"*Duplex", L"False");
    SetJob(Catalog, L"B");
    EXPECT_TRUE(Forbidden(L"*Duplex", L"True")) << "duplex while the film entry is in force";
}

TEST_F(PaperCatalog, ControlsFlaggedMediaKeyAddNoConstraint)
{
    LoadSample();
    std::vector<KeyValue> pairs;
    catalog->GetItemConstraintInfo(2, pairs);
    EXPECT_TRUE(pairs.empty()) << "heavy paper is forbidden only by a MediaKey control";
    catalog->GetItemConstraintInfo(1, pairs);
    EXPECT_EQ(pairs, (std::vector<KeyValue>{{L"*Duplex", L"True"}}));
    // An index outside the catalog adds nothing: the list still holds one pair, as after the
    // previous call.
    catalog->GetItemConstraintInfo(-1, pairs);
    EXPECT_EQ(pairs.size(), 1u);

    CreateSelectedJobs(1);
    SetJob(L"*MediaColor", L"Blue");
    // Index 3 is entry C, the heavy paper. Blue is in force and forbids heavy paper itself, yet
    // the entry stays selectable.
    EXPECT_FALSE(catalog->IsItemConstrained(3));
}

TEST_F(PaperCatalog, AnEntryWhoseCustomSizeThePrinterCannotTakeForbidsItself)
{
    LoadSample();
    const QnOption* banner = model->FindOptionControl(Catalog)->GetOptionByOptionKeyword(L"D");
    // The entry is constrained against itself, so both list elements lead back to the banner
    // option. It becomes constrained only once it is the setting in force.
    ASSERT_EQ(banner->GetConstraintList().size(), 2u);
    for (const QnConstraint* constraint : banner->GetConstraintList())
        EXPECT_EQ(constraint->GetOption(), banner);
    EXPECT_TRUE(model->FindOptionControl(Catalog)
                    ->GetOptionByOptionKeyword(L"C")
                    ->GetConstraintList()
                    .empty());

    CreateSelectedJobs(1);
    SetJob(Catalog, L"D");
    EXPECT_TRUE(catalog->IsItemConstrained(4));
    SetJob(Catalog, L"C");
    EXPECT_FALSE(catalog->IsItemConstrained(3));
}

TEST_F(PaperCatalog, EntriesThatShareAValueDoNotForbidEachOther)
{
    LoadSample();
    // A and D both use plain paper. Sharing a value must not be taken for a conflict, so A has no
    // constraints at all.
    EXPECT_EQ(model->FindOptionControl(Catalog)
                  ->GetOptionByOptionKeyword(L"A")
                  ->GetConstraintList()
                  .size(),
              0u);
    CreateSelectedJobs(1);
    SetJob(Catalog, L"A");
    EXPECT_EQ(model->SetControlSetting(Catalog, L"D"), kModelResultOk)
        << "the banner shares plain paper with the entry in force";
}

TEST_F(PaperCatalog, SortingReordersTheOptionsUntilTheNextRebuild)
{
    LoadSample();
    // The numbers are entry indices in catalog order, so 2, 0, 1, 3 gives C, A, B, D after "-1".
    catalog->UpdateSortItems({2, 0, 1, 3});
    EXPECT_EQ(CatalogKeys(), (Keys{L"-1", L"C", L"A", L"B", L"D"}));
    EXPECT_TRUE(catalog->IsSorted());
    EXPECT_EQ(catalog->GetItemKey(0), L"A") << "entries keep catalog order";

    // Indices 9 and -1 match no entry and are skipped. Index 1 is B by catalog order, not A, which
    // is second in the current sort. B moves to the front and the entries not named keep their
    // present order: C, A, D.
    catalog->UpdateSortItems({9, -1, 1});
    EXPECT_EQ(CatalogKeys(), (Keys{L"-1", L"B", L"C", L"A", L"D"}));

    LoadSample();
    EXPECT_EQ(CatalogKeys(), (Keys{L"-1", L"A", L"B", L"C", L"D"}));
    EXPECT_FALSE(catalog->IsSorted());
}

TEST_F(PaperCatalog, RebuildingReplacesTheConstraintsOfTheOldEntries)
{
    // Loading repeatedly would pile up constraints on the duplex option if a rebuild did not first
    // drop those of the old entries.
    for (int round = 0; round < 3; ++round)
        LoadSample();
    const QnOption* duplex = model->FindOptionControl(L"*Duplex")->GetOptionByOptionKeyword(L"True");
    ASSERT_EQ(duplex->GetConstraintList().size(), 1u) << "one constraint, by the film entry";
    EXPECT_EQ(duplex->GetConstraintList().front()->GetOptionKeyword(), L"B");
}

// The size is rewritten only when the longer side has to move to the front: "612.00 792.00"
// becomes "792 612", without decimals. With short edge feed the column's text is passed on
// unchanged, decimals included. A single number cannot be swapped and stays as it is. Without a
// Dimension column the custom size pair is still added.
TEST_F(PaperCatalog, LongEdgeFeedPutsTheLongerSideFirst)
{
    struct Case
    {
        const wchar_t* dimension; // null: no Dimension column
        const wchar_t* feed;
        const wchar_t* customSize;
    };
    const Case cases[] = {
        {L"612.00 792.00", L"Long Edge Feed", L"792 612"},
        {L"612.00 792.00", L"long edge feed", L"792 612"},
        {L"612.00 792.00", L"Short Edge Feed", L"612.00 792.00"},
        {L"8.5 11", L"Long Edge Feed", L"11 8.5"},
        {L"792 612", L"Long Edge Feed", L"792 612"},
        {L"612", L"Long Edge Feed", L"612"},
        {nullptr, L"Long Edge Feed", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dimension != nullptr ? testing::PrintToString(std::wstring(c.dimension))
                                            : "no dimension");
        // Column names are spelled in unusual case here and below to show that the lookup ignores
        // it.
        std::vector<KeyValue> columns{{L"feeddirection", c.feed}};
        if (c.dimension != nullptr)
            columns.emplace_back(L"DIMENSION", c.dimension);
        catalog->SetData({Row(L"X", columns,
                              {{L"*PageSize", L"CustomPageSize0"}, {L"*MediaType", L"Plain"}})});
        std::vector<KeyValue> values;
        ASSERT_EQ(catalog->GetItemPPDvalues(L"X", values), kModelResultOk);
        // The custom size is inserted directly after the page size, ahead of the media type.
        EXPECT_EQ(values, (std::vector<KeyValue>{{L"*PageSize", L"CustomPageSize0"},
                                                 {L"*CustomPageSize", c.customSize},
                                                 {L"*MediaType", L"Plain"}}));
    }
}

TEST_F(PaperCatalog, ACustomSizeReplacesAnyGivenOneAndOtherSizesAreLeftAlone)
{
    catalog->SetData({Row(L"X", {{L"Dimension", L"100 200"}},
                          {{L"*CustomPageSize", L"1 1"}, {L"*PageSize", L"CustomPageSize0"}}),
                      Row(L"Y", {{L"Dimension", L"100 200"}}, {{L"*PageSize", L"Letter"}})});
    std::vector<KeyValue> values;
    catalog->GetItemPPDvalues(L"X", values);
    // A *CustomPageSize already in the row keeps its position and only its value changes, so it
    // stays ahead of *PageSize. Entry Y names a standard paper, so its Dimension column is not
    // used.
    EXPECT_EQ(values, (std::vector<KeyValue>{{L"*CustomPageSize", L"100 200"},
                                             {L"*PageSize", L"CustomPageSize0"}}));
    catalog->GetItemPPDvalues(L"Y", values);
    EXPECT_EQ(values, (std::vector<KeyValue>{{L"*PageSize", L"Letter"}}));
    EXPECT_EQ(catalog->GetItemPPDvalues(L"Z", values), kModelResultFailed);
}

TEST_F(PaperCatalog, AnEntrysPageSizeIsItsCustomSizeOrItsPaperInWholePoints)
{
    LoadSample();
    const struct
    {
        const wchar_t* id;
        const wchar_t* pageSize;
    } cases[] = {{L"A", L"612 792"}, {L"C", L"612.00 792.00"}, {L"B", L""}};
    for (const auto& c : cases) {
        // The text starts out filled so that a call which succeeds without writing its result is
        // noticed. Entry B needs this, as its A4 has no dimension in the model.
        CStdStr<wchar_t> pageSize = L"stale";
        ASSERT_EQ(catalog->GetItemPageSize(c.id, pageSize), kModelResultOk);
        EXPECT_EQ(pageSize, c.pageSize) << testing::PrintToString(std::wstring(c.id));
    }
    CStdStr<wchar_t> pageSize;
    EXPECT_EQ(catalog->GetItemPageSize(L"Z", pageSize), kModelResultFailed);
}

TEST_F(PaperCatalog, AnswersAboutEntriesByIdAndIndex)
{
    LoadSample();
    KeyValue name;
    EXPECT_EQ(catalog->SetName(L"B", name), kModelResultOk);
    EXPECT_EQ(name, KeyValue(L"*QnPCName", L"name of B"));
    // Both the "-1" option and an id not in the catalog give the name "-1".
    for (const wchar_t* none : {L"-1", L"Z"}) {
        catalog->SetName(none, name);
        EXPECT_EQ(name, KeyValue(L"*QnPCName", L"-1"));
    }
    EXPECT_EQ(catalog->GetItemIndex(L"C"), 2);
    EXPECT_EQ(catalog->GetItemIndex(L"Z"), -1);
    // Four entries have indices 0 to 3, so 4 is the first one past the end.
    EXPECT_EQ(catalog->GetItemKey(4), L"");
    EXPECT_EQ(catalog->GetItemKey(-1), L"");
    EXPECT_TRUE(catalog->IsItemInTray(L"A"));
    EXPECT_FALSE(catalog->IsItemInTray(L"B"));
    EXPECT_FALSE(catalog->IsItemInTray(L"Z"));
    std::vector<KeyValue> media;
    ASSERT_EQ(catalog->GetMediaKeysRelatedToPC(media), kModelResultOk);
    // These are the values of entry A, the first in the catalog.
    EXPECT_EQ(media, (std::vector<KeyValue>{{L"*MediaType", L"Plain"}, {L"*PageSize", L"Letter"}}));
    std::vector<KeyValue> items;
    catalog->GetItems(items);
    EXPECT_EQ(items.front(), KeyValue(L"-1", L"none defined"));
    EXPECT_EQ(items.size(), 5u);
}

TEST_F(PaperCatalog, DataRowsShowTheDimensionInTheUsersUnit)
{
    LoadSample();
    // Dimensions are stored in points, 72 to the inch: 612 / 72 is 8.50 and 792 / 72 is 11.00.
    model->SetControlCurrentSetting(L"*QnCustomPageSizeUnits", L"Inch");
    std::vector<std::vector<CStdStr<wchar_t>>> rows{{L"stale"}};
    ASSERT_EQ(catalog->GetPaperCatalogDataRows(rows), kModelResultOk);
    // The old row is replaced rather than kept, and "-1" gets no row. Cells follow the header
    // order, name before size.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (Keys{L"Plain Letter", L""}));
    EXPECT_EQ(rows[2], (Keys{L"Heavy", L"8.50 x 11.00 Inch"}));
}

TEST_F(PaperCatalog, ConstraintsWithTheBookCoverTrayAreSwitchedOff)
{
    AddOptions(L"*QnBookCoverTray", {L"Tray1", L"Tray2"});
    // This must come before LoadSample, since SetConstraints derives the entries' constraints from
    // those already in the model. With another control the film entry would inherit the conflict,
    // as it does for duplex.
    model->HandleConstraints({{L"*QnBookCoverTray", L"Tray2"}, {L"*MediaType", L"Film"}});
    LoadSample();
    CreateSelectedJobs(1);
    SetJob(L"*QnBookCoverTray", L"Tray2");
    EXPECT_FALSE(catalog->IsItemConstrained(2));
    EXPECT_TRUE(Forbidden(L"*MediaType", L"Film")) << "the description file's own line stays";
    // The reverse direction is off as well: the film entry in force does not block the tray.
    SetJob(Catalog, L"B");
    EXPECT_FALSE(Forbidden(L"*QnBookCoverTray", L"Tray2"));
}

TEST_F(PaperCatalog, EntriesWhoseOptionsAreGoneGetNoConstraints)
{
    LoadSample();
    // This removes "-1" too, while the catalog still holds its four entries. SetConstraints must
    // pass over entries that have no option, and sorting must not bring options back.
    model->FindOptionControl(Catalog)->DeleteAllOptions(/*removeConstraints=*/true);
    EXPECT_EQ(catalog->SetConstraints(), kModelResultOk);
    EXPECT_TRUE(model->FindOptionControl(L"*Duplex")
                    ->GetOptionByOptionKeyword(L"True")
                    ->GetConstraintList()
                    .empty());
    catalog->UpdateSortItems({1, 0});
    EXPECT_TRUE(CatalogKeys().empty());
}

} // namespace
