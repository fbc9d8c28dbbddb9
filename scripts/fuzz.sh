#!/usr/bin/env bash
# Builds a libFuzzer target with clang (ASan + UBSan + libFuzzer) into build-fuzz and runs it for
# a bounded time, starting from the target's fixtures.
#   ./scripts/fuzz.sh [target] [fuzzer arguments]
#   ./scripts/fuzz.sh --check      builds every target, and the application processor and the
#                                  server-data layer, and runs each target once over its seeds
#   target         rpc_reply (default), rpc_request, printer_file, server_data, description_file,
#                  ppd_engine, event_data, job_summary, printsim_request, host_document or
#                  shared_block
#   FUZZ_SECONDS   how long to run (default 60)
#   extra arguments go to the fuzzer (for example -jobs=4)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
targets=(rpc_reply rpc_request printer_file server_data description_file ppd_engine event_data job_summary
    printsim_request host_document shared_block)
# Libraries no target links that must still build with clang.
check_libraries=(propdeck_ap propdeck_sdm)
dir="$root/build-fuzz"

# The files a target's corpus starts from.
seeds_of() {
    local fixtures="$root/tests/fixtures"
    case "$1" in
        printer_file) echo "$fixtures"/pde/printer-file/* ;;
        rpc_reply) echo "$fixtures"/rpc/replies/* ;;
        rpc_request) echo "$fixtures"/rpc/requests/* ;;
        event_data) echo "$fixtures"/rpc/event-data/* ;;
        server_data) echo "$root"/samples/serverdata.xml "$fixtures"/model/reader/*.xml ;;
        description_file) echo "$root"/samples/*.ppd "$root"/samples/*.pdd "$fixtures"/*.ppd \
            "$fixtures"/model/*.ppd "$fixtures"/model/*.pdd "$fixtures"/model/*/*.ppd \
            "$fixtures"/runtime/*.ppd "$fixtures"/standard-syntax/*.ppd ;;
        job_summary) echo "$fixtures"/rpc/jobsummary-fuzz/* ;;
        printsim_request) echo "$fixtures"/rpc/printsim-fuzz/* ;;
        shared_block) echo "$fixtures"/pde/shared-block/* ;;
        ppd_engine) echo "$fixtures"/pde/*.ppd "$fixtures"/standard-syntax/*.ppd \
            "$root"/samples/*.ppd ;;
        host_document) echo "$fixtures"/sdm/host-documents/* "$fixtures"/sdm/changes/* \
            "$fixtures"/bridge/*.xml ;;
    esac
}

# What a target's runs start with beyond the seeds. printsim_request: an input holds a few calls;
# a long one costs libFuzzer a bookkeeping step for every handler it reaches.
fuzzer_arguments_of() {
    case "$1" in
        printsim_request) echo -max_len=1024 ;;
    esac
}

# Copies a target's seeds into its corpus. A printsim_request seed calls every operation; the
# corpus gets each call as an input of its own, so that an input reaches one handler.
fill_corpus() {
    local target=$1 corpus=$2 seed
    for seed in $(seeds_of "$target"); do
        [ -f "$seed" ] || continue
        if [ "$target" = printsim_request ]; then
            python3 - "$seed" "$corpus" <<'SPLIT'
import os, sys
seed, corpus = sys.argv[1], sys.argv[2]
data = open(seed, "rb").read()
name = os.path.splitext(os.path.basename(seed))[0]
offset = number = 0
# A call: u16 operation, u8 major, u8 minor, u16 request length, then the request bytes.
while len(data) - offset >= 6:
    length = min(data[offset + 4] | data[offset + 5] << 8, len(data) - offset - 6)
    with open(os.path.join(corpus, f"{name}-{number:04d}"), "wb") as call:
        call.write(data[offset:offset + 6 + length])
    offset += 6 + length
    number += 1
SPLIT
        else
            cp "$seed" "$corpus"/
        fi
    done
}

configure() {
    CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DDECK_FUZZ=ON -DDECK_BENCH=OFF \
        -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
}

if [ "${1:-}" = --check ]; then
    configure
    cmake --build "$dir" --target "${targets[@]/%/_fuzzer}" "${check_libraries[@]}"
    cd "$dir"
    for target in "${targets[@]}"; do
        # shellcheck disable=SC2046
        "$dir/tests/fuzz/${target}_fuzzer" -runs=0 -artifact_prefix="$dir/" \
            $(seeds_of "$target") 2>"$dir/$target-check.log" \
            || { cat "$dir/$target-check.log"; exit 1; }
    done
    echo "fuzz targets: ${#targets[@]} built, every seed runs clean"
    exit 0
fi

"$root/scripts/setup.sh" >/dev/null
configure
target=rpc_reply
if [ $# -gt 0 ] && [[ "$1" != -* ]]; then
    target=$1
    shift
fi
cmake --build "$dir" --target "${target}_fuzzer"
corpus="$dir/corpus/$target"
mkdir -p "$corpus"
[ -n "$(ls -A "$corpus")" ] || fill_corpus "$target" "$corpus"
# Crash and leak inputs land in build-fuzz, never in the source tree.
cd "$dir"
# shellcheck disable=SC2046
exec "$dir/tests/fuzz/${target}_fuzzer" -max_total_time="${FUZZ_SECONDS:-60}" -rss_limit_mb=2048 \
    -artifact_prefix="$dir/" -print_final_stats=1 $(fuzzer_arguments_of "$target") "$@" "$corpus"
