/*
 * Loads the extension's module out of its bundle and binds the calls the host makes to function
 * pointers. Load prepares the search path, opens the library and hands out a PaneModule only when
 * every name was found, so a caller that has one can use any pointer without a null test. MakePane
 * then runs the extension's own sequence from initialisation to the pane.
 */
#include "PaneModule.h"

#include <cstdlib>

namespace {

constexpr char ModulePath[] = "Contents/Linux/CalderFeaturesPDE.so";
constexpr char PaneType[] = "BDB091F4-E57F-11D3-B5CC-0050E4603277";

// The pointer's type is deduced from the member passed in, so that member's declaration must match
// the signature the module exports; nothing here compares the two.
template <typename Function>
bool Find(const SharedLibrary& library, const char* name, Function& function, std::string& error)
{
    if (library.LookUp(name, function))
        return true;
    error = std::string("the module lacks ") + name;
    return false;
}

// Puts the folder in front of what DECK_BUNDLE_PATH already holds: "/work" and "/a:/b" give
// "/work:/a:/b". An unset or empty variable adds no colon, which would leave an empty entry.
void AddBundleSearchFolder(const std::filesystem::path& folder)
{
    const char* current = std::getenv("DECK_BUNDLE_PATH");
    std::string path = folder.string();
    if (current != nullptr && *current != '\0')
        path += std::string(":") + current;
    setenv("DECK_BUNDLE_PATH", path.c_str(), 1);
}

} // namespace

std::unique_ptr<PaneModule> PaneModule::Load(const std::filesystem::path& bundle,
                                             std::string& error)
{
    // Made absolute first because a bare relative name such as "X.plugin" has an empty parent
    // path; run from /work, it gives /work here.
    const std::filesystem::path folder = std::filesystem::absolute(bundle);
    AddBundleSearchFolder(folder.parent_path());
    SharedLibrary library;
    if (!library.Open((folder / ModulePath).string(), SharedLibrary::Symbols::Local)) {
        error = library.Error();
        return nullptr;
    }
    // The constructor is private, which std::make_unique could not reach.
    std::unique_ptr<PaneModule> module(new PaneModule(std::move(library)));
    if (!module->Resolve(error))
        return nullptr;
    return module;
}

// Stops at the first name not found, so `error` names that one and the pointers after it stay
// null; Load then drops the half-filled object.
bool PaneModule::Resolve(std::string& error)
{
    return Find(m_library, "CalderFeaturesPDEPlugInBAE5FD6990C34427AA6330D99DEC2982_initWithBundle",
                initWithBundle, error) &&
           Find(m_library,
                "CalderFeaturesPDEPlugInBAE5FD6990C34427AA6330D99DEC2982_PDEPanelsForType",
                panelsForType, error) &&
           Find(m_library, "PDEPaneArrayRelease", releasePanes, error) &&
           Find(m_library, "CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_panelName",
                panelName, error) &&
           Find(m_library, "CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_panelKind",
                panelKind, error) &&
           Find(m_library, "CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_panelView",
                panelView, error) &&
           Find(m_library, "CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_willShow", willShow,
                error) &&
           Find(m_library, "CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_shouldHide",
                shouldHide, error) &&
           Find(m_library,
                "CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_saveValuesAndReturnError",
                saveValues, error) &&
           Find(m_library, "CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_dealloc", dealloc,
                error);
}

CalderFeaturesPDE* PaneModule::MakePane(IPrintHost& host) const
{
    if (!initWithBundle())
        return nullptr;
    PDEPaneArray* panes = panelsForType(PaneType, &host);
    if (panes == nullptr)
        return nullptr;
    // Only the first pane is used. Its pointer is read out before the array is released, and the
    // caller later ends the pane with dealloc.
    CalderFeaturesPDE* pane = panes->count > 0 ? panes->panes[0] : nullptr;
    releasePanes(panes);
    return pane;
}
