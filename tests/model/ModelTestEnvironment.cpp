// Every model test runs with the constraint link checks on: an operation that leaves a constraint
// pointing at a deleted control or option aborts the test with the broken link.

#include "QnControlInfo.h"

#include <gtest/gtest.h>

namespace {

class ConstraintLinkChecks : public testing::Environment
{
public:
    void SetUp() override { QnControlInfo::SetConstraintLinkChecks(true); }
};

const testing::Environment* const g_environment =
    testing::AddGlobalTestEnvironment(new ConstraintLinkChecks);

} // namespace
