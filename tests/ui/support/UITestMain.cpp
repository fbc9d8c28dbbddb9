// The main of the UI layer's GUI tests: the C locale from the environment, as in every program of
// ours, then the tests inside UITestEnvironment.
#include "UITestEnvironment.h"

#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new UITestEnvironment); // gtest owns it
    return RUN_ALL_TESTS();
}
