#pragma once

#include "JPSummaryPanel.h"

#include <wx/event.h>

#include <vector>

class JPSummaryUI;
class wxWindowDestroyEvent;

// Makes the host's embedded summary panels JPSummaryUI controls (one unnamed column, no column
// header, no image) in the host's window while it is installed, and finds them behind the
// window pointers the host holds; a panel that its window tree destroyed is forgotten. With no
// started toolkit it makes none. The module installs one for its life; tests install their own.
// GUI thread only.
class JPSummaryUIFactory : public JPSummaryPanelFactory, public wxEvtHandler
{
public:
    JPSummaryUIFactory();
    ~JPSummaryUIFactory() override;

    JPSummaryUIFactory(const JPSummaryUIFactory&) = delete;
    JPSummaryUIFactory& operator=(const JPSummaryUIFactory&) = delete;

    // `parent`: the host's window (a wxWindow).
    JPSummaryPanel* CreatePanel(int32_t sessionID, void* parent) override;
    JPSummaryPanel* FindPanel(void* window) override;
    void DeletePanel(JPSummaryPanel* panel) override;

private:
    void OnPanelDestroyed(wxWindowDestroyEvent& event);
    void Forget(JPSummaryUI* panel);

    std::vector<JPSummaryUI*> m_panels; // not owned: children of the hosts' windows
};
