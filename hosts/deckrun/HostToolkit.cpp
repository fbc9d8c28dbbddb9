/*
 * Starts wxWidgets by hand, without running its main loop, and pairs a successful wxEntryStart
 * with one wxEntryCleanup, in Start if initialisation fails, otherwise in the destructor.
 */
#include "HostToolkit.h"

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

HostToolkit::~HostToolkit()
{
    if (m_started)
        wxEntryCleanup();
}

bool HostToolkit::Start()
{
    if (m_started || wxTheApp != nullptr)
        return false;
    wxApp::SetInstance(new wxApp);
    int argc = 0;
    wxLogNull quiet;
    if (!wxEntryStart(argc, static_cast<wxChar**>(nullptr)))
        return false;
    m_started = wxTheApp->CallOnInit();
    if (!m_started)
        wxEntryCleanup();
    return m_started;
}
