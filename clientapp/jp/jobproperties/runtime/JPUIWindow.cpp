/*
 * Keeps one process-wide pointer to the installed window factory, without taking ownership of it.
 */
#include "JPUIWindow.h"

namespace {

JPUIWindowFactory* g_windowFactory = nullptr; // GUI thread only

} // namespace

JPUIWindowFactory* GetJPUIWindowFactory()
{
    return g_windowFactory;
}

void SetJPUIWindowFactory(JPUIWindowFactory* factory)
{
    g_windowFactory = factory;
}
