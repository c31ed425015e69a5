#!/usr/bin/env bash
# Usage: check-consumer.sh BUILD_DIR CONSUMER_SOURCE_DIR CMAKE [SANITIZER_FLAGS]
# SANITIZER_FLAGS: a library built with sanitizers needs its consumers built with them too.
set -euo pipefail
build_dir=$1
consumer_dir=$2
cmake_bin=${3:-cmake}
sanitize=${4:-}

work=$(mktemp -d "${TMPDIR:-/tmp}/wyl-consumer-XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"

echo "== installing into a temporary prefix"
"$cmake_bin" --install "$build_dir" --prefix "$prefix" > "$work/install.log"
test -f "$prefix/include/wyl/settings.h"
test -f "$prefix/include/wyl/wyl_export.h"
test -f "$prefix/include/wyl/version.h"
libdir=$(dirname "$(find "$prefix" -name 'libWYLUtils.so' -print -quit)")
test -n "$libdir"

echo "== find_package(WYLUtils CONFIG)"
"$cmake_bin" -S "$consumer_dir" -B "$work/cmake-build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_EXE_LINKER_FLAGS="$sanitize" \
    > "$work/configure.log" || { cat "$work/configure.log"; exit 1; }
"$cmake_bin" --build "$work/cmake-build" > "$work/build.log" || { cat "$work/build.log"; exit 1; }
"$work/cmake-build/wylconsumer"

echo "== a desktop application on the installed package, headless"
home="$work/home"
mkdir -p "$home" && chmod 700 "$home"
(cd "$work" && env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=offscreen \
    QT_ACCESSIBILITY=0 timeout 120 "$work/cmake-build/wylapplication")

echo "== pkg-config wylutils"
export PKG_CONFIG_PATH="$libdir/pkgconfig${PKG_CONFIG_PATH:+:$PKG_CONFIG_PATH}"
pkg-config --exists wylutils
# What a static or a careful build needs beyond the public requirements.
pkg-config --print-requires-private wylutils | grep -qx glib-2.0
# The print server's, the Secret Service's and libproxy's libraries are opened when first
# needed: neither the package nor the installed library links them.
if pkg-config --print-requires-private wylutils | grep -qx -e libsecret-1 -e 'libproxy-1.0'; then
    echo "wylutils.pc requires libsecret or libproxy" >&2
    exit 1
fi
if pkg-config --libs --static wylutils | grep -q -e '-lcups' -e '-lsecret-1' -e '-lproxy'; then
    echo "wylutils.pc links libcups, libsecret or libproxy" >&2
    exit 1
fi
if readelf -d "$libdir/libWYLUtils.so" | grep NEEDED | grep -q -e libcups -e libsecret -e libproxy; then
    echo "libWYLUtils.so links libcups, libsecret or libproxy" >&2
    exit 1
fi
# The package names its include folder once.
targets=$(find "$prefix" -name WYLUtilsTargets.cmake -print -quit)
grep -q 'INTERFACE_INCLUDE_DIRECTORIES "${_IMPORT_PREFIX}/include"$' "$targets"
# KDE's compiler settings here too.
# shellcheck disable=SC2046,SC2086
g++ -std=c++17 -Wall -Wextra -Werror -DQT_NO_CAST_FROM_ASCII -DQT_NO_CAST_TO_ASCII \
    -DQT_NO_URL_CAST_FROM_STRING -DQT_NO_NARROWING_CONVERSIONS_IN_CONNECT $sanitize \
    "$consumer_dir/main.cpp" -o "$work/wylconsumer-pc" $(pkg-config --cflags --libs wylutils) \
    -Wl,-rpath,"$libdir"
"$work/wylconsumer-pc"
echo "consumer check passed"
