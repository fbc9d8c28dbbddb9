#pragma once

#include "PDEPaneInterface.h"
#include "SharedLibrary.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

// The extension's module loaded from its bundle folder ("Contents/Linux/CalderFeaturesPDE.so")
// and the calls the print host makes of it. The bundle's parent folder joins the bundle search
// path (DECK_BUNDLE_PATH) before loading, so the extension finds its own bundle.
class PaneModule
{
public:
    // Nothing (and the reason in error) when the module cannot be loaded or lacks a call.
    static std::unique_ptr<PaneModule> Load(const std::filesystem::path& bundle, std::string& error);
    PaneModule(const PaneModule&) = delete;
    PaneModule& operator=(const PaneModule&) = delete;

    bool (*initWithBundle)() = nullptr;
    PDEPaneArray* (*panelsForType)(const char*, IPrintHost*) = nullptr;
    void (*releasePanes)(PDEPaneArray*) = nullptr;
    const char* (*panelName)(CalderFeaturesPDE*) = nullptr;
    const char* (*panelKind)(CalderFeaturesPDE*) = nullptr;
    void* (*panelView)(CalderFeaturesPDE*, void*) = nullptr;
    void (*willShow)(CalderFeaturesPDE*) = nullptr;
    bool (*shouldHide)(CalderFeaturesPDE*) = nullptr;
    bool (*saveValues)(CalderFeaturesPDE*) = nullptr;
    void (*dealloc)(CalderFeaturesPDE*) = nullptr;

    // The pane for the host's printer; null when the extension makes none.
    CalderFeaturesPDE* MakePane(IPrintHost& host) const;

private:
    explicit PaneModule(SharedLibrary library) : m_library(std::move(library)) {}
    bool Resolve(std::string& error);

    SharedLibrary m_library;
};
