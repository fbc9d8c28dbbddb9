/*
 * Keeps one process-wide pointer to a UI state factory it does not own.
 */
#include "JPUIState.h"

namespace {

JPUIStateFactory* g_stateFactory = nullptr; // GUI thread only

} // namespace

JPUIStateFactory* GetJPUIStateFactory()
{
    return g_stateFactory;
}

void SetJPUIStateFactory(JPUIStateFactory* factory)
{
    g_stateFactory = factory;
}
