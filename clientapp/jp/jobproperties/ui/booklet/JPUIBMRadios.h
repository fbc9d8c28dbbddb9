#pragma once

#include "JPUIBase.h"

#include <wx/arrstr.h>
#include <wx/bitmap.h>

#include <vector>

class wxDC;
class wxPaintEvent;

// The booklet maker wizard's progress list: a painted column of step names, each behind a small
// picture of its state (to be done, current, done); the current step's name is bold. The states
// follow BookletWizardSteps. GUI thread only.
class JPUIBMRadios : public JPUIBase
{
public:
    JPUIBMRadios(long session, wxWindow* parent, const wxArrayString& steps);

    // The steps before `index` done, `index` current, the rest to be done; an index outside the
    // steps leaves every step done.
    void SetUISelection(long index) override;
    using JPUIBase::SetUISelection;
    // The first current step; -1 when none.
    long GetUISelection() const override;
    using JPUIBase::GetUISelection;
    int GetUIType() const override;

    void DrawUIs(wxDC& dc);

private:
    void CreateUIs();
    void OnPaint(wxPaintEvent& event);

    std::vector<wxBitmap> m_pictures; // to be done, current, done
    wxArrayString m_steps;
    std::vector<int> m_states;        // one per step
};
