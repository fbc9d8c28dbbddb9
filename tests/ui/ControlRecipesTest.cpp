// The control factory's table: which class, row style and argument each factory number builds,
// which factory level builds it, and the numbers that build nothing.
#include "JPUIControlRecipes.h"

#include "JPUIControlType.h"

#include <gtest/gtest.h>

#include <cwchar>

// Checks the lookup FindControlRecipe from three sides: known numbers against a table of expected
// recipes, numbers that must give null, and the recipe table against its own lookup. A lookup
// takes the factory number and the simple-UI flag, and the flag can change the result: 3 is a
// combo box normally and a list box in the simple UI. The expected table tries most numbers in one
// mode only, while the other two tests try both.
TEST(ControlRecipes, BuildEachNumberWithItsClassStyleAndArguments)
{
    using C = JPUIControlClass;
    using L = JPUIFactoryLevel;
    struct Case
    {
        int32_t number;
        bool simpleUI;
        C controlClass;
        int style;
        int argument;
        const wchar_t* unit;
        L level;
    };
    const Case cases[] = {
        {2, false, C::Choice, 257, 0, nullptr, L::Base},
        {3, false, C::ComboBox, 257, 0, nullptr, L::Base},
        {3, true, C::ListBox, 1281, 0, nullptr, L::Base},
        {5, false, C::CheckBox, 771, 0, nullptr, L::Base},
        {6, false, C::MailBoxNum, 1281, 0, nullptr, L::Groups},
        {7, false, C::RadioButton, 257, 0, nullptr, L::Base},
        {8, false, C::SpinCtrl, 257, 4104, nullptr, L::Base},
        {9, false, C::FloatSpin, 257, 4, nullptr, L::Base},
        {10, false, C::UnitSize, 257, 4, L"Point", L::Base},
        {11, false, C::EditText, 257, 0, nullptr, L::Base},
        {15, false, C::DateTime, 771, 0, nullptr, L::Groups},
        {16, true, C::PageRange, 259, 0, nullptr, L::Groups},
        {14, false, C::PaperCatalog, 257, 0, nullptr, L::Groups},
        {17, false, C::PageSize, 257, 0, nullptr, L::Base},
        {18, false, C::ColorMode, 0, 0, nullptr, L::Groups},
        {19, true, C::Preview, 257, 0, nullptr, L::Groups},
        {20, false, C::Margin, 257, 1, nullptr, L::Groups},
        {22, false, C::Scale, 0, 0, nullptr, L::Base},
        {24, false, C::NUp, 257, 0, nullptr, L::Base},
        {51, false, C::EditText, 257, 0, nullptr, L::Base},
        {68, true, C::EditText, 65793, 0, nullptr, L::Base},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.number << (c.simpleUI ? " simple" : ""));
        const JPUIControlRecipe* recipe = FindControlRecipe(c.number, c.simpleUI);
        // Fatal, because the recipe is dereferenced below; a missing one ends the test at that
        // row.
        ASSERT_NE(recipe, nullptr);
        EXPECT_EQ(recipe->controlClass, c.controlClass);
        EXPECT_EQ(recipe->style, c.style);
        EXPECT_EQ(recipe->argument, c.argument);
        // Checks first that both units are present or both absent. The texts are compared only
        // when both exist, so a unit missing on one side is reported once, here.
        EXPECT_EQ(recipe->unit == nullptr, c.unit == nullptr);
        if (recipe->unit != nullptr && c.unit != nullptr) {
            EXPECT_STREQ(recipe->unit, c.unit);
        }
        EXPECT_EQ(recipe->level, c.level);
    }
}

TEST(ControlRecipes, NumbersWithoutAClassBuildNothing)
{
    // 1 is a missing or hidden option; 4 and 23 are kinds the factory never builds (the list box
    // reports 4 but is built for 3, the page-order buttons report 23); 12, 13 and 21 name no
    // control at all.
    for (int32_t number : {0, 1, 4, 12, 13, 21, 23, 25, 50, 69}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(FindControlRecipe(number, false), nullptr);
        EXPECT_EQ(FindControlRecipe(number, true), nullptr);
    }
}

// Looks up each number of the table in both modes, so an entry that only one mode can find fails.
// Only the number is compared, not the entry itself, because the other mode may rightly return a
// different recipe, as it does for 3.
TEST(ControlRecipes, EveryNumberHasOneRecipePerMode)
{
    for (const JPUIControlRecipe& recipe : GetControlRecipes()) {
        SCOPED_TRACE(recipe.number);
        for (bool simple : {false, true}) {
            const JPUIControlRecipe* found = FindControlRecipe(recipe.number, simple);
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->number, recipe.number);
        }
    }
}
