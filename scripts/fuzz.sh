#!/usr/bin/env bash
# Builds a libFuzzer target with clang (ASan + UBSan + libFuzzer) into build-fuzz and runs it for
# a bounded time.
#   ./scripts/fuzz.sh [target] [fuzzer arguments]
#   target         rpc_reply (default) or printer_file
#   FUZZ_SECONDS   how long to run (default 60)
#   extra arguments go to the fuzzer (for example -jobs=4)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
"$root/scripts/setup.sh" >/dev/null
dir="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DDECK_FUZZ=ON -DDECK_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
target=rpc_reply
if [ $# -gt 0 ] && [[ "$1" != -* ]]; then
    target=$1
    shift
fi
cmake --build "$dir" --target "${target}_fuzzer"
corpus="$dir/corpus/$target"
mkdir -p "$corpus"
# A new corpus starts from the target's fixtures.
case "$target" in
    printer_file) seeds="$root/tests/fixtures/pde/printer-file" ;;
    *) seeds="" ;;
esac
if [ -n "$seeds" ] && [ -z "$(ls -A "$corpus")" ]; then
    cp "$seeds"/* "$corpus"/
fi
# Crash and leak inputs land in build-fuzz, never in the source tree.
cd "$dir"
exec "$dir/tests/fuzz/${target}_fuzzer" -max_total_time="${FUZZ_SECONDS:-60}" -rss_limit_mb=2048 \
    -artifact_prefix="$dir/" -print_final_stats=1 "$@" "$corpus"
