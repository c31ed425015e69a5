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
# The main page names every class of the namespace (nested classes are found through theirs).
missing=""
for page in "$work"/out/html/classwyl_1_1*.html; do
    base=$(basename "$page" .html)
    case "$base" in *-members | classwyl_1_1*_1_1*) continue ;; esac
    grep -q "href=\"$base.html\"" "$work/out/html/index.html" || missing="$missing $base"
done
if [ -n "$missing" ]; then
    echo "the main page of the API reference does not name these classes:$missing"
    exit 1
fi
# Where the demo rendered the pictures, every page of a widget or dialog shows one, and every
# picture a page shows is in the reference. The widget classes are found in the headers.
if grep -qE '^IMAGE_PATH += *[^ ]' "$doxyfile"; then
    inputs=$(awk '/^INPUT +=/ { on = 1; sub(/^INPUT +=/, "") } on { line = $0; more = sub(/\\$/, "", line); print line; if (!more) on = 0 }' "$doxyfile")
    widget_bases='Q(Widget|Dialog|ComboBox|TableView|TreeView|ListView|MenuBar|Menu|Frame|Label|MainWindow|AbstractButton|PushButton)'
    widgets=$(for input in $inputs; do
        if [ -d "$input" ]; then
            grep -hoE "^class WYL_EXPORT [A-Za-z]+ : public $widget_bases\\b" "$input"/*.h || true
        fi
    done | awk '{ print $3 }' | sort -u)
    [ -n "$widgets" ] || { echo "no widget class found in the headers"; exit 1; }
    without=""
    pictures=0
    for widget in $widgets; do
        page="$work/out/html/classwyl_1_1$widget.html"
        # The class diagrams doxygen draws are named after the class; the pictures are not.
        shown=$(grep -oE '<img src="[^"]+\.png"' "$page" | sed 's/^<img src="//; s/"$//' | grep -v '^classwyl_1_1' || true)
        [ -n "$shown" ] || without="$without $widget"
    done
    if [ -n "$without" ]; then
        echo "these widget and dialog pages show no picture:$without"
        exit 1
    fi
    for page in "$work"/out/html/classwyl_1_1*.html; do
        for picture in $(grep -oE '<img src="[^"]+\.png"' "$page" | sed 's/^<img src="//; s/"$//' | grep -v '^classwyl_1_1' || true); do
            file="$work/out/html/$picture"
            if ! head -c 8 "$file" 2> /dev/null | grep -q 'PNG'; then
                echo "$(basename "$page") shows $picture, which is not in the reference as a PNG file"
                exit 1
            fi
            pictures=$((pictures + 1))
        done
    done
    echo "$pictures pictures on the class pages, every widget and dialog page with one"
fi
# The Qt help file for Qt Creator and Qt Assistant, where the help generator was found.
if grep -qE '^GENERATE_QHP +=\s*YES' "$doxyfile"; then
    if ! head -c 16 "$work/out/wylutils.qch" 2> /dev/null | grep -q 'SQLite format 3'; then
        echo "the Qt help file wylutils.qch was not made"
        exit 1
    fi
fi
echo "API reference built without warnings: $classes classes"
