#!/usr/bin/env bash
# Sets up and builds (scripts/setup.sh), then runs the system's main job: the host stand-in
# deckrun drives the job-properties module on the bundled samples. Extra arguments go to deckrun.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
"$root/scripts/setup.sh"
export LANG=${LANG:-C.UTF-8}
exec "$(build_dir)/hosts/deckrun/deckrun" --samples "$root/samples" "$@"
