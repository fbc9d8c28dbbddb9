#pragma once

#include "CFString.h"

#include <map>
#include <string>

// A dictionary of strings, standing in for the platform's dictionary of string keys and string
// values: entries are keyed by the key's text.
using CFDictionary = std::map<std::wstring, CFString>;
