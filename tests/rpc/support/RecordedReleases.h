#pragma once
// The runtime's release for a test program built with a library's release sources and no
// runtime: concord_core_free records each block handed back, in order, and keeps it until
// FreeGraveyard(), so a test sees what was released, in which order, and may still read it.
// Include it in one source of the program.

#include "ccore/ccore.h"

#include <cstdlib>
#include <vector>

inline std::vector<void*> g_released;  // non-null blocks in the order they were handed back
inline std::vector<void*> g_graveyard; // every block handed back, freed by FreeGraveyard

inline void FreeGraveyard()
{
    for (void* block : g_graveyard)
        std::free(block);
    g_graveyard.clear();
    g_released.clear();
}

extern "C" void concord_core_free(void* block)
{
    if (block != nullptr) {
        g_released.push_back(block);
        g_graveyard.push_back(block);
    }
}
