#!/usr/bin/env bash
# Load benchmark of plenora-server: seeds a fresh database with 100 projects × 5 actions ×
# 5 sub-actions × 4 tasks through the API, then runs wrk with 64 connections against
# GET /api/projects and GET /api/dashboard/stats, first as the server runs by default
# (replies reused while the data is unchanged), then with --reply-cache 0, where every
# request reads the store and builds its JSON. Prints numbers; never fails on them.
# Loopback only; every run is bounded by its duration.
#
#   bench/server_load.sh [DURATION_SECONDS]      (default 15)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${PLENORA_BUILD_DIR:-$root/build}"
duration="${1:-15}"
connections=64
threads=2

command -v wrk >/dev/null || { echo "wrk is missing: apt-get install wrk (scripts/install-deps.sh)" >&2; exit 1; }
[ -d "$build_dir" ] || "$root/scripts/build.sh"
cmake --build "$build_dir" --target plenora-server plenora-server-seed >/dev/null

work_dir="$(mktemp -d)"
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
  rm -rf "$work_dir"
}
trap cleanup EXIT

start_server() {
  "$build_dir/server/plenora-server" --listen 127.0.0.1:0 --db "$work_dir/bench.db" "$@" >"$work_dir/server.out" &
  server_pid=$!
  for _ in $(seq 100); do grep -q listening "$work_dir/server.out" 2>/dev/null && break; sleep 0.1; done
  url="$(sed -n 's/^plenora-server listening on //p' "$work_dir/server.out")"
  port="${url##*:}"
  [ -n "$port" ] || { echo "plenora-server did not start" >&2; exit 1; }
}

stop_server() {
  kill "$server_pid" && wait "$server_pid" || true
  server_pid=""
}

load() {
  for path in /api/projects /api/dashboard/stats; do
    size=$(curl -s -H "Authorization: Bearer $token" "$url$path" | wc -c)
    echo
    echo "== GET $path ($size bytes), $connections connections, $threads wrk threads, ${duration}s"
    wrk -t"$threads" -c"$connections" -d"${duration}s" --latency \
      -H "Authorization: Bearer $token" "$url$path" \
      | grep -E "Requests/sec|Transfer/sec|Latency|50%|90%|99%|requests in|Non-2xx|Socket errors"
  done
}

start_server
echo "== seeding 100 projects x 5 actions x 5 sub-actions x 4 tasks through the API"
start=$(date +%s.%N)
token="$("$build_dir/server/plenora-server-seed" "$port" 100 5 5 4)"
end=$(date +%s.%N)
# registration, projects, actions, sub-actions, tasks, and the completion of one task in three
requests=$((1 + 100 + 500 + 2500 + 10000 + (10000 + 2) / 3))
awk -v s="$start" -v e="$end" -v n="$requests" \
  'BEGIN { printf "seeded in %.1f s (%d write requests, %.0f requests/s over 4 connections)\n", e - s, n, n / (e - s) }'
printf "database: %s KiB\n" "$(( $(cat "$work_dir"/bench.db* | wc -c) / 1024 ))"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg 2>/dev/null || echo unknown)"

echo
echo "######## default settings"
load
stop_server

echo
echo "######## --reply-cache 0 (every request reads the store and builds its JSON)"
start_server --reply-cache 0
load
