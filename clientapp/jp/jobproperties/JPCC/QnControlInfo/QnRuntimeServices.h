#pragma once

#include "CStdString.h"
#include "QnModelTypes.h"

// What the option model needs of the module runtime. The runtime sits above the model, so it
// hands its services down when it starts; until then the model uses the defaults named here.

// Translates an English display text (the runtime's language table, looked up without its '&'
// marks).
using QnLocalizer = CStdStr<wchar_t> (*)(const CStdStr<wchar_t>& english);

// Installs the runtime's translator; null goes back to the default. Safe from any thread.
void SetQnLocalizer(QnLocalizer localizer);

// The translation of an English display text; the text itself while no translator is installed.
CStdStr<wchar_t> QnLocalize(const CStdStr<wchar_t>& english);

// The model's control scope for the scope text of a server-data set: "KRD" gives
// ScopeJobManagement, "Driver" gives ScopeDriver, any other text ScopeOther.
CTRL_SCOPE GetControllerScopeFromSDMScope(const std::wstring& sdmScope);
