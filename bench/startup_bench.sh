#!/usr/bin/env bash
# Start-up cost of plenora against a bare Qt Quick Controls window, in one run on this machine:
#  - time from process start to the first rendered frame: each program prints a line when its
#    first frame is on screen (hidden option --exit-after-first-frame) and the time from the
#    launch to that line is taken; median of RUNS launches;
#  - resident memory once the login page shows (plenora with empty folders reaches it after
#    the splash screen; the bare window is read after the same wait).
# Usage: bench/startup_bench.sh [build-dir]   (QT_QPA_PLATFORM defaults to offscreen)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-${PLENORA_BUILD_DIR:-$root/build}}"
plenora="$build/plenora"
bare="$build/bench/bare_quick_window"
runs="${RUNS:-21}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
folders=(--config-dir "$work/config" --data-dir "$work/data")

# Median milliseconds from launch to the "first frame" line, over `runs` launches (two
# launches first to warm the caches).
first_frame_ms() {
  python3 - "$runs" "$@" <<'PY'
import statistics, subprocess, sys, time
runs, command = int(sys.argv[1]), sys.argv[2:]
samples = []
for attempt in range(runs + 2):
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    line = process.stdout.readline()
    elapsed = (time.perf_counter() - start) * 1000
    process.wait(timeout=30)
    if line.strip() != b"first frame":
        sys.exit("no first frame from " + command[0])
    if attempt >= 2:
        samples.append(elapsed)
print("%.1f" % statistics.median(samples))
PY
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

first_bare="$(first_frame_ms "$bare" --exit-after-first-frame)"
first_plenora="$(first_frame_ms "$plenora" "${folders[@]}" --exit-after-first-frame)"
rss_bare="$(rss_mib 4 "$bare")"
rss_plenora="$(rss_mib 4 "$plenora" "${folders[@]}")"

ratio() { python3 -c "print('%.2f' % ($1 / $2))"; }
printf '%-32s %12s %12s %8s %8s\n' "measure" "bare window" "plenora" "ratio" "goal"
printf '%-32s %12s %12s %8s %8s\n' "start to first frame (ms)" "$first_bare" "$first_plenora" \
  "$(ratio "$first_plenora" "$first_bare")" "<= 1.3"
printf '%-32s %12s %12s %8s %8s\n' "resident memory, login (MiB)" "$rss_bare" "$rss_plenora" \
  "$(ratio "$rss_plenora" "$rss_bare")" "<= 1.5"
