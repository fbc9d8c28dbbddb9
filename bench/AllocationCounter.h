#pragma once
// Counts the calls of malloc, calloc and realloc in this process (the benchmark program
// replaces them with counting wrappers of the C library's own).

#include <cstdint>

int64_t AllocationCount();
