#include "JPFrameApp.h"

#include <wx/sysopt.h>

// The toolkit creates a JPFrameApp when the module starts it (wxEntryStart); the host's own
// application, if it has one, is never replaced.
wxIMPLEMENT_APP_NO_MAIN(JPFrameApp);

bool JPFrameApp::OnInit()
{
    wxSystemOptions::SetOption("mac.window-plain-transition", 1); // no open and close animation
    wxSystemOptions::SetOption("window-default-variant", 1);      // the small control variant
    return true;
}
