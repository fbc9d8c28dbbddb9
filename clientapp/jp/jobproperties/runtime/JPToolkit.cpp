#include "JPToolkit.h"

#include "JPFrameApp.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/translation.h>

#include <atomic>
#include <memory>

namespace {

// A start that fails to open the display (a host without one tries at every session) has
// already made the application's drawing lists, which no clean-up of the application frees.
void UndoFailedStart()
{
    wxBitmap::CleanUpHandlers();
    wxStockGDI::DeleteAll();
    wxDeleteStockLists();
    wxDELETE(wxTheColourDatabase);
}

const char* HandlerName(JPToolkit::ImageType type)
{
    return type == JPToolkit::ImageType::Jpeg ? "JPEG file" : "PNG file";
}

wxBitmapType BitmapType(JPToolkit::ImageType type)
{
    return type == JPToolkit::ImageType::Jpeg ? wxBITMAP_TYPE_JPEG : wxBITMAP_TYPE_PNG;
}

// The module's wxWidgets. Failures to start or to set a locale are answers here, not messages:
// a host without a display runs the module headless.
class WxToolkit final : public JPToolkit
{
public:
    bool HasApp() override { return wxTheApp != nullptr; }

    bool StartEntry() override
    {
        wxLogNull quiet;
        wxApp::SetInitializerFunction(wxCreateApp);
        int argc = 0;
        if (wxEntryStart(argc, static_cast<wxChar**>(nullptr)))
            return true;
        UndoFailedStart();
        return false;
    }

    void CallOnInit() override
    {
        if (wxTheApp != nullptr)
            wxTheApp->CallOnInit();
    }

    void CleanUpEntry() override { wxEntryCleanup(); }

    bool HasImageHandler(ImageType type) override
    {
        return wxImage::FindHandler(BitmapType(type)) != nullptr;
    }

    void AddImageHandler(ImageType type) override
    {
        if (type == ImageType::Jpeg)
            wxImage::AddHandler(new wxJPEGHandler);
        else
            wxImage::AddHandler(new wxPNGHandler);
    }

    void RemoveImageHandler(ImageType type) override
    {
        if (wxImage::FindHandler(HandlerName(type)) != nullptr)
            wxImage::RemoveHandler(HandlerName(type));
    }

    void Yield() override
    {
        if (wxTheApp != nullptr)
            wxTheApp->Yield(/*onlyIfNeeded=*/true);
    }

    void InitLocale() override
    {
        wxLocale* locale = wxGetLocale();
        if (locale == nullptr) {
            m_ownLocale = std::make_unique<wxLocale>();
            locale = m_ownLocale.get();
        }
        if (!locale->IsOk()) {
            wxLogNull quiet;
            locale->Init(wxLANGUAGE_DEFAULT, wxLOCALE_DONT_LOAD_DEFAULT);
        }
    }

    void AddCatalog(const wxString& folder, const wxString& name, const wxString& language) override
    {
        // The toolkit's catalog search asks the application for its folders. Without one (a
        // host without a display runs the module headless) there is no window to show the
        // catalog's texts either.
        wxLocale* locale = wxGetLocale();
        wxTranslations* translations = wxTranslations::Get();
        if (locale == nullptr || translations == nullptr || wxTheApp == nullptr)
            return;
        wxLogNull quiet;
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(folder);
        // The translations load every catalog in the locale's language, the desktop's; the
        // window's language is the server's. The locale's language stays for the catalogs
        // others load.
        translations->SetLanguage(language);
        (void)translations->AddCatalog(name);
        translations->SetLanguage(locale->GetCanonicalName());
    }

    void DeleteLocale() override { m_ownLocale.reset(); }

private:
    std::unique_ptr<wxLocale> m_ownLocale;
};

std::atomic<JPToolkit*> g_installed{nullptr};

} // namespace

JPToolkit& GetJPToolkit()
{
    // Never destroyed: the module's control data still ends its locale at exit.
    static auto* wxToolkit = new WxToolkit;
    JPToolkit* installed = g_installed.load(std::memory_order_acquire);
    return installed != nullptr ? *installed : *wxToolkit;
}

void SetJPToolkit(JPToolkit* toolkit)
{
    g_installed.store(toolkit, std::memory_order_release);
}
