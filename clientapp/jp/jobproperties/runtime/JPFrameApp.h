#pragma once

#include <wx/app.h>

// The module's toolkit application, created by the toolkit when the module starts it for a host
// that runs none. It only sets the toolkit options the module's windows rely on.
class JPFrameApp : public wxApp
{
public:
    bool OnInit() override;
};

// The toolkit's factory of the module's application (checks the toolkit's build options first).
wxAppConsole* wxCreateApp();
