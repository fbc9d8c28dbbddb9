// The module's code lives in the extension's libraries (see CMakeLists.txt beside this file);
// this file installs the toolkit layer's pane view when the module loads.
#include "ui/CalderFeaturesPDEView.h"
#include "pane/CalderFeaturesPDE.h"

namespace {

const bool g_paneViewInstalled = [] {
    CalderFeaturesPDE::SetViewFactory(&CalderFeaturesPDEView::Make);
    return true;
}();

} // namespace
