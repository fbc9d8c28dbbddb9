#!/usr/bin/env bash
# Sets up and builds (scripts/setup.sh), then runs the whole test suite; tests that need a
# display run under a virtual X server. Extra arguments go to ctest (for example: -L core).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
"$root/scripts/setup.sh"
export LANG=${LANG:-C.UTF-8}
# The drop-downs poll keys with wxGetKeyState, which answers for every key only on X11.
export GDK_BACKEND=x11
cd "$(build_dir)"
xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --output-on-failure -j "$(nproc)" "$@"
