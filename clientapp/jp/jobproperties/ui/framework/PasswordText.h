#pragma once

#include "CStdString.h"

// What the window shows of a password value anywhere it shows values (tooltips, summaries):
// a fixed run of asterisks, so that neither the password nor its length shows; an empty value
// stays empty.
CStdStr<wchar_t> MaskedPasswordText(const CStdStr<wchar_t>& value);
