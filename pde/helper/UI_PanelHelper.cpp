// The panel's side of the helper application: the block filled at start, the window opened,
// the status poll and the answer taken back.
#include "panel/UI_Panel.h"

#include "Bundle.h"
#include "IPrintHost.h"
#include "QuarnPPD.h"
#include "helper/SharedMemoryList.h"
#include "output/QuarnWatermark.h"
#include "pane/PDEBundle.h"
#include "panel/PDEData.h"
#include "panel/UI_PanelObserver.h"
#include "support/ExtensionLog.h"

namespace {

// Each timer fires once, and its check starts the next one while there is still something to wait
// for.
constexpr std::chrono::milliseconds StatusPollInterval{10};
constexpr std::chrono::milliseconds PingPollInterval{50};
constexpr int32_t StatusAccepted = 0;
constexpr int32_t StatusUnchanged = 1;
// The status that keeps the poll going; another number, or text that is no number, ends it.
constexpr int32_t StatusWindowOpen = -1;
constexpr int32_t DefaultWatermarkCount = 5;

// The main window is also the answer for a value outside the enumeration.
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

// A pending timer holds only a weak pointer to this flag. It tests the pointer and the flag before
// it touches the panel, so a timer that fires after this point does nothing.
UI_Panel::~UI_Panel()
{
    *m_alive = false;
}

// The block is filled before Load so that the helper finds its data when it starts. Without a
// block m_helper stays null and LaunchJobProperties refuses. The result of Load is not looked at
// here, because LaunchJobProperties asks CheckRemote and loads again after a failure.
void UI_Panel::StartHelper(HelperClock clock, std::filesystem::path argumentsFile)
{
    m_helper = HelperApplication::Create(std::move(clock), std::move(argumentsFile));
    if (!m_helper) {
        ExtensionLog("No shared block: the full job-properties window is not available\n");
        return;
    }
    bool twoWay = false;
    const std::string address = m_data.GetConcordPrinterAddress(&twoWay);
    m_helper->Block().SetPrinterAddress(twoWay, address);
    FillBlock();
    const std::shared_ptr<const Bundle>& bundle = m_data.GetBundle();
    const std::string version =
        bundle ? bundle->InfoString("CFBundleVersion").value_or("") : std::string();
    m_helper->Load(m_data.PPD().PathToPDE(), m_data.PPD().QnVersion(), version);
}

void UI_Panel::FillBlock()
{
    SharedMemoryList& block = m_helper->Block();
    GetWatermarks(block);
    if (!block.WriteList(GetDefaultSettings()))
        ExtensionLog("No overflow segment: only the first 200 settings reach the helper\n");
    block.SetField(SharedBlock::PPDPathOffset, SharedBlock::PPDPathBytes,
                   m_data.TemporaryPPDPath().string());
}

// True means that the launch is under way, not that a window is open: the wait for the port and
// the ping go on in timers, and a later failure shows as an alert. A call while another launch is
// pending returns false and changes nothing.
bool UI_Panel::LaunchJobProperties(JP_ACTIONS action)
{
    if (!m_helper || m_launching)
        return false;
    HelperStart start = m_helper->CheckRemote();
    // A failed helper gets one more start per launch, with the version taken from the block's own
    // field. The new state may well be Starting, which the timer then follows.
    if (start == HelperStart::Failed &&
        m_helper->Load(m_data.PPD().PathToPDE(), m_data.PPD().QnVersion(),
                       m_helper->Block().Field(SharedBlock::VersionOffset,
                                               SharedBlock::VersionBytes)))
        start = m_helper->CheckRemote();
    if (start == HelperStart::Failed) {
        ShowHelperNotStartedAlert();
        return false;
    }
    // Must be set before the steps below, because OpenWindow reads the action from it, perhaps
    // several timer rounds later.
    m_launching = action;
    // The views wait with the window: a second launch or an edit cannot slip in meanwhile.
    SetHelperWindowOpen(true);
    if (start == HelperStart::Starting) {
        SetTimerCheckForHelper();
        return true;
    }
    return CheckPrinterAndOpen();
}

void UI_Panel::SetTimerCheckForHelper()
{
    std::weak_ptr<bool> alive = m_alive;
    // The callback captures a bare this, so the flag must be tested before any member is used.
    m_data.Host().StartOneShotTimer(HelperApplication::PortPollInterval, [this, alive] {
        const std::shared_ptr<bool> living = alive.lock();
        if (living && *living)
            TimerCheckForHelper();
    });
}

// Runs only during a launch. Starting arms the next timer, Failed gives the controls back before
// the alert is run, and Ready goes on to the printer check, whose result is not needed because
// OpenWindow ends a failed launch itself.
void UI_Panel::TimerCheckForHelper()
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

// A one-way printer is not pinged and its window opens at once. For a two-way printer the
// background call works on its own copies of the ping function and the address, so it uses no
// member of the panel from the other thread.
bool UI_Panel::CheckPrinterAndOpen()
{
    bool twoWay = false;
    const std::string address = m_data.GetConcordPrinterAddress(&twoWay);
    if (!twoWay)
        return OpenWindow();
    // The look-up of the name and the echo replies may take seconds: not on this thread.
    m_pinging = std::make_unique<BackgroundCall<int32_t>>(
        [ping = m_ping, address] { return ping(address); });
    SetTimerCheckForPing();
    return true;
}

void UI_Panel::SetTimerCheckForPing()
{
    std::weak_ptr<bool> alive = m_alive;
    m_data.Host().StartOneShotTimer(PingPollInterval, [this, alive] {
        const std::shared_ptr<bool> living = alive.lock();
        if (living && *living)
            TimerCheckForPing();
    });
}

void UI_Panel::TimerCheckForPing()
{
    // Empty while the ping still runs, which is different from an answer of 0, the only one that
    // opens the window.
    const std::optional<int32_t> answer = m_pinging->Result();
    if (!answer) {
        SetTimerCheckForPing();
        return;
    }
    // The finished call is dropped before either outcome, so the next launch starts with none.
    m_pinging.reset();
    if (*answer != 0) {
        EndLaunch();
        ShowUnreachablePrinterAlert();
        return;
    }
    OpenWindow();
}

void UI_Panel::EndLaunch()
{
    m_launching.reset();
    SetHelperWindowOpen(false);
}

// Needs m_launching to hold an action. The block was filled at start, but settings, watermarks and
// address may have changed since, so they are all written again.
bool UI_Panel::OpenWindow()
{
    const JP_ACTIONS action = *m_launching;
    SharedMemoryList& block = m_helper->Block();
    const std::vector<PDEKeyValue> settings = GetDefaultSettings();
    GetWatermarks(block);
    block.SetField(SharedBlock::PPDPathOffset, SharedBlock::PPDPathBytes,
                   m_data.TemporaryPPDPath().string());
    bool twoWay = false;
    const std::string address = m_data.GetConcordPrinterAddress(&twoWay);
    block.SetPrinterAddress(twoWay, address);
    if (!block.WriteList(settings))
        ExtensionLog("No overflow segment: only the first 200 settings reach the helper\n");
    // Sent only after the block is complete, since the message is what makes the helper open its
    // window on that data.
    const MessagePortStatus sent = m_helper->Open(MessageOf(action));
    if (sent != MessagePortStatus::Ok) {
        ExtensionLog("The helper application did not take the message %s\n", MessageOf(action));
        EndLaunch();
        return false;
    }
    // The launch is over but the controls stay disabled; OnJPReturn enables them when the answer
    // comes.
    m_launching.reset();
    SetTimerCheckForJPReturn();
    return true;
}

void UI_Panel::SetTimerCheckForJPReturn()
{
    m_polling = true;
    std::weak_ptr<bool> alive = m_alive;
    m_data.Host().StartOneShotTimer(StatusPollInterval, [this, alive] {
        const std::shared_ptr<bool> living = alive.lock();
        if (living && *living)
            TimerCheckForJPReturn();
    });
}

// An unreadable status also leaves the poll, and OnJPReturn then logs it, so the panel does not
// wait forever on a damaged field.
void UI_Panel::TimerCheckForJPReturn()
{
    m_polling = false;
    const std::optional<int32_t> status = m_helper->Block().Status();
    if (status && *status == StatusWindowOpen) {
        SetTimerCheckForJPReturn();
        return;
    }
    OnJPReturn();
}

void UI_Panel::OnJPReturn()
{
    m_data.Host().BringToFront();
    // Comes before the status is examined, so every early return below leaves the controls usable.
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
        // Watermarks are read only when the pairs held up: ReadWatermarks resets error at its
        // start and would wipe out the reason the pairs were refused.
        const std::optional<std::vector<std::string>> watermarks =
            pairs ? block.ReadWatermarks(error) : std::nullopt;
        if (!pairs || !watermarks) {
            ExtensionLog("The helper's answer is not taken: %s\n", Describe(error));
            return;
        }
        ReplaceWatermarks(*watermarks);
        m_data.SaveWatermarksToPreferences();
        SetUpdatedSettings(*pairs);
        return;
    }
    if (*status == StatusUnchanged) {
        DrawUserPane();
        return;
    }
    // Reached by numbers other than 0 and 1. For example, 2 raises the alert when two-way is on,
    // while -1, still waiting, does not.
    if (*status != StatusWindowOpen && m_data.isBIDIEnabled())
        ShowUnreachablePrinterAlert();
}

void UI_Panel::SetHelperWindowOpen(bool open)
{
    // Recorded even without an observer, so the state is right when no views are attached.
    m_helperWindowOpen = open;
    if (m_observer == nullptr)
        return;
    m_observer->setFullPropertiesButtonStatusON(!open);
    m_observer->setCustomizeQuickAccessButtonButtonStatusON(!open);
    m_observer->setDefaultsButtonStatusON(!open);
    // The arguments have opposite senses: this call takes true to grey out, the two after it take
    // true to enable. The configure button comes back only if two-way communication is on.
    m_observer->greyoutShortcutControls(/*greyOut=*/open);
    m_observer->greyoutConfigureButton(/*enabled=*/!open && m_data.isBIDIEnabled());
    m_observer->greyoutBIDICheckbox(/*enabled=*/!open);
}

void UI_Panel::ShowUnreachablePrinterAlert()
{
    const Bundle* bundle = m_data.GetBundle().get();
    PrintHostAlert alert;
    alert.message = PDEBundle::LocalizedUtf8("INVALID_IP_ADDRESS", "BidiStrings", bundle,
                                             "You have entered an invalid IP Address or DNS Name");
    alert.information = PDEBundle::LocalizedUtf8("PRESS_OKAY", "BidiStrings", bundle,
                                                 "Press OK to enter a new IP Address or DNS Name.");
    alert.buttons = {"OK"};
    m_data.Host().RunAlert(alert);
}

// LaunchJobProperties calls this before it disables any control, TimerCheckForHelper after
// EndLaunch, so no launch is pending when the alert runs.
void UI_Panel::ShowHelperNotStartedAlert()
{
    PrintHostAlert alert;
    alert.message =
        PDEBundle::LocalizedUtf8("HELPER_NOT_STARTED", "Localizable", m_data.GetBundle().get(),
                                 "The job properties application could not be started.");
    alert.buttons = {"OK"};
    m_data.Host().RunAlert(alert);
}

// Looks up the keys Watermark0 to Watermark4. A text equal to its key counts as missing and is
// skipped, so the list may be shorter than five: without Watermark2, Watermark3 moves to index 2.
std::vector<std::unique_ptr<QuarnWatermark>> UI_Panel::DefaultWatermarks() const
{
    std::vector<std::unique_ptr<QuarnWatermark>> watermarks;
    const Bundle* bundle = m_data.GetBundle().get();
    for (int32_t i = 0; i < DefaultWatermarkCount; ++i) {
        const std::string key = "Watermark" + std::to_string(i);
        const CFString definition = PDEBundle::CopyLocalizedCFString(key.c_str(), bundle);
        if (!definition.IsNull() && definition.ToUtf8() != key)
            watermarks.push_back(std::make_unique<QuarnWatermark>(definition.ToUtf8()));
    }
    return watermarks;
}
