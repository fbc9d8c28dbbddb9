// The module's code lives in its layer libraries (see CMakeLists.txt beside this file); this
// file installs the window layers into the runtime for the module's life: every UI session gets
// its UI state and, once the toolkit runs on a display, its job-properties window.
#include "JPFrameFactory.h"
#include "JPUIConfigFactory.h"

namespace {

JPUIConfigFactory g_uiStateFactory;
JPFrameFactory g_windowFactory;

} // namespace
