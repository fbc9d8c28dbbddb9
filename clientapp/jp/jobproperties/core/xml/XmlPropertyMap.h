#pragma once

#include "CStdString.h"

#include <wx/string.h>

#include <map>

// Properties of an element by name, in the toolkit's strings or in the module's; every helper
// that takes one takes the other too.
using wxPropertyMap = std::map<wxString, wxString>;
using WidePropertyMap = std::map<CStdStr<wchar_t>, CStdStr<wchar_t>>;
