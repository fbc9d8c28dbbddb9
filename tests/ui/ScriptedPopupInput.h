#pragma once

// A shown option container (OptionContainers.h) with the keys and the button that drop-downs
// poll scripted (PolledInput) for the test's life.
#include "DateTimeTesting.h"
#include "OptionContainers.h"

class ScriptedInputTest : public ShownContainerTest
{
protected:
    void SetUp() override
    {
        ShownContainerTest::SetUp();
        PolledInput::Install(&m_input);
    }
    void TearDown() override
    {
        PolledInput::Install(nullptr);
        ShownContainerTest::TearDown();
    }

    ScriptedInput m_input;
};
