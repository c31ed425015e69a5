#!/bin/sh
# SPDX-License-Identifier: LGPL-2.1-or-later
#
# Runs a test in a private D-Bus session with a temporary HOME, so that it never reaches the
# user's own keyring.
#
#   secretservice-session.sh keyring COMMAND...  a GNOME keyring, unlocked, serves the Secret
#                                                 Service on the private bus
#   secretservice-session.sh none COMMAND...     a bus that offers no services at all, not
#                                                 even activatable ones
#
# A missing program makes the test skip (exit code 77), or fail when CI is "true".
set -eu

mode=$1
shift

missing()
{
    echo "secretservice-session: $1 is not installed" >&2
    if [ "${CI:-}" = "true" ]; then
        exit 1
    fi
    exit 77
}

command -v dbus-run-session >/dev/null 2>&1 || missing dbus-run-session
command -v dbus-daemon >/dev/null 2>&1 || missing dbus-daemon
if [ "$mode" = keyring ]; then
    command -v gnome-keyring-daemon >/dev/null 2>&1 || missing gnome-keyring-daemon
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/wyl-secrets-XXXXXX")
trap 'rm -rf "$scratch"' EXIT INT TERM
mkdir -p "$scratch/home/.local/share" "$scratch/run"
chmod 700 "$scratch/run"
HOME=$scratch/home
XDG_DATA_HOME=$scratch/home/.local/share
XDG_RUNTIME_DIR=$scratch/run
# The keyring keeps its files here; the test looks through them for passwords in the clear
# before it ends.
WYL_TEST_SECRET_HOME=$scratch
export HOME XDG_DATA_HOME XDG_RUNTIME_DIR WYL_TEST_SECRET_HOME
# Nothing of the desktop session the test was started from may leak in, not even the desktop's
# proxy settings (libproxy reads them in place of the environment inside a desktop session).
unset DBUS_SESSION_BUS_ADDRESS GNOME_KEYRING_CONTROL SSH_AUTH_SOCK DISPLAY WAYLAND_DISPLAY \
    XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP DESKTOP_SESSION GNOME_DESKTOP_SESSION_ID \
    KDE_FULL_SESSION || true

case "$mode" in
keyring)
    # The daemon creates the login keyring with this password and leaves it unlocked; it ends
    # with the bus when the session is over.
    dbus-run-session -- sh -c \
        'printf wyltest | gnome-keyring-daemon --unlock --components=secrets >/dev/null && exec "$@"' \
        sh "$@"
    ;;
none)
    cat >"$scratch/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$scratch/run</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
    dbus-run-session --config-file="$scratch/bus.conf" -- "$@"
    ;;
*)
    echo "secretservice-session: unknown mode $mode" >&2
    exit 2
    ;;
esac
