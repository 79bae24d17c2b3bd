#!/usr/bin/env bash
# Installs what is missing, builds, starts plenora-server with its SQLite store,
# then the Plenora client pointed at it; the server stops when the client exits.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
build_dir="${PLENORA_BUILD_DIR:-$root/build}"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found. Run Plenora inside a virtual X server instead:" >&2
  echo "  xvfb-run -a $0" >&2
  exit 1
fi

data_dir="${XDG_DATA_HOME:-$HOME/.local/share}/plenora-server"
mkdir -p "$data_dir"
port="${PLENORA_PORT:-8080}"
"$build_dir/server/plenora-server" --listen "127.0.0.1:$port" --db "$data_dir/plenora-server.db" &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null || true' EXIT
"$build_dir/plenora" --server "http://127.0.0.1:$port"
