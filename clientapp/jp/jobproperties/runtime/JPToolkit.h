#pragma once

#include <wx/string.h>

// What the runtime asks of the GUI toolkit: starting and ending it for a host that runs none,
// image handlers, the locale and message catalogs, and yielding to pending events while the GUI
// thread waits. The module's own implementation drives wxWidgets; tests install a fake that
// records the calls, so the runtime runs without a display. GUI thread only.
class JPToolkit
{
public:
    enum class ImageType
    {
        Jpeg, // handler "JPEG file", extension "jpg", MIME type "image/jpeg"
        Png,  // handler "PNG file", extension "png", MIME type "image/png"
    };

    virtual ~JPToolkit() = default;

    virtual bool HasApp() = 0;
    // Starts the toolkit's entry without arguments; false when it cannot start (no display),
    // and nothing is left started then.
    virtual bool StartEntry() = 0;
    // Runs the application object's OnInit.
    virtual void CallOnInit() = 0;
    // The toolkit's entry clean-up; it also removes every image handler.
    virtual void CleanUpEntry() = 0;

    virtual bool HasImageHandler(ImageType type) = 0;
    virtual void AddImageHandler(ImageType type) = 0;
    // Removes the handler when it is still registered.
    virtual void RemoveImageHandler(ImageType type) = 0;

    // Lets the toolkit process pending events, if it runs an event loop.
    virtual void Yield() = 0;

    // Makes sure a locale is in place: the toolkit's current one, else one of the module's own,
    // initialised for the system's language without loading a catalog.
    virtual void InitLocale() = 0;
    // Adds `folder` to the catalog search path and loads the message catalog `name` in the
    // catalog language `language` ("de", "zh_CN"), whatever the locale's language is.
    virtual void AddCatalog(const wxString& folder, const wxString& name,
                            const wxString& language) = 0;
    // Deletes the module's own locale, if it made one.
    virtual void DeleteLocale() = 0;
};

// The toolkit in use: the one installed, else the module's wxWidgets implementation.
JPToolkit& GetJPToolkit();
// Installs a toolkit (tests); null goes back to the module's own. The caller keeps it alive
// while installed.
void SetJPToolkit(JPToolkit* toolkit);
