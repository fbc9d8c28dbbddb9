# Shared by the scripts: the build folder chosen by SANITIZE / TSAN / DECK_BUILD_DIR.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir() {
    if [ -n "${DECK_BUILD_DIR:-}" ]; then echo "$DECK_BUILD_DIR"
    elif [ "${SANITIZE:-0}" = 1 ]; then echo "$root/build-asan"
    elif [ "${TSAN:-0}" = 1 ]; then echo "$root/build-tsan"
    else echo "$root/build"; fi
}
