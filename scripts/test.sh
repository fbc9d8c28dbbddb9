#!/usr/bin/env bash
# Sets up and builds (scripts/setup.sh), builds the fuzz targets and runs them over their seeds
# when clang is installed (not in the sanitizer builds), then runs the whole test suite; tests
# that need a display run under a virtual X server. Extra arguments go to ctest (-L core).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
"$root/scripts/setup.sh"
# The fuzz targets build with clang only; a change that breaks one (or a seed) fails here.
if [ "${SANITIZE:-0}" != 1 ] && [ "${TSAN:-0}" != 1 ] && command -v clang++ >/dev/null; then
    "$root/scripts/fuzz.sh" --check
fi
export LANG=${LANG:-C.UTF-8}
cd "$(build_dir)"
xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --output-on-failure -j "$(nproc)" "$@"
