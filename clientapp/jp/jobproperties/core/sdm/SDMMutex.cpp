/*
 * Defines the one recursive lock shared by all users of the header.
 */
#include "SDMMutex.h"

std::recursive_mutex g_GetSetSDMMutex;
