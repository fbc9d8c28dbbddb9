#pragma once

#include "IPrintHost.h"
#include "PrintSettings.h"

#include <map>
#include <memory>
#include <utility>

// An IPrintHost that a test or a host program configures: the printer's facts and the page
// orientation are plain values, the print settings an owned object (load and dump them as XML
// property lists), posted notifications reach their observers at once, timers wait until
// RunTimers, alerts answer with a chosen button, and help, alerts and bring-to-front calls are
// recorded. Main thread only.
class StandInPrintHost : public IPrintHost
{
public:
    // The system minor version a new host reports; 6 selects another paper-feed key.
    static constexpr int32_t DefaultSystemMinorVersion = 9;

    std::optional<std::filesystem::path> PrinterPPDPath() const override { return m_ppdPath; }
    std::optional<std::string> PrinterDeviceAddress() const override { return m_deviceAddress; }
    std::optional<std::string> PrinterName() const override { return m_printerName; }
    std::optional<std::string> PrinterMakeAndModel() const override { return m_makeAndModel; }
    PrintSettings* Settings() override { return m_settings.get(); }
    int32_t PageOrientation() const override { return m_orientation; }
    int32_t AddObserver(const std::string& name, std::function<void()> handler) override;
    void RemoveObserver(int32_t token) override { m_observers.erase(token); }
    bool ShowHelpBook(const std::string& bookName) override;
    void BringToFront() override { ++m_bringToFrontCalls; }
    void StartOneShotTimer(std::chrono::milliseconds delay, std::function<void()> action) override;
    int32_t RunAlert(const PrintHostAlert& alert) override;
    int32_t SystemMinorVersion() const override { return m_systemMinorVersion; }
    std::filesystem::path SharedTemporaryFolder() const override { return m_sharedFolder; }

    void SetPrinterPPDPath(std::optional<std::filesystem::path> path)
    {
        m_ppdPath = std::move(path);
    }
    void SetPrinterDeviceAddress(std::optional<std::string> uri)
    {
        m_deviceAddress = std::move(uri);
    }
    void SetPrinterName(std::optional<std::string> name) { m_printerName = std::move(name); }
    void SetPrinterMakeAndModel(std::optional<std::string> name)
    {
        m_makeAndModel = std::move(name);
    }
    // Replaces the print settings; nothing leaves the dialog without any.
    void SetSettings(std::optional<PrintSettings> settings);
    void SetPageOrientation(int32_t orientation) { m_orientation = orientation; }
    void SetSystemMinorVersion(int32_t version) { m_systemMinorVersion = version; }
    // "/tmp" unless set (tests keep a pane's files in a folder of their own).
    void SetSharedTemporaryFolder(std::filesystem::path folder)
    {
        m_sharedFolder = std::move(folder);
    }
    // Which help books open, and which button alerts answer with.
    void SetHelpBookOpens(bool opens) { m_helpBookOpens = opens; }
    void SetAlertAnswer(int32_t button) { m_alertAnswer = button; }

    // Calls the observers of the name.
    void Post(const std::string& name);
    // Runs the timers started so far, in order, as if their delays had passed.
    void RunTimers();

    const std::vector<std::string>& HelpBooksShown() const { return m_helpBooksShown; }
    const std::vector<PrintHostAlert>& AlertsShown() const { return m_alertsShown; }
    int32_t BringToFrontCalls() const { return m_bringToFrontCalls; }
    std::size_t PendingTimers() const { return m_timers.size(); }

private:
    std::optional<std::filesystem::path> m_ppdPath;
    std::optional<std::string> m_deviceAddress;
    std::optional<std::string> m_printerName;
    std::optional<std::string> m_makeAndModel;
    std::unique_ptr<PrintSettings> m_settings = std::make_unique<PrintSettings>();
    int32_t m_orientation = PageOrientation::Portrait;
    int32_t m_systemMinorVersion = DefaultSystemMinorVersion;
    std::filesystem::path m_sharedFolder = "/tmp";
    std::map<int32_t, std::pair<std::string, std::function<void()>>> m_observers;
    int32_t m_nextObserver = 1;
    std::vector<std::function<void()>> m_timers;
    bool m_helpBookOpens = true;
    int32_t m_alertAnswer = 0;
    std::vector<std::string> m_helpBooksShown;
    std::vector<PrintHostAlert> m_alertsShown;
    int32_t m_bringToFrontCalls = 0;
};
