#include "QuarnPPD.h"

_DISPLAY_OPTIONS_ QuarnPPD::sDisplayOptions = 0;
_EXTENSIONS_SUPPORT_ QuarnPPD::sExtensionsSupport = 0xFFFFFFFF;
