#pragma once

#include "helper/HelperExchange.h"
#include "panel/PDEData.h"
#include "panel/PPDTree.h"

#include <plist/plist.h>

#include <memory>
#include <string>
#include <vector>

class PPDXControls;
class QuarnWatermark;
class SharedMemoryList;
class UI_PanelObserver;

// The panel of one pane, as far as it acts on the model: it owns the quick-access tree, builds
// it from the PPD and the printer's saved shortcuts, resets the model to the PPD's defaults,
// finds whether the dialog's page size is a custom size, and asks the pane's views (through
// the observer, when one is installed) to redraw. It owns the exchange with the helper
// application that shows the full job-properties window, and gives it the settings and takes
// its answer back. Main thread only.
class UI_Panel : private HelperExchangePanel
{
public:
    // Builds the quick-access tree, checks the dialog's page size, empties the model's watermark
    // list, then creates the shared block, fills it (with the printer's stored or default
    // watermarks) and starts the helper application; clock and argumentsFile as
    // HelperApplication::Create takes them. ping checks a two-way printer before a window opens
    // (two echo requests of SimplePing when empty).
    explicit UI_Panel(PDEData& data, HelperClock clock = HelperClock::System(),
                      std::filesystem::path argumentsFile = HelperApplication::DefaultArgumentsFile,
                      PrinterPing ping = {});
    // Unloads the helper application and removes the block; a pending poll does nothing.
    ~UI_Panel() override;
    UI_Panel(const UI_Panel&) = delete;
    UI_Panel& operator=(const UI_Panel&) = delete;

    // The pane's views; null leaves the panel without views. Not owned.
    void SetObserver(UI_PanelObserver* observer) { m_observer = observer; }

    PPDTree& Tree() { return m_tree; }
    const PPDTree& Tree() const { return m_tree; }
    PDEData& Data() const { return m_data; }

    // Rebuilds the tree: the PPD's shortcuts (or the printer's saved list), then its groups
    // with their popup, Boolean and job-note controls the quick-access pane may show; groups
    // left without control are dropped.
    void PopulatePPDTreeStructure();
    // Whether the dialog's page size is a custom size the PPD does not list; for one, sets the
    // PPD's custom print size from the paper rectangle and the model's custom-size flag.
    bool GetOSPageSize();
    // GetOSPageSize as a new panel and the pane's showing run it: a size that is not custom
    // clears the model's custom-size flag and selects "*QnPrintSize"'s first option.
    void CheckOSPageSize();
    // Every control outside the installable options back to its default; no watermark, no
    // mixed media, no paper-catalog choice; then redraws.
    void ResetControlsToDefault();
    void DrawUserPane() override;
    // Shows the printer's address and two-way state.
    void Show();
    // "*QnUserAuthName" becomes the user's full name (from the password entry, else the login
    // name).
    void GetOSAccountName();

    // The helper application; null when the system gave no shared block.
    HelperApplication* Helper() const { return m_exchange.Helper(); }
    // Hands the settings over and opens the action's window. Never waits: a helper that is
    // still starting is looked for again on the host's timer, a two-way printer is pinged on a
    // thread of its own and its answer taken on the host's timer, and the window opens then.
    // False when no window is opened or on its way (no block, a launch already under way, a
    // helper that cannot be started, or a message that does not go when the window opens at
    // once); a printer that does not answer shows its alert when the answer comes.
    bool LaunchJobProperties(JP_ACTIONS action) { return m_exchange.LaunchJobProperties(action); }
    // Takes the helper application's answer (status 0: settings and watermarks; 1: nothing
    // changed; another value: an alert in two-way mode), enabling the views first.
    void OnJPReturn() { m_exchange.OnJPReturn(); }
    // From the launch of a window (a helper that is starting included) until its answer or
    // the launch's failure; the views' controls that would start another exchange are disabled
    // meanwhile.
    bool IsHelperWindowOpen() const { return m_exchange.IsHelperWindowOpen(); }
    // The settings the helper application receives.
    std::vector<PDEKeyValue> GetDefaultSettings() override;
    // Applies the helper application's list.
    void SetUpdatedSettings(const std::vector<PDEKeyValue>& pairs);
    void GetWatermarks(SharedMemoryList& block) override;
    // Replaces the first watermarks by the block's; returns the block's count.
    int32_t UpdateWatermarks(SharedMemoryList& block);

    // The page-size name of the last custom size found, and the custom print size's value.
    const std::string& CustomPageName() const { return m_customPageName; }
    const std::string& CustomSizeValue() const { return m_customSizeValue; }

private:
    void AddShortcutsFromPPD();
    void AddGroups();
    void AddControls();
    void PlaceShortcuts();
    bool IsPageSizeListed(const std::string& name);
    void SetCustomSize(const std::string& name, plist_t paperInfo);
    // The panel's side of the exchange.
    std::string PrinterAddress(bool* twoWay) const override;
    bool IsTwoWay() const override;
    const Bundle* PaneBundle() const override;
    const std::filesystem::path& PPDCopyPath() const override;
    void TakeAnswer(const std::vector<PDEKeyValue>& pairs,
                    const std::vector<std::string>& watermarks) override;
    void OnHelperWindowOpen(bool open) override;
    void AddCustomPrintSize(std::vector<PDEKeyValue>& pairs, PPDXControls& controls) const;
    void AddModelSettings(std::vector<PDEKeyValue>& pairs, PPDXControls* controls) const;
    // The model's first watermarks become the definitions'; those past the block's twenty stay.
    void ReplaceWatermarks(const std::vector<std::string>& definitions);
    void ApplyWatermarkSetting(const std::string& keyword, const std::string& value);
    bool ApplyTintwellNote(const std::string& keyword, const std::string& value);
    std::vector<std::unique_ptr<QuarnWatermark>> DefaultWatermarks() const;

    PDEData& m_data;
    UI_PanelObserver* m_observer = nullptr; // not owned: the pane's
    PPDTree m_tree;
    std::string m_customPageName;
    std::string m_customSizeValue;
    HelperExchange m_exchange;
};
