#!/usr/bin/env bash
# The two uncached reads that cost the most processor time per request, measured on this build
# of plenora-server and on a baseline build (PLENORA_BASELINE_COMMIT, 69dc134 by default: the
# server before the project list was streamed and the dashboard counts kept per user), side by
# side in one run. The baseline is built in a temporary worktree that is removed on exit.
# Both instances run with --reply-cache 0, so that every request reads the database and
# writes its JSON, pinned to the cores in PLENORA_BENCH_SERVER_CPUS (0,1), wrk to those in
# PLENORA_BENCH_CLIENT_CPUS (2,3). Each set-up seeds its own SQLite file through its own API:
#   - 100 projects x 5 actions x 5 sub-actions x 4 tasks: GET /api/projects at 64 keep-alive
#     connections with the desktop client's Accept-Encoding (gzip, 184 KB before compression);
#   - accounts of 10 and of 10,000 projects (no children), and the first account (12,500 tasks,
#     about a third of them overdue): GET /api/dashboard/stats, once at one connection (the mean
#     latency is the time of one call) and once at 64 connections.
# Each load runs REPEATS times (5), the set-ups taking turns, DURATION seconds each (5); the
# table gives the median with the range of the runs. Prints numbers; never fails on them.
# Loopback only.
#
#   bench/server_list_stats_load.sh [DURATION_SECONDS] [REPEATS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${PLENORA_BUILD_DIR:-$root/build}"
baseline_commit="${PLENORA_BASELINE_COMMIT:-69dc134}"
server_cpus="${PLENORA_BENCH_SERVER_CPUS:-0,1}"
client_cpus="${PLENORA_BENCH_CLIENT_CPUS:-2,3}"
duration="${1:-5}"
repeats="${2:-5}"
accept_encoding="zstd, br, gzip, deflate"

command -v wrk >/dev/null || { echo "wrk is missing: apt-get install wrk (scripts/install-deps.sh)" >&2; exit 1; }
[ -d "$build_dir" ] || "$root/scripts/build.sh"
cmake --build "$build_dir" --target plenora-server plenora-server-seed >/dev/null

source "$root/bench/server_bench_setup.sh"

echo "== building plenora-server at $baseline_commit"
build_baseline
declare -A binaries=([this]="$build_dir/server/plenora-server" [baseline]="$baseline_binary")
setups=(this baseline)

# Starts a set-up's server, without reply cache, on its own database.
start_setup() {
  local name="$1" setup="$2"
  start "$name" "${binaries[$setup]}" --listen 127.0.0.1:0 --db "$work_dir/$setup.db" --reply-cache 0
}

declare -A ports tokens
echo "== seeding each set-up: 100 projects x 5 x 5 x 4, and accounts of 10 and 10000 projects"
for setup in "${setups[@]}"; do
  start_setup "$setup" "$setup"
  ports[$setup]="$started_port"
  tokens[$setup-list]="$("$build_dir/server/plenora-server-seed" "$started_port" 100 5 5 4)"
  tokens[$setup-10]="$("$build_dir/server/plenora-server-seed" "$started_port" 10 0 0 0)"
  tokens[$setup-10000]="$("$build_dir/server/plenora-server-seed" "$started_port" 10000 0 0 0)"
done
for setup in "${setups[@]}"; do
  url="http://127.0.0.1:${ports[$setup]}"
  # The same list from both: the bytes differ only in ids and times.
  curl -s -H "Authorization: Bearer ${tokens[$setup-list]}" "$url/api/projects" | wc -c \
    | sed "s/^/$setup: list of 100 projects, bytes: /"
  for size in 10 10000; do
    curl -s -H "Authorization: Bearer ${tokens[$setup-$size]}" "$url/api/dashboard/stats" \
      | grep -oE '"total_projects":[0-9]+' | sed "s/^/$setup: $size projects: /"
  done
done

results="$work_dir/results"
: >"$results"
# One wrk run: appends "load|setup|requests/s|p99 ms|mean ms|failures" to the results.
measure() {
  local load="$1" setup="$2" token="$3" path="$4" connections="$5" threads=2
  [ "$connections" = 1 ] && threads=1
  local output="$work_dir/wrk.out"
  taskset -c "$client_cpus" wrk -t"$threads" -c"$connections" -d"${duration}s" --timeout 10s --latency \
    -H "Authorization: Bearer $token" -H "Accept-Encoding: $accept_encoding" \
    "http://127.0.0.1:${ports[$setup]}$path" >"$output" 2>&1 || true
  awk -v load="$load" -v setup="$setup" '
    function ms(v) { if (v ~ /us$/) return v / 1000; if (v ~ /ms$/) return v + 0; if (v ~ /m$/) return v * 60000; return v * 1000 }
    /Requests\/sec/ { rps = $2 }
    $1 == "Latency" && $2 ~ /^[0-9]/ { mean = ms($2) }
    $1 == "99%" { p99 = ms($2) }
    /Non-2xx/ { failed += $NF }
    /Socket errors/ { gsub(",", ""); failed += $4 + $6 + $8 + $10 }
    END { printf "%s|%s|%.0f|%.2f|%.3f|%d\n", load, setup, rps, p99, mean, failed }' "$output" >>"$results"
  tail -1 "$results"
}

for run in $(seq "$repeats"); do
  echo "== run $run of $repeats"
  for setup in "${setups[@]}"; do
    measure "uncached GET /api/projects (100), 64 conn." "$setup" "${tokens[$setup-list]}" /api/projects 64
  done
  for size in 10 10000 list; do
    label="$size projects"
    [ "$size" = list ] && label="100 projects, 12500 tasks"
    for connections in 1 64; do
      for setup in "${setups[@]}"; do
        measure "stats, $label, $connections conn." "$setup" "${tokens[$setup-$size]}" /api/dashboard/stats \
          "$connections"
      done
    done
  done
done

echo
echo "== medians of $repeats runs of ${duration}s (range in brackets); this/baseline: requests/s of this build over the baseline's"
awk -F'|' "$awk_median"'
  {
    key = $1 SUBSEP $2
    if (!(key in count)) { order[++keys] = key }
    n = ++count[key]; rps[key, n] = $3; p99[key, n] = $4; mean[key, n] = $5; failed[key] += $6
  }
  END {
    printf "%-42s %-9s %24s %-20s %20s %22s %8s\n", "load", "set-up", "requests/s", "", "p99 ms", "mean ms", "failures"
    for (k = 1; k <= keys; k++) {
      key = order[k]; split(key, part, SUBSEP); n = count[key]
      for (i = 1; i <= n; i++) { r[i] = rps[key, i]; q[i] = p99[key, i]; m[i] = mean[key, i] }
      mr = median(r, n); rl = low; rh = high
      mq = median(q, n); ql = low; qh = high
      mm = median(m, n); ml = low; mh = high
      medianRps[key] = mr
      other = part[1] SUBSEP "this"
      ratio = (part[2] == "baseline" && (other in medianRps) && mr > 0) ? sprintf("this/baseline %.2f", medianRps[other] / mr) : ""
      printf "%-42s %-9s %8.0f [%6.0f-%6.0f] %-20s %7.1f [%.1f-%.1f] %9.3f [%.3f-%.3f] %8d\n", part[1], part[2], mr, rl, rh,
             ratio, mq, ql, qh, mm, ml, mh, failed[key]
      if (part[1] ~ /projects, 1 conn/) small[part[2], part[1] ~ /10000/ ? "large" : "small"] = mm
    }
    print ""
    print "one call of GET /api/dashboard/stats at one connection, 10000 projects over 10 (constant time: near 1):"
    for (s = 1; s <= 2; s++) {
      setup = s == 1 ? "this" : "baseline"
      if (small[setup, "small"] > 0)
        printf "  %-9s %.3f ms / %.3f ms = %.2f\n", setup, small[setup, "large"], small[setup, "small"],
               small[setup, "large"] / small[setup, "small"]
    }
  }' "$results"
