#!/usr/bin/env bash
# Usage: check-reference.sh DOXYFILE [DOXYGEN]
# Builds the API reference into a temporary folder and fails on any warning of doxygen.
set -euo pipefail
doxyfile=$1
doxygen_bin=${2:-doxygen}

if ! command -v "$doxygen_bin" > /dev/null 2>&1; then
    echo "doxygen is not installed"
    # In CI a missing tool fails the check instead of skipping it.
    [ "${CI:-}" = "true" ] && exit 1
    exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/wyl-reference-XXXXXX")
trap 'rm -rf "$work"' EXIT
{
    cat "$doxyfile"
    echo "OUTPUT_DIRECTORY = $work/out"
    echo "WARN_LOGFILE = $work/warnings.log"
    echo "WARN_AS_ERROR = NO"
} > "$work/Doxyfile"

status=0
(cd "$work" && "$doxygen_bin" "$work/Doxyfile") > "$work/doxygen.log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
    echo "doxygen failed with status $status:"
    cat "$work/doxygen.log" "$work/warnings.log" 2> /dev/null || true
    exit 1
fi
if [ -s "$work/warnings.log" ]; then
    echo "the API reference has $(wc -l < "$work/warnings.log") warning lines:"
    cat "$work/warnings.log"
    exit 1
fi
test -f "$work/out/html/index.html"
classes=$(find "$work/out/html" -name 'classwyl_1_1*.html' ! -name '*-members.html' | wc -l)
if [ "$classes" -eq 0 ]; then
    echo "the API reference documents no class of the namespace wyl"
    exit 1
fi
# The main page shows the minimal application in full.
if ! grep -q 'MinimalApplication' "$work/out/html/index.html"; then
    echo "the main page of the API reference does not show the minimal application"
    exit 1
fi
echo "API reference built without warnings: $classes classes"
