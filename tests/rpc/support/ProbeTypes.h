#pragma once
#include <ccore/ccore.h>
#include <concord/ConcordAttributes.h>
