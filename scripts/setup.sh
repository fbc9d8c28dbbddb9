#!/usr/bin/env bash
# Installs what the build needs (only what is missing), generates the test locales,
# then configures and builds the tree into $DECK_BUILD_DIR (default: build).
#   SANITIZE=1  AddressSanitizer + UndefinedBehaviorSanitizer build (default folder build-asan)
#   TSAN=1      ThreadSanitizer build (default folder build-tsan)
#   DECK_BENCH=1  also builds the benchmarks (bench/); scripts/run.sh sets it, and without it
#                 they are left out of the build
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

install_packages() {
    local wanted missing=()
    mapfile -t wanted < <(grep -v -E '^\s*(#|$)' "$root/scripts/packages.txt")
    for pkg in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return
    export DEBIAN_FRONTEND=noninteractive
    as_root apt-get update -q
    as_root apt-get install -y -q --no-install-recommends "${missing[@]}"
}

generate_locales() {
    local wanted=(en_US.UTF-8 de_DE.UTF-8 fr_FR.UTF-8 ja_JP.UTF-8) missing=0
    for loc in "${wanted[@]}"; do
        locale -a 2>/dev/null | grep -qi "^${loc%.UTF-8}\.utf-\?8$" || missing=1
    done
    [ $missing -eq 0 ] && return
    for loc in "${wanted[@]}"; do
        grep -q "^$loc UTF-8" /etc/locale.gen 2>/dev/null \
            || echo "$loc UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
    done
    as_root locale-gen >/dev/null
}

configure_and_build() {
    local flags=(-DSANITIZE=OFF -DTSAN=OFF -DDECK_BENCH=OFF) dir
    dir=$(build_dir)
    [ "${SANITIZE:-0}" = 1 ] && flags+=(-DSANITIZE=ON)
    [ "${TSAN:-0}" = 1 ] && flags+=(-DTSAN=ON)
    [ "${DECK_BENCH:-0}" = 1 ] && flags+=(-DDECK_BENCH=ON)
    cmake -S "$root" -B "$dir" -G Ninja "${flags[@]}" >/dev/null
    cmake --build "$dir"
}

install_packages
generate_locales
configure_and_build
