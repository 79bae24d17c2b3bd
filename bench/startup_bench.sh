#!/usr/bin/env bash
# Start-up cost of plenora against a bare Qt Quick Controls window, side by side in one run on
# this machine, against the project's goals:
#  - time from process start to the first rendered frame (goal: at most 1.1 times the bare
#    window's): each program prints a line as its first frame is swapped (hidden option
#    --exit-after-first-frame) and the time from the launch to that line is taken;
#  - time from process start to a usable login page: plenora with empty folders shows its
#    splash screen, then the login page; the hidden option --report-start-up prints a line once
#    that page is in place, its transition over, and drawn (the bare window's page is ready with
#    its first frame);
#  - resident memory on the login page (goal: at most 1.25 times the bare window's), read
#    SETTLE seconds after the page is ready, with the peak until then and the thread count.
# The two programs are launched in turn (bare, plenora, bare, ...) so that both see the same
# machine load: ROUNDS rounds of RUNS first-frame launches and MEMORY_RUNS login-page launches
# each, after two warm-up rounds. Each line gives the median over every launch, the ratio of
# the medians, and the spread of that ratio over the rounds (lowest to highest round).
# Usage: bench/startup_bench.sh [build-dir]   (QT_QPA_PLATFORM defaults to offscreen;
#        ROUNDS=3 RUNS=21 MEMORY_RUNS=5 SETTLE=2 by default)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-${PLENORA_BUILD_DIR:-$root/build}}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 - "$build/bench/bare_quick_window" "$build/plenora" "$work" \
  "${ROUNDS:-3}" "${RUNS:-21}" "${MEMORY_RUNS:-5}" "${SETTLE:-2}" <<'PY'
import os, shutil, statistics, subprocess, sys, time

bare, plenora, work = sys.argv[1:4]
rounds, runs, memory_runs, settle = int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6]), float(sys.argv[7])
launch_deadline = 30

def command(which, *options):
    if which == 0:
        return [bare, *options]
    # Empty folders at each launch: no settings, no session, the login page after the splash.
    shutil.rmtree(os.path.join(work, "config"), ignore_errors=True)
    shutil.rmtree(os.path.join(work, "data"), ignore_errors=True)
    return [plenora, "--config-dir", os.path.join(work, "config"), "--data-dir", os.path.join(work, "data"), *options]

def launch(arguments):
    return subprocess.Popen(arguments, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)

def expect(process, start, prefix):
    line = process.stdout.readline().decode()
    if not line.startswith(prefix):
        process.kill()
        sys.exit("no '%s' line from %s" % (prefix, process.args[0]))
    return (time.perf_counter() - start) * 1000

def status(pid):
    fields = {}
    with open("/proc/%d/status" % pid) as status_file:
        for line in status_file:
            name, _, value = line.partition(":")
            fields[name] = value.split()[0] if value.split() else ""
    return int(fields["VmRSS"]) / 1024, int(fields["VmHWM"]) / 1024, int(fields["Threads"])

def first_frame(which):
    start = time.perf_counter()
    process = launch(command(which, "--exit-after-first-frame"))
    elapsed = expect(process, start, "first frame")
    process.wait(timeout=launch_deadline)
    return {"first frame (ms)": elapsed}

def login_page(which):
    start = time.perf_counter()
    process = launch(command(which, "--report-start-up"))
    expect(process, start, "first frame")
    ready = expect(process, start, "page ready")
    time.sleep(settle)
    rss, peak, threads = status(process.pid)
    process.kill()
    process.wait(timeout=launch_deadline)
    return {"usable login page (ms)": ready, "resident, login page (MiB)": rss,
            "peak resident (MiB)": peak, "threads": threads}

samples = [dict(), dict()]          # measure -> [per round [values]]
def record(which, round_index, values):
    for name, value in values.items():
        per_round = samples[which].setdefault(name, [[] for _ in range(rounds)])
        per_round[round_index].append(value)

for warm_up in range(2):
    for which in (0, 1):
        first_frame(which)
for round_index in range(rounds):
    for _ in range(runs):
        for which in (0, 1):
            record(which, round_index, first_frame(which))
    for _ in range(memory_runs):
        for which in (0, 1):
            record(which, round_index, login_page(which))

goals = {"first frame (ms)": 1.1, "resident, login page (MiB)": 1.25}
print("%d rounds: %d first-frame launches and %d login-page launches of each program per round; "
      "memory read %.1f s after the page is ready" % (rounds, runs, memory_runs, settle))
print("%-28s %12s %12s %7s %15s %8s" % ("measure (median)", "bare window", "plenora", "ratio", "round spread", "goal"))
for name in samples[0]:
    bare_all = [v for r in samples[0][name] for v in r]
    plenora_all = [v for r in samples[1][name] for v in r]
    ratio = statistics.median(plenora_all) / statistics.median(bare_all)
    round_ratios = [statistics.median(p) / statistics.median(b) for b, p in zip(samples[0][name], samples[1][name])]
    goal = goals.get(name)
    print("%-28s %12.1f %12.1f %7.2f %7.2f – %5.2f %8s" % (
        name, statistics.median(bare_all), statistics.median(plenora_all), ratio, min(round_ratios),
        max(round_ratios), ("<= %.2f %s" % (goal, "met" if ratio <= goal else "MISSED")) if goal else ""))
PY
