#pragma once

#include "PPDTree.h"

#include <plist/plist.h>

#include <string>

class PDEData;
class UI_PanelObserver;

// The panel of one pane, as far as it acts on the model: it owns the quick-access tree, builds
// it from the PPD and the printer's saved shortcuts, resets the model to the PPD's defaults,
// finds whether the dialog's page size is a custom size, and asks the pane's views (through
// the observer, when one is installed) to redraw. Main thread only.
class UI_Panel
{
public:
    // Builds the quick-access tree.
    explicit UI_Panel(PDEData& data);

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
    // Every control outside the installable options back to its default; no watermark, no
    // mixed media, no paper-catalog choice; then redraws.
    void ResetControlsToDefault();
    void DrawUserPane();
    // Shows the printer's address and two-way state.
    void Show();
    // "*QnUserAuthName" becomes the user's full name (from the password entry, else the login
    // name).
    void GetOSAccountName();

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

    PDEData& m_data;
    UI_PanelObserver* m_observer = nullptr; // not owned: the pane's
    PPDTree m_tree;
    std::string m_customPageName;
    std::string m_customSizeValue;
};
