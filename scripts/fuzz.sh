#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan + libFuzzer) into build-fuzz and runs
# the RPC reply fuzzer for a bounded time.
#   FUZZ_SECONDS   how long to run (default 60)
#   extra arguments go to the fuzzer (for example -jobs=4)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
"$root/scripts/setup.sh" >/dev/null
dir="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DDECK_FUZZ=ON -DDECK_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" --target rpc_reply_fuzzer
corpus="$dir/corpus/rpc_reply"
mkdir -p "$corpus"
# Crash and leak inputs land in build-fuzz, never in the source tree.
cd "$dir"
exec "$dir/tests/fuzz/rpc_reply_fuzzer" -max_total_time="${FUZZ_SECONDS:-60}" -rss_limit_mb=2048 \
    -artifact_prefix="$dir/" -print_final_stats=1 "$@" "$corpus"
