#!/usr/bin/env bash
# The client's memory once signed in, side by side with a bare Qt Quick Controls window in one
# run, against the project's goals: with 10,000 projects (5 actions each) at most 120 MiB on
# the project list and never above 150 MiB while the pages load, with 1,000 projects at most
# 80 MiB, no frame over 16 ms while the replies are read, and with the account's replica of
# 10,000 projects open at most 1.1 times the memory of the same pages without a replica.
#
# A plenora-server on a free loopback port over a throwaway SQLite file is seeded through its
# API (plenora-server-seed) with three accounts: no project, 1,000 and 10,000 projects of 5
# actions. Then, RUNS times in turn, the bare window's resident memory is read SETTLE ms after
# its first frame, and signed_in_memory_probe runs the client's start-up, login page, home page
# and project list for each account over empty folders (see that file for what each figure
# is), and once more for 10,000 projects without a replica (--without-replica). Each line
# gives the median over the runs and the spread (lowest to highest).
# Usage: bench/signed_in_memory_bench.sh [build-dir]   (QT_QPA_PLATFORM defaults to offscreen;
#        RUNS=5 SETTLE=3000 by default)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-${PLENORA_BUILD_DIR:-$root/build}}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
runs="${RUNS:-5}"
settle="${SETTLE:-3000}"

work="$(mktemp -d)"
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && { kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT

"$build/server/plenora-server" --listen 127.0.0.1:0 --db "$work/server.db" >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do
  grep -q "listening on" "$work/server.log" && break
  sleep 0.1
done
url="$(grep -o 'http://127.0.0.1:[0-9]*' "$work/server.log")" || { echo "the server did not start" >&2; exit 1; }
sets=(0 1000 10000)
for projects in "${sets[@]}"; do
  "$build/server/plenora-server-seed" "${url##*:}" "$projects" 5 0 0 >"$work/token-$projects"
done

python3 - "$build" "$url" "$work" "$runs" "$settle" "${sets[@]}" <<'PY'
import os, shutil, statistics, subprocess, sys, time

build, url, work, runs, settle = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5])
sets = [int(s) for s in sys.argv[6:]]
deadline = 120

def bare_rss():
    process = subprocess.Popen([os.path.join(build, "bench/bare_quick_window"), "--report-start-up"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    process.stdout.readline()
    time.sleep(settle / 1000)
    with open("/proc/%d/status" % process.pid) as status:
        rss = next(int(line.split()[1]) for line in status if line.startswith("VmRSS:")) / 1024
    process.kill()
    process.wait(timeout=deadline)
    return rss

# Each account with the replica, and the largest once more without it.
rows = [(projects, True) for projects in sets] + [(max(sets), False)]

def probe(projects, replica):
    folders = os.path.join(work, "client")
    shutil.rmtree(folders, ignore_errors=True)
    token = open(os.path.join(work, "token-%d" % projects)).read().strip()
    line = subprocess.run([os.path.join(build, "bench/signed_in_memory_probe"), "--server", url, "--token", token,
                           "--projects", str(projects), "--config-dir", os.path.join(folders, "config"),
                           "--data-dir", os.path.join(folders, "data"), "--settle", str(settle)]
                          + ([] if replica else ["--without-replica"]),
                          capture_output=True, timeout=deadline, check=True).stdout.decode().split()
    return {key: float(value) for key, value in (field.split("=") for field in line)}

bare = []
figures = {row: [] for row in rows}
for _ in range(runs):
    bare.append(bare_rss())
    for row in rows:
        figures[row].append(probe(*row))

def cell(values):
    return "%.1f (%.1f–%.1f)" % (statistics.median(values), min(values), max(values))

print("%d runs each; memory read %d ms after a page's data shows; median (lowest–highest)" % (runs, settle))
print("bare Qt Quick Controls window, resident: %s MiB" % cell(bare))
columns = [("login", "login page MiB"), ("home", "home page MiB"), ("list", "project list MiB"),
           ("peak", "peak loading MiB"), ("home_longest_ms", "home longest ms"), ("list_longest_ms", "list longest ms"),
           ("reload_longest_ms", "reload longest ms"), ("threads", "threads"), ("replica_file", "replica file MiB")]
print("%-18s" % "projects" + "".join("%22s" % title for _, title in columns))
for row in rows:
    print("%-18s" % ("%d%s" % (row[0], "" if row[1] else " no replica"))
          + "".join("%22s" % cell([run[key] for run in figures[row]]) for key, _ in columns))
print("list / bare window: " + ", ".join("%d projects %.2f" % (p, statistics.median([r["list"] for r in figures[(p, True)]])
                                                                     / statistics.median(bare)) for p in sets))

def verdict(value, goal, unit):
    return "%.1f %s (<= %g: %s)" % (value, unit, goal, "met" if value <= goal else "MISSED")
median = lambda projects, key: statistics.median([run[key] for run in figures[(projects, True)]])
# Each run's ratio, with and without the replica measured side by side in that run.
ratios = {key: [with_run[key] / without_run[key] for with_run, without_run in
                zip(figures[(max(sets), True)], figures[(max(sets), False)])] for key in ("home", "list", "peak")}
print("10,000 projects, with / without the replica, per run: "
      + ", ".join("%s %s" % (key, "%.3f (%.3f–%.3f)" % (statistics.median(values), min(values), max(values)))
                  for key, values in ratios.items()))
print("goals:")
print("  10,000 projects, on the list:      " + verdict(median(10000, "list"), 120, "MiB"))
print("  10,000 projects, peak loading:     " + verdict(median(10000, "peak"), 150, "MiB"))
print("  1,000 projects, on the list:       " + verdict(median(1000, "list"), 80, "MiB"))
print("  10,000 projects, longest frame:    home " + verdict(median(10000, "home_longest_ms"), 16, "ms")
      + ", list " + verdict(median(10000, "list_longest_ms"), 16, "ms")
      + ", list reload " + verdict(median(10000, "reload_longest_ms"), 16, "ms"))
ratio_verdict = lambda value: "%.3f× (<= 1.1: %s)" % (value, "met" if value <= 1.1 else "MISSED")
print("  10,000 projects, replica / none:   list " + ratio_verdict(statistics.median(ratios["list"]))
      + ", home " + ratio_verdict(statistics.median(ratios["home"])))
PY
