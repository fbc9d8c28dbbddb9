#pragma once
#include <ccore/ccore.h>
#include <concord/ConcordAttributes.h>

// A caller's fixed-length name, filled by PROBE_fillNames.
typedef char ProbeName[8];
