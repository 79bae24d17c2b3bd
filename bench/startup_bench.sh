#!/usr/bin/env bash
# Start-up cost of plenora against a bare Qt Quick Controls window, in one run on this machine:
#  - time from process start to the first rendered frame: each program prints a line as its
#    first frame is swapped (hidden option --exit-after-first-frame) and the time from the
#    launch to that line is taken; the two programs are launched in turn, RUNS times each;
#    median and fastest launch;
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

# Milliseconds from launch to the "first frame" line of each program, launched in turn
# (bare, plenora, bare, ...) so that both see the same machine load; RUNS launches each after
# two warm-up rounds. Prints "bare_median plenora_median bare_min plenora_min".
first_frame_ms() {
  python3 - "$runs" "$bare" "$plenora" "${folders[@]}" <<'PY'
import statistics, subprocess, sys, time
runs, bare, plenora, folders = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4:]
commands = [[bare, "--exit-after-first-frame"], [plenora, *folders, "--exit-after-first-frame"]]
samples = [[], []]
for round in range(runs + 2):
    for which, command in enumerate(commands):
        start = time.perf_counter()
        process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                   stdin=subprocess.DEVNULL)
        line = process.stdout.readline()
        elapsed = (time.perf_counter() - start) * 1000
        process.wait(timeout=30)
        if line.strip() != b"first frame":
            sys.exit("no first frame from " + command[0])
        if round >= 2:
            samples[which].append(elapsed)
print("%.1f %.1f %.1f %.1f" % (statistics.median(samples[0]), statistics.median(samples[1]),
                               min(samples[0]), min(samples[1])))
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

read -r first_bare first_plenora fastest_bare fastest_plenora < <(first_frame_ms)
rss_bare="$(rss_mib 4 "$bare")"
rss_plenora="$(rss_mib 4 "$plenora" "${folders[@]}")"

ratio() { python3 -c "print('%.2f' % ($1 / $2))"; }
printf '%-32s %12s %12s %8s %8s\n' "measure" "bare window" "plenora" "ratio" "goal"
printf '%-32s %12s %12s %8s %8s\n' "start to first frame (ms)" "$first_bare" "$first_plenora" \
  "$(ratio "$first_plenora" "$first_bare")" "<= 1.3"
printf '%-32s %12s %12s %8s\n' "  fastest launch (ms)" "$fastest_bare" "$fastest_plenora" \
  "$(ratio "$fastest_plenora" "$fastest_bare")"
printf '%-32s %12s %12s %8s %8s\n' "resident memory, login (MiB)" "$rss_bare" "$rss_plenora" \
  "$(ratio "$rss_plenora" "$rss_bare")" "<= 1.5"
