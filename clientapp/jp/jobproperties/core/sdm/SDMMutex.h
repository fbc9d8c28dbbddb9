#pragma once

#include <mutex>

// Guards the server-data manager's current CSDMData: held around every replacement, filling and
// writing of it. Recursive, because the manager's operations call each other under it.
extern std::recursive_mutex g_GetSetSDMMutex;
