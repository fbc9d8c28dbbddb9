#include "pane/CalderFeaturesPDE.h"

#include "Bundle.h"
#include "CFDictionary.h"
#include "IPrintHost.h"
#include "PPDXControls.h"
#include "PPDXPopupControl.h"
#include "PrintSettings.h"
#include "QuarnPPD.h"
#include "output/QuarnJobTicket.h"
#include "pane/BundleHelpers.h"
#include "pane/PaneView.h"
#include "panel/PDEData.h"
#include "panel/UI_Panel.h"
#include "printers/PrinterListFile.h"
#include "support/DisplayText.h"
#include "support/PDEBundle.h"

#include <plist/plist.h>


namespace {

constexpr char PaneKind[] = "com.quarn.print.pde.BAE5FD69-90C3-4427-AA63-30D99DEC2982.PInf";
constexpr char TitleKey[] = "PDE Panel Title";
constexpr char SupportedKeysKey[] = "PMPPDKeysSupported";
constexpr char HelpBookKey[] = "CFBundleHelpBookName";
constexpr char VersionKey[] = "CFBundleVersion";
constexpr char InputSlotKeyword[] = "*InputSlot";
constexpr std::size_t PaperFeedBytes = 64;

// Set once by the toolkit layer when the module loads.
CalderFeaturesPDE::ViewFactory g_viewFactory = nullptr;

// Whether the PPD's file name is one the bundle's "PrinterList.plist" accepts.
bool IsListedPrinter(const std::filesystem::path& ppdPath)
{
    const std::optional<std::filesystem::path> contents = CreatePDEContentsURL(GetBundleID());
    if (!contents)
        return false;
    const PrinterListFile list(*contents);
    const std::vector<CFString> names = list.AcceptedNames();
    return !names.empty() && PPDX::ValidateFileName(ppdPath, &names);
}

// The string values of the print settings, by key.
CFDictionary StringSettings(const PrintSettings& settings)
{
    CFDictionary values;
    settings.ForEach([&values](const std::string& key, plist_t value) {
        if (const std::optional<std::string> text = PropertyListString(value))
            values[CFString::FromUtf8(key).Text()] = CFString::FromUtf8(*text);
    });
    return values;
}

} // namespace

void CalderFeaturesPDE::PPDRelease::operator()(QuarnPPD* ppd) const
{
    ppd->Release();
}

std::unique_ptr<CalderFeaturesPDE> CalderFeaturesPDE::Create(IPrintHost& host)
{
    std::shared_ptr<const Bundle> bundle = GetBundleRef();
    const std::optional<std::filesystem::path> ppdPath = host.PrinterPPDPath();
    if (!bundle || !ppdPath)
        return nullptr;
    const bool listed = IsListedPrinter(*ppdPath);
    auto* parsed = new QuarnPPD(*ppdPath, kParseOrphans | kParseHidden, nullptr);
    parsed->Retain();
    PPDHolder ppd(parsed);
    const char* version = ppd->QnVersion();
    if (!listed || version == nullptr || *version == '\0')
        return nullptr;
    PDEBundle::InitBundle(bundle);
    return std::unique_ptr<CalderFeaturesPDE>(
        new CalderFeaturesPDE(host, std::move(bundle), std::move(ppd)));
}

CalderFeaturesPDE::CalderFeaturesPDE(IPrintHost& host, std::shared_ptr<const Bundle> bundle,
                                     PPDHolder ppd)
    : m_host(host), m_bundle(std::move(bundle)), m_ppd(std::move(ppd))
{
    m_data = std::make_unique<PDEData>(*m_ppd, host.PrinterName().value_or(""), host);
    m_data->SetBundle(m_bundle);
    m_bundleVersion = m_bundle->InfoString(VersionKey).value_or("");
    m_panel = std::make_unique<UI_Panel>(*m_data, HelperClock::System(),
                                         host.SharedTemporaryFolder() / HelperApplication::ArgumentsFileName);
    m_paperObserver = host.AddObserver(PaperChangedNotification, [this] { willShow(); });
    restoreValues();
    Sync();
}

CalderFeaturesPDE::~CalderFeaturesPDE()
{
    m_host.RemoveObserver(m_paperObserver);
    if (PaneView* view = m_view) {
        view->cancelModalWindows();
        SetView(nullptr);
        view->paneWillEnd();
    }
    m_panel.reset();
    m_data.reset();
}

void CalderFeaturesPDE::SetViewFactory(ViewFactory factory)
{
    g_viewFactory = factory;
}

void* CalderFeaturesPDE::panelView(void* parentWindow)
{
    if (m_viewWindow == nullptr && g_viewFactory != nullptr && parentWindow != nullptr)
        m_viewWindow = g_viewFactory(*this, parentWindow);
    return m_viewWindow;
}

void CalderFeaturesPDE::SetView(PaneView* view)
{
    m_view = view;
    m_panel->SetObserver(view);
}

const std::string& CalderFeaturesPDE::panelName()
{
    if (!m_name)
        m_name = PDEBundle::CopyLocalizedCFString(TitleKey, m_bundle.get()).ToUtf8();
    return *m_name;
}

const char* CalderFeaturesPDE::panelKind()
{
    return PaneKind;
}

std::vector<std::string> CalderFeaturesPDE::supportedPPDOptionKeys() const
{
    std::vector<std::string> keys;
    plist_t array = m_bundle->InfoValue(SupportedKeysKey);
    if (plist_get_node_type(array) != PLIST_ARRAY)
        return keys;
    for (uint32_t i = 0; i < plist_array_get_size(array); ++i)
        if (const std::optional<std::string> key =
                PropertyListString(plist_array_get_item(array, i)))
            keys.push_back(*key);
    return keys;
}

void CalderFeaturesPDE::willShow()
{
    m_panel->CheckOSPageSize();
    ShowPrimaryPaperFeed();
    m_panel->DrawUserPane();
    m_panel->Show();
    if (m_printerNameText.empty())
        ShowMakeAndModel();
}

void CalderFeaturesPDE::ShowPrimaryPaperFeed()
{
    char feed[PaperFeedBytes] = {};
    m_data->GetPrimayPaperFeedFromOS(feed, sizeof feed);
    if (feed[0] == '\0')
        return;
    PPDXControls* controls = m_ppd->GetControls();
    if (PPDXPopupControl* slot =
            controls != nullptr ? controls->FindPopup(InputSlotKeyword, /*exact=*/true) : nullptr)
        slot->SetKeywordSelect(feed, /*select=*/true);
}

void CalderFeaturesPDE::ShowMakeAndModel()
{
    const std::optional<std::string> makeAndModel = m_host.PrinterMakeAndModel();
    if (!makeAndModel)
        return;
    m_printerNameText = CutAtLastBlank(*makeAndModel, MakeAndModelCharacters);
    if (m_view != nullptr)
        m_view->setPrinterNameText(m_printerNameText);
}

bool CalderFeaturesPDE::shouldHide()
{
    if (m_view != nullptr)
        m_view->cancelModalWindows();
    return true;
}

bool CalderFeaturesPDE::saveValues()
{
    m_data->SaveNonPSSettings();
    Sync();
    return true;
}

bool CalderFeaturesPDE::restoreValues()
{
    RestorePPDValues();
    if (HasSavedShortcut()) {
        m_panel->DrawUserPane();
        m_data->RestoreNonPSSettings();
    } else {
        m_panel->ResetControlsToDefault();
    }
    updateUI();
    return true;
}

void CalderFeaturesPDE::RestorePPDValues()
{
    if (const PrintSettings* settings = m_host.Settings())
        m_ppd->SetAllValues(StringSettings(*settings));
}

bool CalderFeaturesPDE::HasSavedShortcut() const
{
    const PrintSettings* settings = m_host.Settings();
    const auto& shortcuts = m_panel->Tree().Shortcuts();
    return settings != nullptr && !shortcuts.empty() &&
           settings->Value(shortcuts.front().keyword) != nullptr;
}

void CalderFeaturesPDE::updateUI()
{
    ShowPrimaryPaperFeed();
    m_panel->DrawUserPane();
    ShowMakeAndModel();
    if (m_view != nullptr && m_host.PrinterMakeAndModel())
        m_view->setIPAddress();
}

bool CalderFeaturesPDE::shouldShowHelp()
{
    const std::optional<std::string> book = m_bundle->InfoString(HelpBookKey);
    if (!book)
        return true;
    const std::filesystem::path start = m_bundle->ResourcesFolder() / *book / "index.html";
    return !m_host.ShowHelpBook(start.string());
}

void CalderFeaturesPDE::Sync()
{
    PrintSettings* settings = m_host.Settings();
    if (settings == nullptr)
        return;
    QuarnJobTicket ticket(*settings, CreatePostscriptDataFileKey());
    m_data->OutPostscriptData(ticket);
    ticket.SavePPDForAllKeys(*m_ppd);
    m_data->SaveInjectionFile(ticket,
                              (m_host.SharedTemporaryFolder() / QuarnJobTicket::FileNamePrefix).string());
}

void CalderFeaturesPDE::DefaultsButton()
{
    m_panel->ResetControlsToDefault();
}

bool CalderFeaturesPDE::launchFullProperties()
{
    return m_panel->LaunchJobProperties(kJPMainUI);
}
