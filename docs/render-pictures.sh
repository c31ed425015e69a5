#!/usr/bin/env bash
# Usage: render-pictures.sh PHOTOTOOL FOLDER
# Renders the demo's windows, dialogs and the library's widgets offscreen into FOLDER, for the
# pictures of the API reference, and lists the files written in FOLDER/pictures.list. The demo
# runs in a temporary home, so that neither the builder's settings nor a proxy of the builder's
# environment change the pictures; the servers it asks (updates, newsletter) are its own, on
# loopback.
set -euo pipefail
demo=$1
folder=$2

work=$(mktemp -d "${TMPDIR:-/tmp}/wyl-pictures-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/runtime" && chmod 700 "$work/runtime"
# In a build with AddressSanitizer the demo's leaks are the business of the test that renders
# the same windows under the sanitizers, with their suppressions; here they would only stop
# the build.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
rm -rf "$folder"
mkdir -p "$folder"
env -u http_proxy -u https_proxy -u HTTP_PROXY -u HTTPS_PROXY -u all_proxy -u ALL_PROXY \
    -u no_proxy -u NO_PROXY -u DISPLAY -u WAYLAND_DISPLAY -u LANGUAGE -u LC_MESSAGES \
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
    XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/runtime" LC_ALL=C.UTF-8 \
    QT_QPA_PLATFORM=offscreen \
    timeout 120 "$demo" -lang en --screenshots "$folder" > "$work/list" 2> "$work/errors" || {
    echo "the demo did not render its pictures:" >&2
    cat "$work/errors" >&2
    exit 1
}
if [ ! -s "$work/list" ]; then
    echo "the demo rendered no picture" >&2
    exit 1
fi
# The list names the files only, so that nothing of the build's folders ends up in it.
sed 's|.*/||' "$work/list" > "$folder/pictures.list"
