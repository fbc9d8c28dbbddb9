#!/usr/bin/env bash
# Sets up and builds (scripts/setup.sh), then runs the PPD engine's robustness scan over every PPD
# that Debian's openprinting-ppds, hp-ppd and foomatic-db-compressed-ppds ship (about 11,000
# files, extracted into the build folder). SANITIZE=1 scans with the sanitizer build. Extra
# arguments go to the scanner (for example --verbose); PPD_TIME_LIMIT_MS sets the limit per file.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
"$root/scripts/setup.sh"
corpus="$(build_dir)/ppd-corpus"
rm -rf "$corpus"
python3 "$root/scripts/ppd-corpus.py" "$corpus"
exec "$(build_dir)/tests/pde/pde_ppdscan" --time-limit-ms "${PPD_TIME_LIMIT_MS:-10000}" \
    --list "$corpus/list.txt" "$@"
