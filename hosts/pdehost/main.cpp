// pdehost: the print host of the print-dialog extension (see HostUsage).
#include "HostOptions.h"
#include "PaneModule.h"
#include "PrintDialog.h"
#include "SettingsReport.h"
#include "DialogPrintHost.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

namespace {

constexpr int ExitNoInjectionFile = 1;
constexpr char InjectionKey[] =
    "Quarn.PSData.com.quarn.print.pde.BAE5FD69-90C3-4427-AA63-30D99DEC2982.PInf";

// Gives the host its printer and its starting settings, which are an empty set when no settings
// file was named. Returns false only when FromXml rejects the text; an unreadable file reaches it
// as empty text.
bool SetUpPrinter(const HostOptions& options, StandInPrintHost& host)
{
    // An absolute path keeps its meaning if the current directory changes later.
    host.SetPrinterPPDPath(std::filesystem::absolute(options.ppd));
    host.SetPrinterDeviceAddress(options.address);
    host.SetPrinterName(options.printerName);
    host.SetPrinterMakeAndModel(options.makeAndModel);
    if (!options.settings) {
        host.SetSettings(PrintSettings());
        return true;
    }
    std::ifstream file(*options.settings, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    std::optional<PrintSettings> settings = PrintSettings::FromXml(text.str());
    if (!settings)
        return false;
    host.SetSettings(std::move(*settings));
    return true;
}

// The injection file the pane's settings name: a regular file in the host's shared folder.
std::optional<std::filesystem::path> InjectionFile(StandInPrintHost& host)
{
    const PrintSettings* settings = host.Settings();
    const std::optional<std::string> file =
        settings != nullptr ? settings->String(InjectionKey) : std::nullopt;
    if (!file)
        return std::nullopt;
    const std::filesystem::path path(*file);
    std::error_code error;
    // The path comes from the settings, and RemoveInjectionFile deletes what passes here, so both
    // tests matter. symlink_status does not follow links, so a link is refused even if it leads to
    // a regular file. equivalent compares the folders themselves and not their spelling; a file in
    // a subfolder fails, and so does a folder that cannot be examined.
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error)) ||
        !std::filesystem::equivalent(path.parent_path(), host.SharedTemporaryFolder(), error))
        return std::nullopt;
    return path;
}

// The printing system reads the pane's injection file when it prints; this host has printed
// (or cancelled) and removes it.
void RemoveInjectionFile(StandInPrintHost& host)
{
    if (const std::optional<std::filesystem::path> path = InjectionFile(host)) {
        // A failed removal is ignored and leaves the exit status as it was.
        std::error_code error;
        std::filesystem::remove(*path, error);
    }
}

// Prints what the pane saved; a pane that could not write its injection file has printed
// nothing the printing system could use: ExitNoInjectionFile.
int ReportSavedSettings(StandInPrintHost& host)
{
    PrintSettingsReport(*host.Settings(), InjectionKey, std::cout);
    if (InjectionFile(host))
        return 0;
    // Flushed first so that the report comes before the error text when both streams go to the
    // same place.
    std::cout.flush();
    std::cerr << "pdehost: the pane wrote no PostScript injection file into "
              << host.SharedTemporaryFolder().string() << "\n";
    return ExitNoInjectionFile;
}

// Runs the pane once without a dialog. The order matters: the report reads what saveValues stored,
// and the injection file may be removed only after the report has read it. The pane must not be
// used after dealloc.
int RunHeadless(const PaneModule& module, CalderFeaturesPDE* pane, StandInPrintHost& host)
{
    std::cout << "Pane: " << module.panelName(pane) << " (" << module.panelKind(pane) << ")\n";
    module.willShow(pane);
    module.saveValues(pane);
    const int status = ReportSavedSettings(host);
    module.shouldHide(pane);
    module.dealloc(pane);
    RemoveInjectionFile(host);
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    std::string error;
    const std::optional<HostOptions> options = ParseHostOptions(argc, argv, error);
    if (!options) {
        std::cerr << "pdehost: " << error << "\n" << HostUsage;
        // Status 2 stands for a bad command line or settings file; 1 stands for an extension that
        // cannot be loaded or has no pane, and is also the value of ExitNoInjectionFile.
        return 2;
    }
    if (options->wantsHelp) {
        std::cout << HostUsage;
        return 0;
    }
    // Declared before module and so destroyed after it: the host that MakePane receives outlives
    // the module.
    DialogPrintHost host;
    std::error_code noTemporaryFolder;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(noTemporaryFolder);
    // Without a system temporary folder the host keeps whatever shared folder it already has.
    if (!noTemporaryFolder)
        host.SetSharedTemporaryFolder(temporary);
    if (!SetUpPrinter(*options, host)) {
        std::cerr << "pdehost: " << options->settings->string()
                  << " is not a property list of settings\n";
        return 2;
    }
    std::unique_ptr<PaneModule> module = PaneModule::Load(options->bundle, error);
    if (!module) {
        std::cerr << "pdehost: the extension cannot be loaded: " << error << "\n";
        return 1;
    }
    CalderFeaturesPDE* pane = module->MakePane(host);
    if (pane == nullptr) {
        std::cerr << "pdehost: the extension has no pane for " << options->ppd.string() << "\n";
        return 1;
    }
    if (options->headless)
        return RunHeadless(*module, pane, host);
    // The report is passed in as a callback because it needs the injection file, which is removed
    // once the dialog has returned.
    const int status = RunPrintDialog(argc, argv, *module, pane, host,
                                      [&host] { return ReportSavedSettings(host); });
    RemoveInjectionFile(host);
    return status;
}
