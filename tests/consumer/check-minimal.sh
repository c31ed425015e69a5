#!/usr/bin/env bash
# Usage: check-minimal.sh BUILD_DIR MINIMAL_SOURCE_DIR CMAKE [SANITIZER_FLAGS]
# SANITIZER_FLAGS: a library built with sanitizers needs the application built with them too.
# Installs the library into a temporary prefix, builds examples/minimal against it as an outside
# project would, and runs it headless in German: its menus must come translated from the
# installed catalogue (its bundle holds none), and its Print command must produce an A4 page.
set -euo pipefail
build_dir=$1
minimal_dir=$2
cmake_bin=${3:-cmake}
sanitize=${4:-}

work=$(mktemp -d "${TMPDIR:-/tmp}/wyl-minimal-XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
fail() { echo "FAILED: $*"; exit 1; }

echo "== installing into a temporary prefix"
"$cmake_bin" --install "$build_dir" --prefix "$prefix" > "$work/install.log"
test -f "$prefix/share/wylutils/translations/wyl_de.qm" || fail "no installed catalogue"
test -f "$prefix/share/doc/wylutils/LICENSE" || fail "no installed licence"
grep -q "GNU LESSER GENERAL PUBLIC LICENSE" "$prefix/share/doc/wylutils/LICENSE" \
    || fail "the installed licence is not the LGPL"
pc=$(find "$prefix" -name wylutils.pc -print -quit)
grep -qx "License: LGPL-2.1-or-later" "$pc" || fail "wylutils.pc names no licence"
grep -q 'WYLUtils_LICENSE "LGPL-2.1-or-later"' "$(find "$prefix" -name WYLUtilsConfig.cmake -print -quit)" \
    || fail "the CMake package names no licence"
if grep -q '^WYL_BUILD_DOCS:BOOL=ON' "$build_dir/CMakeCache.txt"; then
    test -f "$prefix/share/doc/wylutils/html/index.html" || fail "no installed API reference"
    # With the demo built, the class pages show its pictures; each must be installed beside them.
    if [ -s "$build_dir/docs/pictures/pictures.list" ]; then
        html="$prefix/share/doc/wylutils/html"
        pictures=$(grep -ohE '<img src="[^"]+\.png"' "$html"/classwyl_1_1*.html | sed 's/^<img src="//; s/"$//' \
            | grep -v '^classwyl_1_1' | sort -u || true)
        [ -n "$pictures" ] || fail "the installed API reference shows no picture of a widget"
        for picture in $pictures; do
            head -c 8 "$html/$picture" 2> /dev/null | grep -q PNG || fail "picture not installed: $picture"
        done
        echo "installed API reference: $(echo "$pictures" | wc -l) pictures"
    fi
fi

echo "== building examples/minimal against the installed package"
"$cmake_bin" -S "$minimal_dir" -B "$work/build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_EXE_LINKER_FLAGS="$sanitize" \
    > "$work/configure.log" || { cat "$work/configure.log"; exit 1; }
"$cmake_bin" --build "$work/build" > "$work/build.log" || { cat "$work/build.log"; exit 1; }

echo "== running it headless in German"
home="$work/home"
mkdir -p "$home" && chmod 700 "$home"
out="$work/run.txt"
(cd "$work" && env -u LANGUAGE -u LC_MESSAGES HOME="$home" XDG_CONFIG_HOME="$home/.config" \
    XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache" \
    XDG_RUNTIME_DIR="$home" LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen \
    timeout 120 "$work/build/bin/minimal" -lang de --print-to "$work/page.pdf") > "$out" \
    || { cat "$out"; fail "the minimal application did not end well"; }
cat "$out"
grep -qx "language: de" "$out" || fail "the language is not German"
# The Window and Help menus are the library's; German comes from the installed catalogue.
grep -q "^Fenster: " "$out" || fail "the Window menu is not translated"
grep -q "^&Hilfe: " "$out" || fail "the Help menu is not translated"
grep -q "^&File: &Open... | Open &Recent | &Print... | " "$out" || fail "the File menu is wrong"
grep -qx "printed: $work/page.pdf" "$out" || fail "nothing printed"
head -c 5 "$work/page.pdf" | grep -q '%PDF-' || fail "the page is no PDF"
# A new page format in a metric locale is A4 portrait: 595 x 842 points.
grep -aq '/MediaBox \[0 0 595[.0-9]* 842[.0-9]*\]' "$work/page.pdf" || fail "the page is not A4 portrait"
echo "minimal application check passed"
