#pragma once

#include "JPUIState.h"

// Gives every UI session a JPUIConfig while it exists: the window's module installs one, and
// tests of the UI layer do.
class JPUIConfigFactory : public JPUIStateFactory
{
public:
    JPUIConfigFactory();
    ~JPUIConfigFactory() override;

    JPUIConfigFactory(const JPUIConfigFactory&) = delete;
    JPUIConfigFactory& operator=(const JPUIConfigFactory&) = delete;

    std::unique_ptr<JPUIState> CreateUIState() override;
};
