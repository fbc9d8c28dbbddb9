#pragma once

#include <string>

// The current user's full name (the password entry's first comment field), else the user's
// login name; empty when neither is known.
std::string UserFullName();
