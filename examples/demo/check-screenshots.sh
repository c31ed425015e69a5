#!/usr/bin/env bash
# Usage: check-screenshots.sh PHOTOTOOL
# Runs the demo headless in a temporary home and checks that each window, menu and dialog it
# knows was written as a picture, in English and in German.
set -euo pipefail
demo=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/wyl-demo-XXXXXX")
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# Both spellings of the language option: "-lang" as the library reads it, "--lang" as --help
# shows it.
for language in en de; do
    option=-lang
    [ "$language" = de ] && option=--lang
    "$demo" "$option" "$language" --screenshots "$work/$language" > "$work/$language.list"
    count=$(wc -l < "$work/$language.list")
    [ "$count" -ge 10 ] || { echo "$language: only $count pictures"; cat "$work/$language.list"; exit 1; }
    while read -r picture; do
        [ -s "$picture" ] || { echo "empty or missing: $picture"; exit 1; }
    done < "$work/$language.list"
    echo "$language: $count pictures"
done
for expected in mainwindow-foundation menu-help dialog-save-question dialog-open-photo; do
    grep -q "/$expected.png\$" "$work/en.list" || { echo "missing $expected.png"; exit 1; }
done
grep -q "/dialog-proxy-login.png\$" "$work/en.list" || { echo "missing dialog-proxy-login.png"; exit 1; }
for expected in dialog-update-progress dialog-update-available dialog-update-release-notes \
    dialog-update-current dialog-update-failed; do
    for language in en de; do
        grep -q "/$expected.png\$" "$work/$language.list" || { echo "$language: missing $expected.png"; exit 1; }
    done
done
# The German run shows German tab titles.
grep -q "mainwindow-grundlagen.png" "$work/de.list" || { echo "the German run is not German"; exit 1; }
# The About window and the licence agreement, in both languages.
for language in en de; do
    for expected in dialog-about dialog-license-agreement; do
        grep -q "/$expected.png\$" "$work/$language.list" || { echo "$language: missing $expected.png"; exit 1; }
    done
done
# The preferences window with each of its pages, the photo formats and the busy indicator.
for language in en de; do
    for expected in dialog-preferences dialog-preferences-2 dialog-preferences-3 dialog-preferences-4 \
        dialog-export-photos list-photo-formats; do
        grep -q "/$expected.png\$" "$work/$language.list" || { echo "$language: missing $expected.png"; exit 1; }
    done
done
# The library's widgets on their own, as the API reference shows them.
for language in en de; do
    for expected in widget-busy-indicator widget-photo-format-box widget-dir-browser page-update \
        page-network; do
        grep -q "/$expected.png\$" "$work/$language.list" || { echo "$language: missing $expected.png"; exit 1; }
    done
done
grep -q "/mainwindow-widgets.png\$" "$work/en.list" || { echo "missing mainwindow-widgets.png"; exit 1; }
grep -q "/mainwindow-bedienelemente.png\$" "$work/de.list" || { echo "de: missing mainwindow-bedienelemente.png"; exit 1; }
# The newsletter dialog, and what a subscription against the demo's loopback server shows.
for language in en de; do
    for expected in dialog-newsletter dialog-newsletter-subscribed dialog-newsletter-failed; do
        grep -q "/$expected.png\$" "$work/$language.list" || { echo "$language: missing $expected.png"; exit 1; }
    done
done

# Every window once more in a dark palette and on a screen with a scale factor of 2: the same
# pictures, those for the scale factor about twice as large in each direction.
size_of() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'; }
"$demo" --palette dark --screenshots "$work/dark" > "$work/dark.list"
# The offscreen screen is 800 x 600 pixels, only 400 x 300 at scale 2, which would narrow the
# larger dialogs; this one is 1200 x 900 at scale 2.
echo '{ "screens": [ { "name": "Large", "x": 0, "y": 0, "width": 2400, "height": 1800, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] }' \
    > "$work/screen.json"
QT_QPA_PLATFORM="offscreen:configfile=$work/screen.json" QT_SCALE_FACTOR=2 \
    "$demo" --screenshots "$work/scale-2" > "$work/scale-2.list"
for variant in dark scale-2; do
    [ "$(wc -l < "$work/$variant.list")" -eq "$(wc -l < "$work/en.list")" ] \
        || { echo "$variant: not every picture of the plain run"; exit 1; }
    while read -r picture; do
        [ -s "$work/$variant/$(basename "$picture")" ] || { echo "$variant: missing $(basename "$picture")"; exit 1; }
    done < "$work/en.list"
done
# Texts wrap a little differently at twice the pixels, so a picture is not always exactly twice
# as large each way; in area it is at least three times as large. One drawn at the plain size
# would be no larger at all.
while read -r picture; do
    name=$(basename "$picture")
    read -r width height <<< "$(size_of "$picture")"
    read -r width2 height2 <<< "$(size_of "$work/scale-2/$name")"
    [ $((width2 * height2)) -ge $((3 * width * height)) ] \
        || { echo "scale-2: $name is ${width2}x${height2} for ${width}x${height}"; exit 1; }
done < "$work/en.list"
echo "dark: $(wc -l < "$work/dark.list") pictures; scale 2: $(wc -l < "$work/scale-2.list") pictures"
