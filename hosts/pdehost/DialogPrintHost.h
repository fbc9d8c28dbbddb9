#pragma once

#include "StandInPrintHost.h"

#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>

#include <memory>

// The print host of pdehost: a stand-in host whose alerts, once the toolkit runs, show as modal
// message boxes (and are recorded as the stand-in records them). Main thread only.
class DialogPrintHost : public StandInPrintHost
{
public:
    int32_t RunAlert(const PrintHostAlert& alert) override;
    void SetShowsAlerts(bool shows) { m_showsAlerts = shows; }
    // The message box that shows the alert; its buttons are the alert's, the first the default.
    // Drawn by the toolkit itself, so it ends by EndModal like any dialog.
    static std::unique_ptr<wxGenericMessageDialog> MakeAlertDialog(const PrintHostAlert& alert,
                                                            wxWindow* parent);

private:
    bool m_showsAlerts = false;
};
