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
    added = false;
    toolkit.RemoveImageHandler(type);
}

} // namespace

void InitDLL(void*)
{
    JPToolkit& toolkit = GetJPToolkit();
    if (!toolkit.HasApp() && toolkit.StartEntry()) {
        g_started.toolkit = true;
        if (toolkit.HasApp())
            toolkit.CallOnInit();
    }
    AddMissingHandler(toolkit, JPToolkit::ImageType::Jpeg, g_started.jpegHandler);
    AddMissingHandler(toolkit, JPToolkit::ImageType::Png, g_started.pngHandler);
}

void CleanDLL()
{
    JPToolkit& toolkit = GetJPToolkit();
    if (g_started.toolkit) {
        toolkit.CleanUpEntry(); // removes the image handlers too
        g_started = {};
        return;
    }
    RemoveAddedHandler(toolkit, JPToolkit::ImageType::Jpeg, g_started.jpegHandler);
    RemoveAddedHandler(toolkit, JPToolkit::ImageType::Png, g_started.pngHandler);
}
