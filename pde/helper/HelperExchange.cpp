// The exchange with the helper application: the block filled at start, the window opened, the
// status poll and the answer taken back.
#include "helper/HelperExchange.h"

#include "Bundle.h"
#include "IPrintHost.h"
#include "QuarnPPD.h"
#include "helper/SharedMemoryList.h"
#include "support/ExtensionLog.h"
#include "support/PDEBundle.h"

namespace {

constexpr std::chrono::milliseconds StatusPollInterval{10};
constexpr std::chrono::milliseconds PingPollInterval{50};
// Values of the block's status. HelperApplication::Open sets -1, and the poll goes on while it
// stands; any other value, or a status that cannot be read, ends the poll.
constexpr int32_t StatusAccepted = 0;
constexpr int32_t StatusUnchanged = 1;
constexpr int32_t StatusWindowOpen = -1;

const char* MessageOf(JP_ACTIONS action)
{
    switch (action) {
    case kJPTintwellUI:
        return "jpOpenTintwellUI";
    case kJPMixedMediaUI:
        return "jpOpenMixedMediaUI";
    case kJPMainUI:
        break;
    }
    return "jpOpenMainUI";
}

} // namespace

HelperExchange::HelperExchange(HelperExchangePanel& panel, IPrintHost& host, QuarnPPD& ppd,
                               PrinterPing ping)
    : m_panel(panel), m_host(host), m_ppd(ppd), m_ping(std::move(ping))
{
}

// Timers already given to the host may still fire; they test this flag before they call through
// this.
HelperExchange::~HelperExchange()
{
    *m_alive = false;
}

void HelperExchange::StartHelper(HelperClock clock, std::filesystem::path argumentsFile)
{
    m_helper = HelperApplication::Create(std::move(clock), std::move(argumentsFile));
    if (!m_helper) {
        ExtensionLog("No shared block: the full job-properties window is not available\n");
        return;
    }
    bool twoWay = false;
    const std::string address = m_panel.PrinterAddress(&twoWay);
    m_helper->Block().SetPrinterAddress(twoWay, address);
    // The block is filled before Load, since the helper may read it as soon as it runs.
    FillBlock();
    const Bundle* bundle = m_panel.PaneBundle();
    const std::string version =
        bundle ? bundle->InfoString("CFBundleVersion").value_or("") : std::string();
    // The result is not needed here: after a failed start CheckRemote answers Failed, and
    // LaunchJobProperties tries once more.
    m_helper->Load(m_ppd.PathToPDE(), m_ppd.QnVersion(), version);
}

void HelperExchange::FillBlock()
{
    SharedMemoryList& block = m_helper->Block();
    m_panel.GetWatermarks(block);
    if (!block.WriteList(m_panel.GetDefaultSettings()))
        ExtensionLog("No overflow segment: only the first 200 settings reach the helper\n");
    block.SetField(SharedBlock::PPDPathOffset, SharedBlock::PPDPathBytes,
                   m_panel.PPDCopyPath().string());
}

// True means that the launch is under way, not that the window is there; later failures end it
// through EndLaunch. While one launch is in progress another is refused. A failed helper is loaded
// once more, with the bundle version read back from the block, where the earlier Load wrote it.
bool HelperExchange::LaunchJobProperties(JP_ACTIONS action)
{
    if (!m_helper || m_launching)
        return false;
    HelperStart start = m_helper->CheckRemote();
    if (start == HelperStart::Failed &&
        m_helper->Load(m_ppd.PathToPDE(), m_ppd.QnVersion(),
                       m_helper->Block().Field(SharedBlock::VersionOffset,
                                               SharedBlock::VersionBytes)))
        start = m_helper->CheckRemote();
    if (start == HelperStart::Failed) {
        ShowHelperNotStartedAlert();
        return false;
    }
    m_launching = action;
    // The views wait with the window: a second launch or an edit cannot slip in meanwhile.
    SetHelperWindowOpen(true);
    if (start == HelperStart::Starting) {
        SetTimerCheckForHelper();
        return true;
    }
    return CheckPrinterAndOpen();
}

void HelperExchange::SetTimerCheckForHelper()
{
    // The callback holds only a weak reference, so one that fires after the exchange is gone does
    // nothing. The timer fires once; TimerCheckForHelper sets the next one as long as the helper
    // is Starting.
    std::weak_ptr<bool> alive = m_alive;
    m_host.StartOneShotTimer(HelperApplication::PortPollInterval, [this, alive] {
        const std::shared_ptr<bool> living = alive.lock();
        if (living && *living)
            TimerCheckForHelper();
    });
}

void HelperExchange::TimerCheckForHelper()
{
    switch (m_helper->CheckRemote()) {
    case HelperStart::Starting:
        SetTimerCheckForHelper();
        return;
    case HelperStart::Failed:
        EndLaunch();
        ShowHelperNotStartedAlert();
        return;
    case HelperStart::Ready:
        CheckPrinterAndOpen();
        return;
    }
}

// m_launching must be set, as OpenWindow reads it. Only a two-way printer is pinged; otherwise the
// window opens directly. The background call gets copies of the ping function and the address, so
// it does not use this object from another thread.
bool HelperExchange::CheckPrinterAndOpen()
{
    bool twoWay = false;
    const std::string address = m_panel.PrinterAddress(&twoWay);
    if (!twoWay)
        return OpenWindow();
    // The look-up of the name and the echo replies may take seconds: not on this thread.
    m_pinging = std::make_unique<BackgroundCall<int32_t>>(
        [ping = m_ping, address] { return ping(address); });
    SetTimerCheckForPing();
    return true;
}

void HelperExchange::SetTimerCheckForPing()
{
    std::weak_ptr<bool> alive = m_alive;
    m_host.StartOneShotTimer(PingPollInterval, [this, alive] {
        const std::shared_ptr<bool> living = alive.lock();
        if (living && *living)
            TimerCheckForPing();
    });
}

void HelperExchange::TimerCheckForPing()
{
    // An empty result means that the call is still running, so the timer is set again. Zero opens
    // the window; any other number ends the launch with the alert.
    const std::optional<int32_t> answer = m_pinging->Result();
    if (!answer) {
        SetTimerCheckForPing();
        return;
    }
    m_pinging.reset();
    if (*answer != 0) {
        EndLaunch();
        ShowUnreachablePrinterAlert();
        return;
    }
    OpenWindow();
}

// Undoes both steps of LaunchJobProperties: the recorded action, which blocks another launch, and
// the hold on the views.
void HelperExchange::EndLaunch()
{
    m_launching.reset();
    SetHelperWindowOpen(false);
}

// Writes everything again although StartHelper filled the block, because the settings, watermarks
// and address may have changed since. All of it must be in place before Open sends the message.
bool HelperExchange::OpenWindow()
{
    const JP_ACTIONS action = *m_launching;
    SharedMemoryList& block = m_helper->Block();
    const std::vector<PDEKeyValue> settings = m_panel.GetDefaultSettings();
    m_panel.GetWatermarks(block);
    block.SetField(SharedBlock::PPDPathOffset, SharedBlock::PPDPathBytes,
                   m_panel.PPDCopyPath().string());
    bool twoWay = false;
    const std::string address = m_panel.PrinterAddress(&twoWay);
    block.SetPrinterAddress(twoWay, address);
    if (!block.WriteList(settings))
        ExtensionLog("No overflow segment: only the first 200 settings reach the helper\n");
    const MessagePortStatus sent = m_helper->Open(MessageOf(action));
    if (sent != MessagePortStatus::Ok) {
        ExtensionLog("The helper application did not take the message %s\n", MessageOf(action));
        EndLaunch();
        return false;
    }
    // Only the launch is over; the views stay held until OnJPReturn releases them.
    m_launching.reset();
    SetTimerCheckForJPReturn();
    return true;
}

void HelperExchange::SetTimerCheckForJPReturn()
{
    m_polling = true;
    std::weak_ptr<bool> alive = m_alive;
    m_host.StartOneShotTimer(StatusPollInterval, [this, alive] {
        const std::shared_ptr<bool> living = alive.lock();
        if (living && *living)
            TimerCheckForJPReturn();
    });
}

void HelperExchange::TimerCheckForJPReturn()
{
    m_polling = false;
    const std::optional<int32_t> status = m_helper->Block().Status();
    // A status that cannot be read also goes on to OnJPReturn, which logs it, so the poll does not
    // run on without end.
    if (status && *status == StatusWindowOpen) {
        SetTimerCheckForJPReturn();
        return;
    }
    OnJPReturn();
}

void HelperExchange::OnJPReturn()
{
    m_host.BringToFront();
    // The views are released before the answer is looked at, so that no early return below can
    // leave them held.
    SetHelperWindowOpen(false);
    if (!m_helper)
        return;
    SharedMemoryList& block = m_helper->Block();
    const std::optional<int32_t> status = block.Status();
    if (!status) {
        ExtensionLog("The helper's answer is not taken: %s\n", Describe(BlockReadError::Status));
        return;
    }
    if (*status == StatusAccepted) {
        // The whole answer is read before any of it is applied: a part out of its limits
        // leaves everything as it was.
        BlockReadError error = BlockReadError::None;
        const std::optional<std::vector<PDEKeyValue>> pairs = block.ReadList(error);
        // The watermarks are read only when the list was good, so error keeps the reason of the
        // part that failed first.
        const std::optional<std::vector<std::string>> watermarks =
            pairs ? block.ReadWatermarks(error) : std::nullopt;
        if (!pairs || !watermarks) {
            ExtensionLog("The helper's answer is not taken: %s\n", Describe(error));
            return;
        }
        m_panel.TakeAnswer(*pairs, *watermarks);
        return;
    }
    if (*status == StatusUnchanged) {
        m_panel.DrawUserPane();
        return;
    }
    // Any further status, such as 2, is taken as a printer not reached, but only with two-way
    // communication; without it nothing more happens.
    if (*status != StatusWindowOpen && m_panel.IsTwoWay())
        ShowUnreachablePrinterAlert();
}

void HelperExchange::SetHelperWindowOpen(bool open)
{
    m_helperWindowOpen = open;
    m_panel.OnHelperWindowOpen(open);
}

// Comes up for a ping answer other than zero before the window opens, or for an unexpected status
// after it. In neither case has an answer been given to the panel.
void HelperExchange::ShowUnreachablePrinterAlert()
{
    const Bundle* bundle = m_panel.PaneBundle();
    PrintHostAlert alert;
    alert.message = PDEBundle::LocalizedUtf8("INVALID_IP_ADDRESS", "BidiStrings", bundle,
                                             "You have entered an invalid IP Address or DNS Name");
    alert.information = PDEBundle::LocalizedUtf8("PRESS_OKAY", "BidiStrings", bundle,
                                                 "Press OK to enter a new IP Address or DNS Name.");
    alert.buttons = {"OK"};
    m_host.RunAlert(alert);
}

// Both callers have no launch recorded at this point, so the user can try again after the alert.
void HelperExchange::ShowHelperNotStartedAlert()
{
    PrintHostAlert alert;
    alert.message =
        PDEBundle::LocalizedUtf8("HELPER_NOT_STARTED", "Localizable", m_panel.PaneBundle(),
                                 "The job properties application could not be started.");
    alert.buttons = {"OK"};
    m_host.RunAlert(alert);
}
