#pragma once

#include "KeyValue.h"

#include <wx/colour.h>
#include <wx/gdicmn.h>

#include <cstdint>
#include <memory>
#include <vector>

// The persistent UI state of one UI session (where the window stood, list columns, open
// headers) as the runtime sees it. The UI layer provides it through a factory when a session
// starts; without one the session has no UI state, and nothing is read or written. GUI thread
// only.
class JPUIState
{
public:
    virtual ~JPUIState() = default;

    // Back to the state of a session's start.
    virtual void InitSettings() = 0;
    // Applies stored pairs, in order.
    virtual void SetUIConfig(const std::vector<KeyValue>& pairs) = 0;
    // The pairs to store: the root key first, then the settings.
    virtual void GetUIConfig(std::vector<KeyValue>& pairs) const = 0;
    // The text colour of constrained values in option lists.
    virtual void SetConstraintColour(const wxColour& colour) = 0;
    // The main window's place and size, whether it shows the job overview and its selected
    // panel.
    virtual void SetWindowInfo(const wxPoint& position, const wxSize& size, bool jobOverview,
                               int32_t panel) = 0;
    // The width of the group column of summary panels; below 1 the column fits its contents.
    virtual int32_t GetSummaryGroupWidth() const = 0;
};

// Makes the UI state of each UI session.
class JPUIStateFactory
{
public:
    virtual ~JPUIStateFactory() = default;
    virtual std::unique_ptr<JPUIState> CreateUIState() = 0;
};

// The factory in use, or null (no UI state).
JPUIStateFactory* GetJPUIStateFactory();
// Installs a factory; null removes it. The caller keeps it alive while installed.
void SetJPUIStateFactory(JPUIStateFactory* factory);
