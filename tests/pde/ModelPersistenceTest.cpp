/*
 * Checks that what is saved to a Settings store comes back equal, and that a save which can't keep
 * everything reports failure. Some tests send the whole fixture model through a store, others save
 * small collections built by hand and read them into new ones. Helper functions flatten a model
 * into vectors of plain values, so that two models can be compared in one step. Walks and counts
 * depend on the display options in force, which is why the tests and helpers set these for a
 * limited scope.
 */
#include "QuarnPPD.h"

#include "FileContents.h"
#include "FileRef.h"
#include "MacStatus.h"
#include "PPDXBooleanControl.h"
#include "PPDXControls.h"
#include "PPDXFloatRangeControl.h"
#include "PPDXGroup.h"
#include "PPDXGroups.h"
#include "PPDXJobNote.h"
#include "PPDXPopupControl.h"
#include "PPDXProperties.h"
#include "PPDXProperty.h"
#include "PPDXRangeControl.h"
#include "PPDXScrollPane.h"
#include "PPDXShortcuts.h"
#include "ParsedModel.h"
#include "Settings.h"
#include "UIConstraints.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::filesystem::path Fixture =
    std::filesystem::path(FixturesDir()) / "pde/quarn-features.ppd";

// A model built from a store; it ends with the object.
class StoredModel
{
public:
    StoredModel(Settings& store, const std::filesystem::path& url)
        : m_ppd(new QuarnPPD(store, url, nullptr))
    {
        // The model is held by reference count: this Retain is matched by the Release in the
        // destructor, and the object is not deleted directly.
        m_ppd->Retain();
    }
    ~StoredModel() { m_ppd->Release(); }
    QuarnPPD* operator->() const { return m_ppd; }
    QuarnPPD& operator*() const { return *m_ppd; }

private:
    QuarnPPD* m_ppd;
};

// Holds copies of the texts and no pointers into the model, so a list of facts stays valid
// whatever happens to the model afterwards.
struct ControlFacts
{
    std::string keyword;
    CNTL_TYPE kind;
    std::string parent;
    std::wstring value;
    bool operator==(const ControlFacts& other) const
    {
        return keyword == other.keyword && kind == other.kind && parent == other.parent &&
               value == other.value;
    }
};

// Lists the controls in the order of the walk, so comparing two results also compares the order in
// which the controls are kept.
std::vector<ControlFacts> Facts(QuarnPPD& ppd)
{
    KeepDisplayOptions every(kDisplayAll);
    std::vector<ControlFacts> facts;
    PPDXControls& controls = *ppd.GetControls();
    for (PPDXControl* control = controls.First(nullptr); control != nullptr;
         control = controls.Next(nullptr)) {
        // Left in, it would make the saved model differ from the one read back, as only the parsed
        // one has such a control.
        if (control->Type() == kCntlCustomPageSize)
            continue; // not stored
        const PPDXElement* parent = control->GetParent();
        // A std::string can't be made from a null pointer, so a missing parent and a parent
        // without a keyword both become an empty text.
        facts.push_back({control->Keyword(), control->Type(),
                         parent && parent->Keyword() ? parent->Keyword() : "",
                         control->CopyCurrentControlValueString().Text()});
    }
    return facts;
}

std::vector<std::string> Keywords(PPDXGroups& groups)
{
    KeepDisplayOptions every(kDisplayAll);
    std::vector<std::string> keywords;
    for (PPDXGroup* group = groups.First(); group != nullptr; group = groups.Next())
        keywords.emplace_back(group->Keyword());
    return keywords;
}

// Unlike the two helpers above, this one leaves the display options as they are.
std::vector<std::string> Shortcuts(PPDXShortcuts& shortcuts)
{
    std::vector<std::string> keywords;
    for (PPDXControl* control = shortcuts.First(); control != nullptr; control = shortcuts.Next())
        keywords.emplace_back(control->Keyword());
    return keywords;
}

// Lets the test library print readable entries when two lists differ. The value is not part of the
// output: entries that differ only in value look the same in the message.
std::ostream& operator<<(std::ostream& out, const ControlFacts& facts)
{
    return out << facts.keyword << " kind " << facts.kind << " in " << facts.parent;
}

} // namespace

TEST(ModelPersistence, AModelReadBackFromTheStoreIsTheModelSaved)
{
    ParsedModel parsed(FileContents(Fixture));
    // The two values are set after parsing, so the comparison below covers changed choices and not
    // just what the parser took from the file.
    parsed->GetControls()->FindPopup("*QnDuplex", true)->SetKeywordSelect("DuplexTumble", true);
    parsed->GetControls()->FindRangeControl("*Copies", true)->SetValue(7);
    Settings store;
    ASSERT_TRUE(parsed->Save(store));

    // The store is flattened to bytes and a second store is built from them. The model read back
    // can therefore depend only on what the flat form holds, not on objects of the first store.
    std::vector<uint8_t> flattened;
    ASSERT_EQ(store.GetSettingsHandle(flattened), 0);
    Settings copy(&flattened);
    StoredModel restored(copy, Fixture);

    EXPECT_TRUE(restored->IsValidPPD());
    EXPECT_STREQ(restored->PCFileName(), "QNFEAT.PPD");
    EXPECT_STREQ(restored->QnVersion(), "4.1");
    EXPECT_STREQ(restored->QnFileVersion(), "2.0.7");
    ASSERT_NE(restored->GetTextConverter(), nullptr);
    EXPECT_EQ(Facts(*restored), Facts(*parsed));
    EXPECT_EQ(Keywords(*restored->GetGroups()), Keywords(*parsed->GetGroups()));
    EXPECT_EQ(Shortcuts(*restored->GetShortcuts()), Shortcuts(*parsed->GetShortcuts()));
    PPDXProperty* page = restored->GetProperties()->First();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->GetScrollDown(), nullptr);
    EXPECT_STREQ(page->GetScrollDown()->Keyword(), "FPMainPane");
    EXPECT_FALSE(restored->GetProperties()->Find("FPAppOnly", true)->ShowInPrintProp());

    // Facts and Keywords compare with every element admitted. With options 0 the counts are taken
    // under the narrower choice, so what decides about visibility has to survive the store as
    // well.
    KeepDisplayOptions visibleWithParent(0);
    EXPECT_EQ(restored->GetControls()->PopupCount(), parsed->GetControls()->PopupCount());
    EXPECT_EQ(restored->GetControls()->JobNoteCount(), parsed->GetControls()->JobNoteCount());
}

TEST(ModelPersistence, RestoreBringsTheStoredValuesBack)
{
    ParsedModel ppd(FileContents(Fixture));
    // Fetched once and used again after Restore, so the test also relies on Restore filling the
    // existing controls instead of replacing the collection.
    PPDXControls& controls = *ppd->GetControls();
    controls.FindBoolean("*QnCollate", true)->SetValue(false);
    controls.FindJobNote("*Notes1", true)->SetNotes("Stored");
    Settings store;
    ASSERT_TRUE(ppd->Save(store));

    // Each stored value is overwritten with a different one, so the checks below can only pass if
    // Restore really writes. The page size was not touched before the save; it has to return from
    // Letter to A4, its value at that time.
    controls.FindBoolean("*QnCollate", true)->SetValue(true);
    controls.FindJobNote("*Notes1", true)->SetNotes("Changed");
    controls.FindPopup("*PageSize", true)->SetKeywordSelect("Letter", true);
    ASSERT_TRUE(ppd->Restore(store));
    EXPECT_FALSE(controls.FindBoolean("*QnCollate", true)->IsTrue());
    EXPECT_STREQ(controls.FindJobNote("*Notes1", true)->GetNotes(), "Stored");
    EXPECT_EQ(controls.FindPopup("*PageSize", true)->CopyCurrentControlValueString(),
              CFString(L"A4"));
}

// Building from an empty store doesn't throw. It leaves an object whose getters give null, so code
// that takes a model from a store has to test them before use.
TEST(ModelPersistence, AStoreWithoutModelBuildsNothing)
{
    Settings empty;
    StoredModel ppd(empty, Fixture);
    EXPECT_EQ(ppd->GetErrors(), nullptr);
    EXPECT_EQ(ppd->GetFile(), nullptr);
    EXPECT_EQ(ppd->GetControls(), nullptr);
    EXPECT_FALSE(ppd->IsValidPPD());
}

TEST(ModelPersistence, AFileThatIsGoneIsReplacedByTheURL)
{
    Settings store;
    {
        ParsedModel moved(FileContents(Fixture));
        ASSERT_TRUE(moved->Save(store));
    } // its folder and file are removed
    // The place recorded in the store no longer exists at this point, so the URL given here has to
    // take over as the model's file.
    StoredModel ppd(store, Fixture);
    FileRef reference = *FileRef::FromPath(Fixture);
    ASSERT_TRUE(ppd->GetFileSpec(reference));
    EXPECT_EQ(reference, *FileRef::FromPath(Fixture));
}

TEST(ModelPersistence, ControlItemsUnderTheirIds)
{
    UIConstraints constraints;
    // The text for false is a null string, and it has to come back as null and not as an empty
    // text.
    PPDXBooleanControl boolean("*QnB", CFString(L"B \u00e9"), ControlFlags{CString("Command")},
                               true, {CString("Yes"), PostScriptCode{'y'}},
                               {CString(), PostScriptCode{'n', '\n'}}, true, &constraints);
    // Set after construction, so that value and default differ: the control read back must be
    // false while its default is still true.
    boolean.SetValue(false);
    PopupItems items;
    for (const char* keyword : {"A", "B", "C"})
        items.push_back(std::make_unique<_PopupItem>(keyword, CFString(L"x"), PostScriptCode()));
    PPDXPopupControl popup("*QnP", CFString(L"P"), ControlFlags(), true, true, false,
                           std::move(items), CString("B"), &constraints);
    PPDXFloatRangeControl gamma("*QnGamma", CFString(L"G"), ControlFlags(), PostScriptCode(), 0, 5,
                                0.5f, 1, true);
    gamma.SetValue(2.5f);
    PPDXControls controls;
    controls.Add(&boolean);
    controls.Add(&popup);
    controls.Add(&gamma);
    Settings store;
    // Lives to the end of the test, so the save and the later look-ups all run with every element
    // admitted.
    KeepDisplayOptions every(kDisplayAll);
    ASSERT_EQ(controls.Save(store), 0);
    // The popup is the second control added, and its three items have to lie under three
    // consecutive ids. A change of this numbering would make stores written earlier unreadable.
    for (int32_t itemId : {500200, 500201, 500202})
        EXPECT_TRUE(HasSettingsItem(store, tagPopupItemKeyword, itemId)) << itemId;

    // Takes ownership of the controls that the collection builds while reading. It is declared
    // first and so destroyed last, after the collection that refers to them.
    OwnedElements owner;
    PPDXControls read(store, &constraints, "ISOLatin1", owner);
    ASSERT_EQ(owner.size(), 3u);
    auto* readBoolean = read.FirstBooleanControl();
    ASSERT_NE(readBoolean, nullptr);
    EXPECT_STREQ(readBoolean->Keyword(), "*QnB");
    EXPECT_EQ(readBoolean->CFStringUserName(), CFString(L"B \u00e9"));
    EXPECT_FALSE(readBoolean->IsTrue());
    EXPECT_TRUE(readBoolean->DefaultState());
    EXPECT_STREQ(readBoolean->TrueDisplayText(), "Yes");
    EXPECT_EQ(readBoolean->FalseDisplayText(), nullptr);
    EXPECT_TRUE(readBoolean->IsCommand());
    // The first call gives the size and the second fills the buffer. The block must carry the code
    // for false, since that is the value saved.
    std::string block(readBoolean->PostScript(nullptr), '\0');
    readBoolean->PostScript(block.data());
    EXPECT_EQ(block, "%%BeginFeature: *QnB False\nn\n%%EndFeature\n");
    auto* readPopup = read.FirstPopupControl();
    ASSERT_NE(readPopup, nullptr);
    EXPECT_TRUE(readPopup->CanSelectMultipleItems());
    EXPECT_EQ(readPopup->ItemCount(), 3u);
    EXPECT_EQ(readPopup->CopyCurrentControlValueString(), CFString(L"B"));
    EXPECT_FLOAT_EQ(read.FirstFloatRangeControl()->GetValue(), 2.5f);
}

// Items beyond the hundredth would land on the next control's ids: they have a range of
// their own.
TEST(ModelPersistence, APopupWithManyItemsKeepsThemAll)
{
    // With 250 items and number 240 selected, both the count and the selection show whether items
    // past the first hundred are kept. The range control added after the popup would suffer if
    // these items ran into its ids, so its value of 4 is checked too.
    PopupItems items;
    for (int i = 0; i < 250; ++i)
        items.push_back(std::make_unique<_PopupItem>(("Size" + std::to_string(i)).c_str(),
                                                     CFString(L"s"), PostScriptCode{'p'}));
    PPDXPopupControl sizes("*PageSize", CFString(L"Size"), ControlFlags(), true, false, false,
                           std::move(items), CString("Size240"), nullptr);
    PPDXRangeControl copies("*Copies", CFString(L"Copies"), ControlFlags(), PostScriptCode(), 1, 9,
                            1, 4, true);
    PPDXControls controls;
    controls.Add(&sizes);
    controls.Add(&copies);
    Settings store;
    KeepDisplayOptions every(kDisplayAll);
    ASSERT_EQ(controls.Save(store), 0);

    OwnedElements owner;
    PPDXControls read(store, nullptr, nullptr, owner);
    PPDXPopupControl* readSizes = read.FirstPopupControl();
    ASSERT_NE(readSizes, nullptr);
    EXPECT_EQ(readSizes->ItemCount(), 250u);
    EXPECT_EQ(readSizes->CopyCurrentControlValueString(), CFString(L"Size240"));
    EXPECT_EQ(read.FirstRangeControl()->GetValue(), 4);
}

// Pages number their items from 3001 and groups from 4001: a thousandth page or group would
// overwrite the next collection's items.
TEST(ModelPersistence, AThousandPagesOrGroupsFailTheSave)
{
    // These vectors own the elements, while the two lists below get plain pointers. Declared
    // first, the vectors outlive the lists.
    std::vector<std::unique_ptr<PPDXProperty>> pages;
    std::vector<std::unique_ptr<PPDXGroup>> groups;
    PPDXProperties pageList;
    PPDXGroups groupList;
    const auto addOneOfEach = [&] {
        // Numbered by the pages present before the push, so a page and its group share a keyword,
        // starting with FP0.
        const std::string keyword = "FP" + std::to_string(pages.size());
        pages.push_back(
            std::make_unique<PPDXProperty>(keyword.c_str(), CFString(L"P"), true, true, true));
        groups.push_back(std::make_unique<PPDXGroup>(keyword.c_str(), CFString(L"G"), true));
        pageList.Add(pages.back().get());
        groupList.Add(groups.back().get());
    };
    KeepDisplayOptions every(kDisplayAll);
    // 999 is the largest number that fits: pages then use 3001 to 3999 and groups 4001 to 4999.
    while (pages.size() < 999)
        addOneOfEach();
    Settings fits;
    EXPECT_EQ(pageList.Save(fits), 0);
    EXPECT_EQ(groupList.Save(fits), 0);

    addOneOfEach();
    // A fresh store, so that the failure comes from the number of elements alone and not from
    // items already written.
    Settings tooMany;
    EXPECT_EQ(pageList.Save(tooMany), MacStatus::ParamErr);
    EXPECT_EQ(groupList.Save(tooMany), MacStatus::ParamErr);
}

TEST(ModelPersistence, AnItemThatCannotBeWrittenFailsTheSave)
{
    ParsedModel ppd(FileContents(Fixture));
    Settings store;
    // This save succeeds, which shows that the later failures come from the locked items.
    ASSERT_TRUE(ppd->Save(store));
    store.Lock(kControlTag, kControlCount);
    EXPECT_FALSE(ppd->Save(store));
    store.Lock(tagPPD, kModelNameStr);
    // The qualified name calls the base class version directly. The control count is still locked,
    // so the full save would fail in any case and could not show that the base part reports its
    // own failure.
    EXPECT_FALSE(ppd->PPDX::Save(store));
}
