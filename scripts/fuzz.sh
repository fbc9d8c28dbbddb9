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
if [ -z "$(ls -A "$corpus")" ]; then
    for seed in $(seeds_of "$target"); do
        [ -f "$seed" ] && cp "$seed" "$corpus"/
    done
fi
# Crash and leak inputs land in build-fuzz, never in the source tree.
cd "$dir"
exec "$dir/tests/fuzz/${target}_fuzzer" -max_total_time="${FUZZ_SECONDS:-60}" -rss_limit_mb=2048 \
    -artifact_prefix="$dir/" -print_final_stats=1 "$@" "$corpus"
