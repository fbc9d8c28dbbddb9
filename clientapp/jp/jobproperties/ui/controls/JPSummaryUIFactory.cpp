/*
 * Builds summary controls inside a host's window and lists the live ones, so that a bare window or
 * panel pointer can be matched to its control by address. A control leaves the list through
 * DeletePanel or through its own destroy event, whichever comes first, and both paths end in
 * Forget.
 */
#include "JPSummaryUIFactory.h"

#include "JPSummaryUI.h"

#include <wx/app.h>

#include <algorithm>

JPSummaryUIFactory::JPSummaryUIFactory()
{
    SetJPSummaryPanelFactory(this);
}

JPSummaryUIFactory::~JPSummaryUIFactory()
{
    SetJPSummaryPanelFactory(nullptr);
    // Panels still listed stay with their parent windows; just the handler bound to this object is
    // taken off.
    for (JPSummaryUI* panel : m_panels)
        panel->Unbind(wxEVT_DESTROY, &JPSummaryUIFactory::OnPanelDestroyed, this);
}

JPSummaryPanel* JPSummaryUIFactory::CreatePanel(int32_t sessionID, void* parent)
{
    if (wxTheApp == nullptr || !wxTheApp->IsGUI() || parent == nullptr)
        return nullptr;
    auto* panel = new JPSummaryUI(sessionID, static_cast<wxWindow*>(parent),
                                  /*showColumnHeader=*/false, /*image=*/-1);
    panel->Bind(wxEVT_DESTROY, &JPSummaryUIFactory::OnPanelDestroyed, this);
    m_panels.push_back(panel);
    return panel;
}

JPSummaryPanel* JPSummaryUIFactory::FindPanel(void* window)
{
    const auto found = std::find_if(m_panels.begin(), m_panels.end(), [&](JPSummaryUI* panel) {
        // JPSummaryUI has several bases, so an untyped pointer matches only when compared as the
        // same base that GetWindow hands out.
        return static_cast<wxWindow*>(panel) == window;
    });
    return found != m_panels.end() ? *found : nullptr;
}

void JPSummaryUIFactory::DeletePanel(JPSummaryPanel* panel)
{
    const auto found = std::find_if(m_panels.begin(), m_panels.end(), [&](JPSummaryUI* held) {
        return static_cast<JPSummaryPanel*>(held) == panel;
    });
    if (found == m_panels.end())
        return;
    JPSummaryUI* window = *found;
    // Forgetting first unbinds the handler and drops the pointer, so the destruction started next
    // finds nothing left to remove.
    Forget(window);
    window->Destroy();
}

void JPSummaryUIFactory::OnPanelDestroyed(wxWindowDestroyEvent& event)
{
    event.Skip();
    // Destroy notices of the panel's children pass through it as well.
    const auto found = std::find_if(m_panels.begin(), m_panels.end(), [&](JPSummaryUI* panel) {
        return static_cast<wxObject*>(panel) == event.GetEventObject();
    });
    if (found != m_panels.end())
        Forget(*found);
}

void JPSummaryUIFactory::Forget(JPSummaryUI* panel)
{
    panel->Unbind(wxEVT_DESTROY, &JPSummaryUIFactory::OnPanelDestroyed, this);
    m_panels.erase(std::remove(m_panels.begin(), m_panels.end(), panel), m_panels.end());
}
