/*
 * Checks the elements a PPD model is built from: when they may be displayed, how they compare, how
 * their names are converted, and how they are saved and restored. It also covers the error list
 * and the flat functions that wrap both kinds of object and accept null. The display options are
 * static state of QuarnPPD, shared by the tests of one process, so a test that changes them holds
 * a KeepDisplayOptions object.
 */
#include "PPDXElement.h"

#include "MacStatus.h"
#include "PPDXErrors.h"
#include "PPDXInterface.h"
#include "PPDXResultCodes.h"
#include "ParsedModel.h"
#include "QuarnPPD.h"
#include "Settings.h"

#include <gtest/gtest.h>

namespace {

// Adds no behaviour of its own. The tests build it either from a keyword, a display name and a
// visible flag, or from a settings store and an id.
class Element : public PPDXElement
{
public:
    using PPDXElement::PPDXElement;
};

} // namespace

// Expects the untouched defaults, so it holds only while no earlier code in the process has left
// other options set.
TEST(DisplayOptions, AProcessStartsWithVisibleChildrenOnlyAndEveryExtension)
{
    EXPECT_EQ(QuarnPPD::Options(), 0u);
    EXPECT_EQ(QuarnPPD::GetExtensions(), 0xFFFFFFFFu);
}

TEST(DisplayOptions, IncludeAddsAFlagAndExcludeClearsBoth)
{
    KeepDisplayOptions keep;
    QuarnPPD::Options(kDisplayOrphans);
    QuarnPPD::IncludeHidden();
    EXPECT_EQ(QuarnPPD::Options(), 3u);
    // Excluding does not just undo the include: orphans were on before it, and they are gone
    // afterwards as well.
    QuarnPPD::ExcludeHidden();
    EXPECT_EQ(QuarnPPD::Options(), 0u);
    QuarnPPD::IncludeOrphans();
    EXPECT_EQ(QuarnPPD::Options(), kDisplayOrphans);
    QuarnPPD::ExcludeOrphans();
    EXPECT_EQ(QuarnPPD::Options(), 0u);
}

TEST(PPDXElement, OkayToDisplayFollowsTheOptions)
{
    Element group("*Group", CFString(L"Group"), true);
    Element visibleChild("*A", CFString(L"A"), true);
    Element hiddenChild("*B", CFString(L"B"), false);
    Element visibleOrphan("*C", CFString(L"C"), true);
    Element hiddenOrphan("*D", CFString(L"D"), false);
    // An element holds a plain pointer to its parent. The group is declared first and is therefore
    // destroyed last.
    visibleChild.SetParent(&group);
    hiddenChild.SetParent(&group);

    struct Case
    {
        const Element& element;
        bool admitted[4];  // under options 0, 1, 2, 3
    };
    // Option 1 admits orphans and option 2 admits hidden elements. The hidden orphan needs both
    // and so appears only under 3, while a visible child is shown under each of the four.
    const Case cases[] = {
        {visibleChild, {true, true, true, true}},
        {hiddenChild, {false, false, true, true}},
        {visibleOrphan, {false, true, false, true}},
        {hiddenOrphan, {false, false, false, true}},
    };
    for (const Case& c : cases) {
        for (uint32_t options = 0; options < 4; ++options)
            EXPECT_EQ(c.element.OkayToDisplay(options), c.admitted[options])
                << c.element.Keyword() << " options " << options;
        // Values above 3 are not masked: 4 refuses even the visible child that 0 admits.
        EXPECT_FALSE(c.element.OkayToDisplay(4));
    }
}

TEST(PPDXElement, AnEmptyKeywordIsNoKeyword)
{
    Element element("", CFString(L"x"), true);
    EXPECT_EQ(element.Keyword(), nullptr);
    EXPECT_FALSE(element == "");
    // Without a keyword an element equals nothing, not even itself, so equality cannot be used
    // here as a test of identity.
    EXPECT_FALSE(element == element);
    Element named("*Duplex", CFString(L"x"), true);
    Element same("*Duplex", CFString(L"y"), false);
    // Only the keywords count; the display names and the visible flags of these two differ. The
    // asterisk is part of the keyword.
    EXPECT_TRUE(named == same);
    EXPECT_TRUE(named == "*Duplex");
    EXPECT_FALSE(named == "Duplex");
    EXPECT_FALSE(named == nullptr);
}

TEST(PPDXElement, UserNameIsConvertedOnceAndKept)
{
    Element empty("*A", CFString(L""), true);
    const char* first = empty.UserName();
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first, "");
    // Compares addresses, not text: the second call must return the buffer of the first, even for
    // an empty name.
    EXPECT_EQ(empty.UserName(), first);
    // A CFString without a string gives null, whereas the empty string above gives "".
    EXPECT_EQ(Element("*B", CFString(), true).UserName(), nullptr);
    EXPECT_STREQ(Element("*C", CFString(L"\u4e21\u9762"), true).UserName(),
                 "\xe4\xb8\xa1\xe9\x9d\xa2");
}

TEST(PPDXElement, SavedElementsReadBackWithTheirParentsKeyword)
{
    Element group("*Finishing", CFString(L"Finishing"), true);
    Element child("*Staple", CFString(L"Agrafe \u00e9"), false);
    child.SetParent(&group);
    Settings store;
    ASSERT_EQ(child.Save(store, 5001), 0);
    // The display name is stored as UTF-8, so U+00E9 takes the two bytes C3 A9.
    EXPECT_STREQ(*GetSettingsString(store, tagLocalName, 5001), "Agrafe \xc3\xa9");

    Element restored(store, 5001);
    EXPECT_STREQ(restored.Keyword(), "*Staple");
    EXPECT_EQ(restored.CFStringUserName().Text(), L"Agrafe \u00e9");
    EXPECT_FALSE(restored.IsVisible());
    // The store holds the parent's keyword, not the parent. The element is an orphan until
    // SetParent links it again, and from then on the remembered keyword is dropped.
    EXPECT_TRUE(restored.IsOrphan());
    EXPECT_STREQ(restored.ParentKeyword(), "*Finishing");
    restored.SetParent(&group);
    EXPECT_EQ(restored.ParentKeyword(), nullptr);

    Settings locked;
    ASSERT_EQ(group.Save(locked, 4001), 0);
    // An element without a parent writes no entry for one.
    EXPECT_EQ(GetSettingsString(locked, tagParName, 4001), nullptr);
    locked.Lock(tagVisState, 4001);
    // One locked entry is enough to make the whole Save return the error.
    EXPECT_EQ(group.Save(locked, 4001), MacStatus::CollectionItemLockedErr);
}

TEST(PPDXErrors, IterationAndTheFlatFunctions)
{
    PPDXErrors errors;
    EXPECT_EQ(FirstError(&errors), nullptr);
    errors.Add(std::make_unique<PPDXErrorObj>(PPDErr_NoGroups, false));
    errors.Add(std::make_unique<PPDXErrorObj>(PPDErr_Duplicate, "*Duplex", true));
    // A null error is ignored, so the count stays at two.
    errors.Add(nullptr);
    EXPECT_EQ(ErrorCount(&errors), 2);
    PPDXErrorObj* first = FirstError(&errors);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Code(), PPDErr_NoGroups);
    EXPECT_EQ(GetErrorKeyword(first), nullptr);
    PPDXErrorObj* second = NextError(&errors);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(GetErrorKeyword(second), "*Duplex");
    EXPECT_TRUE(IsErrorFatal(second));
    EXPECT_EQ(GetErrorDescription(second), nullptr);
    EXPECT_EQ(NextError(&errors), nullptr);
    // Once past the end, Next keeps returning null and does not start over.
    EXPECT_EQ(NextError(&errors), nullptr);
}

// With null the answers are null, false or 0, apart from IsOrphan and ErrorListIsEmpty, which are
// true. Two null elements are not equal.
TEST(PPDXElement, FlatFunctionsAcceptNull)
{
    EXPECT_EQ(Keyword(nullptr), nullptr);
    EXPECT_EQ(UserName(nullptr), nullptr);
    EXPECT_FALSE(IsVisible(nullptr));
    EXPECT_TRUE(IsOrphan(nullptr));
    EXPECT_EQ(GetParent(nullptr), nullptr);
    EXPECT_FALSE(EqualsElement(nullptr, nullptr));
    EXPECT_FALSE(EqualsKeyWord(nullptr, "*A"));
    EXPECT_EQ(FirstError(nullptr), nullptr);
    EXPECT_EQ(NextError(nullptr), nullptr);
    EXPECT_EQ(ErrorCount(nullptr), 0);
    EXPECT_TRUE(ErrorListIsEmpty(nullptr));
    EXPECT_EQ(GetErrorKeyword(nullptr), nullptr);
    EXPECT_EQ(GetErrorDescription(nullptr), nullptr);
    EXPECT_FALSE(IsErrorFatal(nullptr));

    Element group("*G", CFString(L"G"), true);
    Element element("*A", CFString(L"A"), true);
    element.SetParent(&group);
    EXPECT_STREQ(Keyword(&element), "*A");
    EXPECT_STREQ(UserName(&element), "A");
    EXPECT_EQ(GetParent(&element), &group);
    EXPECT_FALSE(IsOrphan(&element));
    EXPECT_TRUE(EqualsKeyWord(&element, "*A"));
    EXPECT_FALSE(EqualsElement(&element, &group));
}
