# Shared by tools/demo and tools/test: the Debian packages the project needs, and the build.
# shellcheck shell=bash

WYL_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
WYL_BUILD_DIR=${WYL_BUILD_DIR:-$WYL_ROOT/build}
WYL_JOBS=${WYL_JOBS:-$(nproc)}

# Building the library and the demo.
WYL_BUILD_PACKAGES=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
    qt6-translations-l10n libgl-dev libxkbcommon-dev
    libcups2-dev libsecret-1-dev libproxy-dev libglib2.0-dev
    fonts-dejavu-core
    doxygen qt6-documentation-tools # the reference, and its Qt help file (qhelpgenerator)
)
# The demo's web server for its PAD file.
WYL_DEMO_PACKAGES=(
    python3
)
# Services the tests start for themselves: a private print scheduler (with the driver service
# for its sample drivers), a private session bus with a keyring, and a proxy.
WYL_TEST_PACKAGES=(
    cups cups-daemon cups-client cups-common
    cups-core-drivers # the pass-through filter of the queue that prints into a file
    dbus-daemon dbus-bin
    tinyproxy-bin gnome-keyring libsecret-tools
    openssl
    shared-mime-info # the MIME database whose glob files the file-system model's type column reads
    xdg-user-dirs # xdg-user-dir, the reference reader of the user's folders in user-dirs.dirs
    libglib2.0-bin # gio, whose trash entries the library's are compared with
)
# tools/fuzz: clang with libFuzzer and the sanitizer run-times, and llvm-symbolizer.
WYL_FUZZ_PACKAGES=(
    clang-14 libclang-rt-14-dev llvm-14
)

# Installs the missing packages of the given lists (as root), or says which apt line to run.
wyl_install_packages()
{
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "These packages are missing. Install them with:" >&2
        echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

wyl_build()
{
    cmake -S "$WYL_ROOT" -B "$WYL_BUILD_DIR" -G Ninja "$@"
    cmake --build "$WYL_BUILD_DIR" -j "$WYL_JOBS"
}
