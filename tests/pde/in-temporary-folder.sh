#!/bin/sh
# Runs a command with TMPDIR, XDG_CONFIG_HOME and XDG_RUNTIME_DIR in a folder of its own that
# this script makes and removes, however the command ends.
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/deck-pde-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
mkdir -m 700 "$folder/tmp" "$folder/config" "$folder/runtime" || exit 1
TMPDIR=$folder/tmp XDG_CONFIG_HOME=$folder/config XDG_RUNTIME_DIR=$folder/runtime "$@"
