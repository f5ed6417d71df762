# Shared by scripts/run and scripts/test: the Debian packages each needs, installed when
# missing, and the CMake build.
# shellcheck shell=bash

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libcurl4-openssl-dev
    qt6-base-private-dev libdivsufsort-dev libpsl-dev publicsuffix libsqlite3-dev libssl-dev
    libzstd-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core python3
    qt6-translations-l10n qt6-l10n-tools qt6-tools-dev ca-certificates)
# The last line: checking what `cmake --install` and `cpack -G DEB` make.
TEST_PACKAGES=(xvfb xauth dbus at-spi2-core python3-pyatspi xdotool x11-apps imagemagick
    clang-format
    desktop-file-utils appstream dpkg-dev file lintian zsh fish)

# Installs whichever of the given packages are missing; as root with apt-get, otherwise it
# prints the one command to run and stops.
ensure_packages() {
    local missing=() p
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
            missing+=("$p")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages. Install them with:" >&2
        echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    if ! apt-get install -y -q --no-install-recommends "${missing[@]}"; then
        apt-get update -q
        apt-get install -y -q --no-install-recommends "${missing[@]}"
    fi
}

# configure_and_build DIR [cmake options...] [-- targets...]
configure_and_build() {
    local dir="$1"; shift
    local opts=() targets=()
    while [ $# -gt 0 ]; do
        if [ "$1" = "--" ]; then shift; targets=("$@"); break; fi
        opts+=("$1"); shift
    done
    cmake -S "$ROOT" -B "$dir" -G Ninja "${opts[@]}" >/dev/null
    if [ ${#targets[@]} -gt 0 ]; then
        cmake --build "$dir" --target "${targets[@]}"
    else
        cmake --build "$dir"
    fi
}
