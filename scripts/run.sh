#!/usr/bin/env bash
# Sets up and builds (scripts/setup.sh), then runs the system's main job: the host stand-in
# deckrun drives the job-properties module on the bundled samples, then again against the
# simulated print server on the bundled scenario, with the module's own server-data session.
# Extra arguments go to both runs of deckrun.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
"$root/scripts/setup.sh"
export LANG=${LANG:-C.UTF-8}
deckrun="$(build_dir)/hosts/deckrun/deckrun"
"$deckrun" --samples "$root/samples" "$@"
echo
exec "$deckrun" --printsim "$root/samples/printserver.xml" "$@"
