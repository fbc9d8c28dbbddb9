/*
 * Starts the GUI toolkit and two image handlers where the host has none, and records in g_started
 * what was added. InitDLL may run many times before CleanDLL; it only raises flags, so a later
 * call that finds everything running does not lose the record.
 */
#include "JPModuleStart.h"

#include "JPToolkit.h"

namespace {

// What InitDLL started, so that CleanDLL undoes exactly that.
struct StartedByModule
{
    bool toolkit = false;
    bool jpegHandler = false;
    bool pngHandler = false;
};

StartedByModule g_started;

void AddMissingHandler(JPToolkit& toolkit, JPToolkit::ImageType type, bool& added)
{
    if (toolkit.HasImageHandler(type))
        return;
    toolkit.AddImageHandler(type);
    added = true;
}

void RemoveAddedHandler(JPToolkit& toolkit, JPToolkit::ImageType type, bool& added)
{
    if (!added)
        return;
    // With the flag cleared, a second CleanDLL leaves alone a handler the host may have added
    // since.
    added = false;
    toolkit.RemoveImageHandler(type);
}

} // namespace

bool StartToolkitForHost()
{
    JPToolkit& toolkit = GetJPToolkit();
    if (toolkit.HasApp() || !toolkit.StartEntry())
        return false;
    // With no application object after StartEntry, OnInit is skipped, but the toolkit still counts
    // as started.
    if (toolkit.HasApp())
        toolkit.CallOnInit();
    return true;
}

void CleanUpToolkit()
{
    GetJPToolkit().CleanUpEntry();
}

void InitDLL(void*)
{
    JPToolkit& toolkit = GetJPToolkit();
    if (StartToolkitForHost())
        g_started.toolkit = true;
    AddMissingHandler(toolkit, JPToolkit::ImageType::Jpeg, g_started.jpegHandler);
    AddMissingHandler(toolkit, JPToolkit::ImageType::Png, g_started.pngHandler);
}

void CleanDLL()
{
    JPToolkit& toolkit = GetJPToolkit();
    if (g_started.toolkit) {
        CleanUpToolkit(); // removes the image handlers too
        g_started = {};
        return;
    }
    RemoveAddedHandler(toolkit, JPToolkit::ImageType::Jpeg, g_started.jpegHandler);
    RemoveAddedHandler(toolkit, JPToolkit::ImageType::Png, g_started.pngHandler);
}
