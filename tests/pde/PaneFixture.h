#pragma once

#include "BundleRegistry.h"
#include "EnvironmentVariable.h"
#include "FileContents.h"
#include "PDEPaneInterface.h"
#include "PrintSettings.h"
#include "StandInPrintHost.h"
#include "TempFolder.h"
#include "TestPaths.h"
#include "helper/HelperApplication.h"
#include "pane/CalderFeaturesPDE.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

// The extension's bundle copied from the source tree into a private search folder. The
// extension keeps the bundle it finds for the process, so there is one for the whole run; with
// DECK_PANE_BUNDLE_WITHOUT_HELP set it has no help book.
class PaneTestBundle
{
public:
    static const PaneTestBundle& Get()
    {
        static const PaneTestBundle bundle;
        return bundle;
    }
    std::filesystem::path Folder() const { return m_folder.Path() / "CalderFeaturesPDE.plugin"; }
    std::filesystem::path Contents() const { return Folder() / "Contents"; }

private:
    PaneTestBundle()
    {
        std::filesystem::copy(PDE_BUNDLE_SOURCE, Folder(), std::filesystem::copy_options::recursive);
        if (std::getenv("DECK_PANE_BUNDLE_WITHOUT_HELP") != nullptr)
            RemoveHelpBook(Contents() / "Info.plist");
        BundleRegistry::AddSearchFolder(m_folder.Path());
    }
    static void RemoveHelpBook(const std::filesystem::path& info)
    {
        std::string plist = FileContents(info);
        const std::string key = "<key>CFBundleHelpBookName</key>";
        const std::size_t at = plist.find(key);
        const std::size_t end = plist.find("</string>", at) + std::string("</string>").size();
        plist.erase(at, end - at);
        std::ofstream(info, std::ios::trunc) << plist;
    }

    TempFolder m_folder;
};

// A printer of the sample PPD (or another text) on a stand-in host with print settings, and
// private folders for the per-printer file, the message ports and the files the pane leaves
// for the printing system and the helper application.
struct PanePrinter
{
    explicit PanePrinter(const std::string& ppdText = SamplePPD())
    {
        PaneTestBundle::Get();
        host.SetSharedTemporaryFolder(shared.Path());
        host.SetPrinterPPDPath(folder.Write("printer.ppd", ppdText));
        host.SetPrinterName("Calder");
        host.SetPrinterMakeAndModel("Quarn Calder 9000");
        host.SetPrinterDeviceAddress("lpd://192.168.7.20/queue");
        host.SetSettings(PrintSettings());
    }

    static std::string SamplePPD()
    {
        return FileContents(SamplesDir() + "/QuarnCalder.ppd");
    }
    static std::string InjectionKey()
    {
        return "Quarn.PSData.com.quarn.print.pde.BAE5FD69-90C3-4427-AA63-30D99DEC2982.PInf";
    }

    TempFolder folder;
    TempFolder config;
    EnvironmentVariable configHome{"XDG_CONFIG_HOME", config.Path().string()};
    TempFolder runtime;
    EnvironmentVariable runtimeDir{"XDG_RUNTIME_DIR", runtime.Path().string()};
    TempFolder shared;
    StandInPrintHost host;
};

// The text with the first line that starts with from replaced.
inline std::string ReplacedLine(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    const std::size_t end = text.find('\n', at);
    return text.replace(at, end - at, to);
}

// An extension folder holding the scripted helper application (logging what it receives and
// playing the scenario's further lines), with the private runtime folder its port needs; the
// sample PPD pointing at it.
struct HelperExtension
{
    explicit HelperExtension(const std::string& scenarioLines = "")
        : scenario{"QUARN_HELPER_SCENARIO",
                   work.Write("scenario.txt", "log " + log.string() + "\n" + scenarioLines).string()}
    {
        chmod(runtime.Path().c_str(), 0700);
        const std::filesystem::path program = HelperApplication::ExecutablePath(extension, "4.1");
        std::filesystem::create_directories(program.parent_path());
        std::filesystem::create_symlink(QUARN_HELPER_STANDIN, program);
    }
    std::string PPDText() const
    {
        return ReplacedLine(PanePrinter::SamplePPD(), "*%QnVersion",
                            "*%QnVersion: 4.1\n*APDialogExtension: \"" + extension.string() + "\"");
    }
    std::string Log() const
    {
        return FileContents(log);
    }

    TempFolder work;
    TempFolder runtime;
    EnvironmentVariable runtimeDir{"XDG_RUNTIME_DIR", runtime.Path().string()};
    std::filesystem::path extension = work.Path() / "Quarn PDEs";
    std::filesystem::path log = work.Path() / "log.txt";
    EnvironmentVariable scenario;
};

struct PaneDealloc
{
    void operator()(CalderFeaturesPDE* pane) const
    {
        CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_dealloc(pane);
    }
};
using PaneHandle = std::unique_ptr<CalderFeaturesPDE, PaneDealloc>;

// The pane the principal class makes for the host; null when it makes none.
inline PaneHandle MakePane(IPrintHost& host)
{
    PDEPaneArray* panes = CalderFeaturesPDEPlugInBAE5FD6990C34427AA6330D99DEC2982_PDEPanelsForType(
        CalderFeaturesPDE::PaneType, &host);
    if (panes == nullptr)
        return nullptr;
    PaneHandle pane(panes->count == 1 ? panes->panes[0] : nullptr);
    PDEPaneArrayRelease(panes);
    return pane;
}

