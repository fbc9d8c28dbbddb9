/*
 * Starts the toolkit and ends it only when the flag is set.
 */
#include "SDMToolkitStart.h"

#include "JPModuleStart.h"

void QnwxInit(int /*number*/, bool& started)
{
    started = StartToolkitForHost();
}

void QnwxTerminate(bool started)
{
    if (started)
        CleanUpToolkit();
}
