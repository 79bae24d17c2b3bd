#!/bin/sh
# Runs a test command with an unlocked GNOME keyring as its Secret Service, in a throw-away
# home. Meant to run inside its own D-Bus session: dbus-run-session -- sh with_secret_service.sh CMD...
set -eu
home="$(mktemp -d)"
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf 'plenora-test' | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
keyring=$!
trap 'kill "$keyring" 2>/dev/null || true; wait "$keyring" 2>/dev/null || true; rm -rf "$home"' EXIT
tries=0
until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'; do
  tries=$((tries + 1))
  if [ "$tries" -gt 50 ]; then
    echo "the keyring did not start" >&2
    exit 1
  fi
  sleep 0.1
done
PLENORA_SECRET_SERVICE=1 "$@"
