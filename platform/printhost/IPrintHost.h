#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class PrintSettings;

// Page orientations of a page format.
namespace PageOrientation {
constexpr int32_t Portrait = 1;
constexpr int32_t Landscape = 2;
constexpr int32_t ReversePortrait = 3;
constexpr int32_t ReverseLandscape = 4;
} // namespace PageOrientation

// A modal alert: the message, its explanation and the button titles, the first being the
// default.
struct PrintHostAlert
{
    std::string message;
    std::string information;
    std::vector<std::string> buttons;
};

// What the printing system and the application that hosts a print dialog give one print-dialog
// pane: the current printer, the dialog's print settings and page format, notifications, help,
// timers and alerts. The pane and everything it owns call it on the dialog's main thread only.
class IPrintHost
{
public:
    virtual ~IPrintHost() = default;

    // The current printer; nothing when the host cannot say.
    virtual std::optional<std::filesystem::path> PrinterPPDPath() const = 0;
    virtual std::optional<std::string> PrinterDeviceAddress() const = 0; // a URI
    virtual std::optional<std::string> PrinterName() const = 0;
    virtual std::optional<std::string> PrinterMakeAndModel() const = 0;

    // The dialog's print settings; null while it has none.
    virtual PrintSettings* Settings() = 0;
    // The page format's orientation (PageOrientation).
    virtual int32_t PageOrientation() const = 0;

    // Calls the handler each time the notification of the name is posted, until the returned
    // token is removed.
    virtual int32_t AddObserver(const std::string& name, std::function<void()> handler) = 0;
    virtual void RemoveObserver(int32_t token) = 0;

    // Opens the start page of the help book; false when it could not.
    virtual bool ShowHelpBook(const std::string& bookName) = 0;
    // Brings the application to the front.
    virtual void BringToFront() = 0;
    // Calls the action once on the main thread after the delay.
    virtual void StartOneShotTimer(std::chrono::milliseconds delay,
                                   std::function<void()> action) = 0;
    // Shows the alert modally; the index of the button chosen.
    virtual int32_t RunAlert(const PrintHostAlert& alert) = 0;
    // The minor number of the system version (10.x).
    virtual int32_t SystemMinorVersion() const = 0;
    // The folder where the printing system's filter and the helper application find the files
    // a pane leaves for them (the injection file, the helper's arguments file): "/tmp" on the
    // system.
    virtual std::filesystem::path SharedTemporaryFolder() const = 0;
};
