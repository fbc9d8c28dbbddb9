#pragma once
// Records of cbasic's exported functions beyond those of the runtime.

#include <ccore/ccore.h>
#include <concord/ConcordAttributes.h>
