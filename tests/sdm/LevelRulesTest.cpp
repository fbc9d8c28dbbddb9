// The tray and toner level rules.
#include "SDMLevelRules.h"

#include <gtest/gtest.h>

TEST(LevelRules, TrayLevels)
{
    struct Case
    {
        int32_t level;
        int32_t capacity;
        int32_t percent;
    };
    // The level is a share of the capacity, cut to a whole number and capped: 250 of 500 gives 50,
    // 1 of 3 gives 33, 600 of 500 gives 100. A level of -2 passes through, while -3 or a capacity
    // of 0 or less gives 0.
    for (const Case& c : {Case{250, 500, 50}, {600, 500, 100}, {250, 0, 0}, {-2, 500, -2},
                          {-3, 500, 0}, {100, -1, 0}, {1, 3, 33}, {0, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.level) + " of " + std::to_string(c.capacity));
        EXPECT_EQ(GetTrayLevel(c.level, c.capacity), c.percent);
    }
}

TEST(LevelRules, TonerLevelsAreNotCapped)
{
    struct Case
    {
        int32_t level;
        int32_t maximum;
        int32_t percent;
    };
    // 90 of 60 stays 150. Negative levels and maximums have answers of their own, such as 5 for
    // level -3.
    for (const Case& c : {Case{30, 60, 50}, {90, 60, 150}, {-3, 60, 5}, {1, -2, 25}, {40, -2, 100},
                          {40, 0, -2}, {40, -1, 100}, {0, 60, 0}, {-2, 0, -2}, {40, -3, 5},
                          {-5, 60, 100}}) {
        SCOPED_TRACE(std::to_string(c.level) + " of " + std::to_string(c.maximum));
        EXPECT_EQ(GetTonerLevel(c.level, c.maximum), c.percent);
    }
}

// The word may stand anywhere in the name, but its case matters.
TEST(LevelRules, BypassTraysByName)
{
    EXPECT_TRUE(IsBypassTray(L"Bypass Tray"));
    EXPECT_TRUE(IsBypassTray(L"Tray-Bypass"));
    EXPECT_FALSE(IsBypassTray(L"bypass"));
    EXPECT_FALSE(IsBypassTray(L"Tray 1"));
}
