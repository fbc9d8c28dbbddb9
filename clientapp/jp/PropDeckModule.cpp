// The module's code lives in its layer libraries (see CMakeLists.txt beside this file); this
// file installs the window layers into the runtime for the module's life: every UI session gets
// its UI state and, once the toolkit runs on a display, its job-properties window, its
// constraint dialogs and the custom page size dialog of its page-size controls; a host that embeds
// a settings summary gets a summary list. The feature panels get the builders of their
// mixed-media and watermark sub-groups, whose classes live above the panels.
#include "JPDlgConstraintFactory.h"
#include "JPFrameFactory.h"
#include "JPJobMediaDialogs.h"
#include "JPStampingControls.h"
#include "JPSummaryUIFactory.h"
#include "JPUIConfigFactory.h"
#include "JPUIMixedMedia.h"

namespace {

JPUIConfigFactory g_uiStateFactory;
JPFrameFactory g_windowFactory;
JPDlgConstraintFactory g_constraintDialogs;
JPJobMediaDialogs g_mediaDialogs;
JPSummaryUIFactory g_summaryPanels;

// Fills the sub-group builders' table once, before any window is made.
struct SpecialSubGroups
{
    SpecialSubGroups()
    {
        RegisterMixedMediaSubGroup();
        RegisterWatermarkSubGroup();
    }
} g_specialSubGroups;

} // namespace
