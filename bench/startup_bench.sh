#!/usr/bin/env bash
# Start-up cost of plenora against a bare Qt Quick Controls window, in one run on this machine:
#  - time from process start to the first rendered frame (each program quits on its first
#    frame; hyperfine reports the whole run, so both include their exit);
#  - resident memory once the login page is showing (plenora with empty folders ends on the
#    login page after the splash screen; the bare window after the same wait).
# Usage: bench/startup_bench.sh [build-dir]   (QT_QPA_PLATFORM defaults to offscreen)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-${PLENORA_BUILD_DIR:-$root/build}}"
plenora="$build/plenora"
bare="$build/bench/bare_quick_window"
runs="${RUNS:-15}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
folders=(--config-dir "$work/config" --data-dir "$work/data")

# Median wall time in milliseconds of `runs` executions of the command.
median_ms() {
  hyperfine --style none --warmup 2 --runs "$runs" --export-json "$work/run.json" "$*" >/dev/null
  python3 -c 'import json,sys; print("%.1f" % (json.load(open(sys.argv[1]))["results"][0]["median"] * 1000))' "$work/run.json"
}

# Resident memory in MiB of the command after `seconds` of running.
rss_mib() {
  local seconds="$1"; shift
  "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep "$seconds"
  local kib
  kib="$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")"
  kill "$pid"; wait "$pid" 2>/dev/null || true
  python3 -c "print('%.1f' % ($kib / 1024))"
}

first_bare="$(median_ms "$bare" --exit-after-first-frame)"
first_plenora="$(median_ms "$plenora" "${folders[@]}" --exit-after-first-frame)"
rss_bare="$(rss_mib 4 "$bare")"
rss_plenora="$(rss_mib 4 "$plenora" "${folders[@]}")"

ratio() { python3 -c "print('%.2f' % ($1 / $2))"; }
printf '%-32s %12s %12s %8s %8s\n' "measure" "bare window" "plenora" "ratio" "goal"
printf '%-32s %12s %12s %8s %8s\n' "start to first frame (ms)" "$first_bare" "$first_plenora" \
  "$(ratio "$first_plenora" "$first_bare")" "<= 1.3"
printf '%-32s %12s %12s %8s %8s\n' "resident memory, login (MiB)" "$rss_bare" "$rss_plenora" \
  "$(ratio "$rss_plenora" "$rss_bare")" "<= 1.5"
