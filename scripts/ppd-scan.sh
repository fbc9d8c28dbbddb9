#!/usr/bin/env bash
# Sets up and builds (scripts/setup.sh), then runs a robustness scan over every PPD that Debian's
# openprinting-ppds, hp-ppd and foomatic-db-compressed-ppds ship (about 11,000 files, extracted
# into the build folder): the PPD engine's (pde_ppdscan) by default, the option model's
# (model_ppdscan) with --model as first argument. SANITIZE=1 scans with the sanitizer build. Other
# arguments go to the scanner (for example --verbose); PPD_TIME_LIMIT_MS sets the limit per file.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
scanner=tests/pde/pde_ppdscan
if [ "${1:-}" = --model ]; then
    scanner=tests/model/model_ppdscan
    shift
fi
"$root/scripts/setup.sh"
corpus="$(build_dir)/ppd-corpus"
rm -rf "$corpus"
python3 "$root/scripts/ppd-corpus.py" "$corpus"
exec "$(build_dir)/$scanner" --time-limit-ms "${PPD_TIME_LIMIT_MS:-10000}" \
    --list "$corpus/list.txt" "$@"
