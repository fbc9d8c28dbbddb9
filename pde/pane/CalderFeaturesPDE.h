#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Bundle;
class IPrintHost;
class PDEData;
class PaneView;
class QuarnPPD;
class UI_Panel;

// The print-dialog pane of one printer: the object the printing system (the print host) calls
// for every step of the dialog. It owns the parsed PPD, the panel model and the panel (with the
// helper exchange) from creation to destruction, and writes the extension's output into the
// host's print settings. Several panes may live in one process; each reaches only its own
// objects. Main thread only.
class CalderFeaturesPDE
{
public:
    static constexpr char PaneType[] = "BDB091F4-E57F-11D3-B5CC-0050E4603277";
    static constexpr char PaperChangedNotification[] =
        "PMPrintDestinationPaperDidChangeNotification";
    static constexpr std::size_t MakeAndModelCharacters = 38;

    // The pane for the host's printer; null when the printer is not one of the extension's (its
    // PPD's file name is not listed in the bundle's "PrinterList.plist", the bundle or the list
    // cannot be read, or the PPD has no "*%QnVersion"). Creation restores the settings and
    // writes the output once.
    static std::unique_ptr<CalderFeaturesPDE> Create(IPrintHost& host);
    ~CalderFeaturesPDE();
    CalderFeaturesPDE(const CalderFeaturesPDE&) = delete;
    CalderFeaturesPDE& operator=(const CalderFeaturesPDE&) = delete;

    // The localized "PDE Panel Title", read once.
    const std::string& panelName();
    static const char* panelKind();
    // The Info.plist's "PMPPDKeysSupported" strings.
    std::vector<std::string> supportedPPDOptionKeys() const;
    void willShow();
    // Cancels the modal windows of the views; true.
    bool shouldHide();
    bool saveValues();
    bool restoreValues();
    // true when the printing system should show its own help: no help book, or it did not open.
    bool shouldShowHelp();
    void updateUI();
    // The PostScript output and every PPD keyword's value into the print settings.
    void Sync();
    void DefaultsButton();
    bool launchFullProperties();

    // Makes the pane's view as a child of the host's window (both toolkit windows), installs it
    // with SetView and returns it; the toolkit layer installs the factory in the module.
    using ViewFactory = void* (*)(CalderFeaturesPDE& pane, void* parentWindow);
    static void SetViewFactory(ViewFactory factory);
    // The view made on the first call; null without factory or parent.
    void* panelView(void* parentWindow);

    // The views; null leaves the pane without views. Not owned; the views end before the pane.
    void SetView(PaneView* view);
    PaneView* View() const { return m_view; }
    UI_Panel& GetUI_PanelPtr() const { return *m_panel; }
    PDEData& GetPDEDataPtr() const { return *m_data; }
    QuarnPPD& PPD() const { return *m_ppd; }
    IPrintHost& Host() const { return m_host; }
    const std::shared_ptr<const Bundle>& pdeBundle() const { return m_bundle; }
    const std::string& bundleVersion() const { return m_bundleVersion; }
    // The make and model shown (after the cut); empty until it could be read.
    const std::string& printerNameText() const { return m_printerNameText; }

private:
    struct PPDRelease
    {
        void operator()(QuarnPPD* ppd) const;
    };
    using PPDHolder = std::unique_ptr<QuarnPPD, PPDRelease>;

    CalderFeaturesPDE(IPrintHost& host, std::shared_ptr<const Bundle> bundle, PPDHolder ppd);
    void ShowPrimaryPaperFeed();
    void ShowMakeAndModel();
    void RestorePPDValues();
    bool HasSavedShortcut() const;

    IPrintHost& m_host; // not owned: the printing system's
    std::shared_ptr<const Bundle> m_bundle;
    PPDHolder m_ppd;
    std::unique_ptr<PDEData> m_data;
    std::unique_ptr<UI_Panel> m_panel;
    std::string m_bundleVersion;
    std::optional<std::string> m_name;
    std::string m_printerNameText;
    PaneView* m_view = nullptr; // not owned
    void* m_viewWindow = nullptr; // not owned: the host's window owns it
    int32_t m_paperObserver = 0;
};
