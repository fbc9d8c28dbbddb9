#pragma once

#include "helper/HelperApplication.h"
#include "support/BackgroundCall.h"
#include "support/PDEKeyValue.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Bundle;
class IPrintHost;
class QuarnPPD;
class SharedMemoryList;

// Whether the printer at the address answers: 0 when it does (SimplePing's codes otherwise).
// May block for a name look-up and the echo replies; runs off the print dialog's thread.
using PrinterPing = std::function<int32_t(const std::string& address)>;

// The windows the helper application opens.
enum JP_ACTIONS
{
    kJPMainUI = 1,
    kJPTintwellUI = 2,
    kJPMixedMediaUI = 3,
};

// The panel a helper exchange serves: the printer and the settings the helper receives, what
// its answer changes, and the views that wait while its window is open. Main thread only.
class HelperExchangePanel
{
public:
    virtual ~HelperExchangePanel() = default;

    // The printer's address and its two-way flag as the helper receives them.
    virtual std::string PrinterAddress(bool* twoWay) const = 0;
    virtual bool IsTwoWay() const = 0;
    // The bundle of the alerts' texts and of the version the helper receives; may be null.
    virtual const Bundle* PaneBundle() const = 0;
    // The PPD copy the helper application reads.
    virtual const std::filesystem::path& PPDCopyPath() const = 0;
    // The settings the helper receives; the watermarks it receives, into its block.
    virtual std::vector<PDEKeyValue> GetDefaultSettings() = 0;
    virtual void GetWatermarks(SharedMemoryList& block) = 0;
    // The helper's accepted answer, read whole before any of it is applied.
    virtual void TakeAnswer(const std::vector<PDEKeyValue>& pairs,
                            const std::vector<std::string>& watermarks) = 0;
    // The answer that nothing changed.
    virtual void DrawUserPane() = 0;
    // From the launch of a window until its answer or the launch's failure (open), the views'
    // controls that would start another exchange are disabled.
    virtual void OnHelperWindowOpen(bool open) = 0;
};

// The exchange of one panel with its helper application, which shows the full job-properties
// window: it owns the helper (its shared block, process and port), hands it the panel's settings,
// opens the window and takes the answer back through a status poll on the host's timer. Owned by
// the panel, which it serves; main thread only.
class HelperExchange
{
public:
    // ping checks a two-way printer before a window opens.
    HelperExchange(HelperExchangePanel& panel, IPrintHost& host, QuarnPPD& ppd, PrinterPing ping);
    // Unloads the helper application and removes the block; a pending poll does nothing.
    ~HelperExchange();
    HelperExchange(const HelperExchange&) = delete;
    HelperExchange& operator=(const HelperExchange&) = delete;

    // Creates the shared block, fills it (the panel's settings, watermarks and PPD copy) and
    // starts the helper application; clock and argumentsFile as HelperApplication::Create takes
    // them.
    void StartHelper(HelperClock clock, std::filesystem::path argumentsFile);
    // The helper application; null when the system gave no shared block.
    HelperApplication* Helper() const { return m_helper.get(); }
    // Hands the settings over and opens the action's window (UI_Panel::LaunchJobProperties).
    bool LaunchJobProperties(JP_ACTIONS action);
    // Takes the helper application's answer (UI_Panel::OnJPReturn).
    void OnJPReturn();
    bool IsHelperWindowOpen() const { return m_helperWindowOpen; }

private:
    void FillBlock();
    void SetTimerCheckForHelper();
    void TimerCheckForHelper();
    // For a helper whose port is there: the two-way printer's ping, else the window.
    bool CheckPrinterAndOpen();
    void SetTimerCheckForPing();
    void TimerCheckForPing();
    // The window of m_launching.
    bool OpenWindow();
    // A launch that opens no window: the views come back.
    void EndLaunch();
    void SetTimerCheckForJPReturn();
    void TimerCheckForJPReturn();
    // Disables the views' controls while the window is open and enables them again after.
    void SetHelperWindowOpen(bool open);
    void ShowUnreachablePrinterAlert();
    void ShowHelperNotStartedAlert();

    HelperExchangePanel& m_panel; // not owned: the panel owns this exchange
    IPrintHost& m_host;
    QuarnPPD& m_ppd;
    std::unique_ptr<HelperApplication> m_helper;
    // Shared with the pending poll timer, which does nothing once the exchange is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    PrinterPing m_ping;
    std::optional<JP_ACTIONS> m_launching; // until its window opens or the launch fails
    std::unique_ptr<BackgroundCall<int32_t>> m_pinging; // the launch's ping while it runs
    bool m_polling = false;
    bool m_helperWindowOpen = false;
};
