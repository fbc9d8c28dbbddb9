#pragma once

namespace quarn_ap_internal_framework {

// Nested attribute lists are read this many levels deep at most: the RPC runtime refuses records
// nested deeper, so only an in-process caller can hand in more, and what lies below is not read.
// Walks over the lists therefore recurse a bounded number of times.
constexpr int kMaxAttributeListDepth = 32;

} // namespace quarn_ap_internal_framework
