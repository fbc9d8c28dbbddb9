/*
 * Registers itself on construction as the source of new JPUIConfig states and withdraws on
 * destruction.
 */
#include "JPUIConfigFactory.h"

#include "JPUIConfig.h"

JPUIConfigFactory::JPUIConfigFactory()
{
    SetJPUIStateFactory(this);
}

JPUIConfigFactory::~JPUIConfigFactory()
{
    SetJPUIStateFactory(nullptr);
}

std::unique_ptr<JPUIState> JPUIConfigFactory::CreateUIState()
{
    return std::make_unique<JPUIConfig>();
}
