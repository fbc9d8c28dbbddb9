#!/usr/bin/env bash
# Sets up and builds (scripts/setup.sh), then runs the whole test suite; tests that need a
# display run under a virtual X server. Extra arguments go to ctest (for example: -L core).
# The tests run with TMPDIR set to a new folder of this script's own; anything they leave in it
# fails the run and is named. That folder, and nothing else, is removed afterwards.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
"$root/scripts/setup.sh"
export LANG=${LANG:-C.UTF-8}
# The drop-downs poll keys with wxGetKeyState, which answers for every key only on X11.
export GDK_BACKEND=x11

tests_tmp=$(mktemp -d "${TMPDIR:-/tmp}/deck-tests.XXXXXX")
remove_tests_tmp() {
    # Only the folder mktemp made here, whatever the tests left in it.
    case "$tests_tmp" in
        */deck-tests.??????) [ -d "$tests_tmp" ] && rm -rf -- "$tests_tmp" ;;
    esac
}
trap remove_tests_tmp EXIT

cd "$(build_dir)"
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" \
    env TMPDIR="$tests_tmp" ctest --output-on-failure -j "$(nproc)" "$@" || status=$?

# What is left, two levels deep; the first 100 names are enough to find the test.
left=$(cd "$tests_tmp" && find . -mindepth 1 -maxdepth 2 | sed 's|^\./|  |' | sort | head -n 100) || true
if [ -n "$left" ]; then
    echo "test.sh: the tests left these in their temporary folder:" >&2
    echo "$left" >&2
    [ "$status" -ne 0 ] || status=1
fi
exit "$status"
