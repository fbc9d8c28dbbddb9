#!/usr/bin/env bash
# Sets up and builds (scripts/setup.sh), then runs the system's main job: the host stand-in
# deckrun drives the job-properties module on the bundled samples, then again against the
# simulated print server on the bundled scenario, with the module's own server-data session;
# last the print host pdehost runs the print-dialog extension headless on its sample printer.
# Extra arguments go to both runs of deckrun.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
DECK_BENCH=1 "$root/scripts/setup.sh"
export LANG=${LANG:-C.UTF-8}
deckrun="$(build_dir)/hosts/deckrun/deckrun"
"$deckrun" --samples "$root/samples" "$@"
echo
"$deckrun" --printsim "$root/samples/printserver.xml" "$@"
echo
exec "$(build_dir)/hosts/pdehost/pdehost" --bundle "$(build_dir)/bundles/CalderFeaturesPDE.plugin" \
    --ppd "$root/samples/QuarnCalder.ppd" --make-and-model "Quarn Calder 9000" --headless
