#!/usr/bin/env bash
# HTTP load benchmark of plenora-server beside its yardsticks, in one run:
#   beast      this build of plenora-server;
#   httplib    plenora-server as it was on cpp-httplib (PLENORA_BASELINE_COMMIT, db46aab by
#              default), built in a temporary worktree that is removed on exit;
#   bare       bench/bare_beast_server: Boost.Beast answering the bytes of plenora-server's
#              cached reply, with nothing else behind it (cached reads); for the writes,
#              bench/bare_sqlite_inserts: task rows inserted straight into a copy of the beast
#              set-up's file with the server's SQLite settings, by 8 threads taking turns.
# Every instance serves a SQLite file seeded through its own set-up's API with 100 projects ×
# 5 actions × 5 sub-actions × 4 tasks, pinned to the processor cores in PLENORA_BENCH_SERVER_CPUS (0,1), wrk
# to those in PLENORA_BENCH_CLIENT_CPUS (2,3), one wrk thread each. Loads, with the desktop client's Accept-Encoding:
# cached GET /api/projects at 64, 1000 and 10000 keep-alive connections, the same with
# --reply-cache 0 (every request reads the database and builds its JSON) at 64, writes
# (bench/server_writes.lua) at 64, and last EVENT_STREAMS event streams (5000) of the seeded
# account open on the beast instance while its projects are renamed, timed from each write.
# A second account of 10,000 projects (no children) on a beast instance without reply cache
# gives GET /api/dashboard/stats beside the same at 100 projects (constant time: ratio near 1),
# then that instance's memory: with 10,000 idle connections, and after each of five bursts of
# BURST_SECONDS (10) of its whole project list at 64 connections.
# Each load runs REPEATS times (3), the set-ups taking turns, DURATION seconds each (5); the
# table gives the median requests/s with the range of the runs and the median 99th
# percentile latency with its range, then the cached reads' ratios taken within each run (to
# the bare server, and at 10000 against 64 connections). Prints numbers; never fails on them.
# Loopback only.
#
#   bench/server_http_load.sh [DURATION_SECONDS] [REPEATS] [EVENT_STREAMS] [BURST_SECONDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${PLENORA_BUILD_DIR:-$root/build}"
baseline_commit="${PLENORA_BASELINE_COMMIT:-db46aab}"
server_cpus="${PLENORA_BENCH_SERVER_CPUS:-0,1}"
client_cpus="${PLENORA_BENCH_CLIENT_CPUS:-2,3}"
# One wrk thread per client core: at 10000 connections two threads are the bottleneck
# themselves, and the server's figure would measure wrk.
client_threads="$(taskset -c "$client_cpus" nproc)"
duration="${1:-5}"
repeats="${2:-3}"
event_streams="${3:-5000}"
burst_seconds="${4:-10}"
accept_encoding="zstd, br, gzip, deflate"

command -v wrk >/dev/null || { echo "wrk is missing: apt-get install wrk (scripts/install-deps.sh)" >&2; exit 1; }
# 10000 connections on each side of loopback.
ulimit -n "$(ulimit -Hn)"
[ -d "$build_dir" ] || "$root/scripts/build.sh"
cmake --build "$build_dir" --target plenora-server plenora-server-seed bare_beast_server bare_sqlite_inserts \
  event_stream_latency >/dev/null

source "$root/bench/server_bench_setup.sh"

echo "== building plenora-server at $baseline_commit (cpp-httplib)"
build_baseline
declare -A binaries=([beast]="$build_dir/server/plenora-server" [httplib]="$baseline_binary")

# Seeds a database with a set-up's own binary, so that each reads a file of its own schema:
# sets the set-up's token and ids file (bench/server_writes.lua), and keeps the seeded
# account's first project and cached project list for the event streams and the bare server.
declare -A tokens
project_id=""
seed() {
  local setup="$1" ids="$work_dir/ids-$1"
  start "seed-$setup" "${binaries[$setup]}" --listen 127.0.0.1:0 --db "$work_dir/$setup.db"
  local url="http://127.0.0.1:$started_port" token
  token="$("$build_dir/server/plenora-server-seed" "$started_port" 100 5 5 4)"
  tokens[$setup]="$token"
  local actions
  actions=$(curl -s -H "Authorization: Bearer $token" "$url/api/projects" \
    | grep -oE '\{"id":[0-9]+,"project_id"' | grep -oE '[0-9]+' | sed "s|^|$url/api/actions/|")
  curl -s -H "Authorization: Bearer $token" $actions | grep -oE '\{"id":[0-9]+,"(sub_)?action_id"' \
    | sed -E 's/\{"id":([0-9]+),"sub_action_id"/task \1/; s/\{"id":([0-9]+),"action_id"/sub_action \1/' \
    | sed "s/^/$token /" >"$ids"
  if [ "$setup" = beast ]; then
    project_id=$(curl -s -H "Authorization: Bearer $token" "$url/api/projects" | grep -oE '"projects":\[\{"id":[0-9]+' | grep -oE '[0-9]+$')
    curl -s -H "Authorization: Bearer $token" -H "Accept-Encoding: $accept_encoding" -o "$work_dir/projects.gz" "$url/api/projects"
  fi
  kill "${pids[-1]}"; wait "${pids[-1]}" 2>/dev/null || true
  echo "$setup: $(grep -c ' task ' "$ids") tasks seeded"
}

echo "== seeding 100 projects x 5 actions x 5 sub-actions x 4 tasks for each set-up"
seed beast
seed httplib
tokens[bare]="${tokens[beast]}"
echo "cached reply of GET /api/projects: $(wc -c <"$work_dir/projects.gz") bytes in gzip"

declare -A ports
beast_pid=""
for setup in beast httplib; do
  for cache in cached uncached; do
    cp "$work_dir/$setup.db" "$work_dir/$setup-$cache.db"
    options=()
    [ "$cache" = uncached ] && options=(--reply-cache 0)
    start "$setup-$cache" "${binaries[$setup]}" --listen 127.0.0.1:0 --db "$work_dir/$setup-$cache.db" "${options[@]}"
    ports["$setup-$cache"]="$started_port"
    [ "$setup-$cache" = beast-cached ] && beast_pid="${pids[-1]}"
  done
done
start bare "$build_dir/bench/bare_beast_server" 0 "$work_dir/projects.gz" gzip
ports[bare-cached]="$started_port"

echo "== seeding 10000 projects for the memory and dashboard loads"
start large "${binaries[beast]}" --listen 127.0.0.1:0 --db "$work_dir/large.db" --reply-cache 0
ports[large]="$started_port"
large_pid="${pids[-1]}"
tokens[beast10k]="$("$build_dir/server/plenora-server-seed" "${ports[large]}" 10000 0 0 0)"
rss() { awk '/VmRSS/ { printf "%.0f MiB", $2 / 1024 }' "/proc/$1/status"; }

results="$work_dir/results"
: >"$results"
# One wrk run against a URL, with a wrk script and its argument when given: appends
# "load|setup|requests/s|p99 ms|failures" to the results.
measure() {
  local load="$1" setup="$2" url="$3" connections="$4" script="${5:-}" script_argument="${6:-}"
  local output="$work_dir/wrk.out" command=(wrk -t"$client_threads" -c"$connections" -d"${duration}s" --timeout 10s --latency
    -H "Authorization: Bearer ${tokens[$setup]}" -H "Accept-Encoding: $accept_encoding")
  if [ -n "$script" ]; then
    command+=(-s "$script" "$url" -- "$script_argument")
  else
    command+=("$url")
  fi
  taskset -c "$client_cpus" "${command[@]}" >"$output" 2>&1 || true
  awk -v load="$load" -v setup="$setup" '
    function ms(v) { if (v ~ /us$/) return v / 1000; if (v ~ /ms$/) return v + 0; if (v ~ /m$/) return v * 60000; return v * 1000 }
    /Requests\/sec/ { rps = $2 }
    $1 == "99%" { p99 = ms($2) }
    /Non-2xx/ { failed += $NF }
    /Socket errors/ { gsub(",", ""); failed += $4 + $6 + $8 + $10 }
    END { printf "%s|%s|%.0f|%.1f|%d\n", load, setup, rps, p99, failed }' "$output" >>"$results"
  tail -1 "$results"
}

for run in $(seq "$repeats"); do
  echo "== run $run of $repeats"
  for connections in 64 1000 10000; do
    for setup in beast httplib bare; do
      measure "cached GET /api/projects, $connections conn." "$setup" \
        "http://127.0.0.1:${ports[$setup-cached]}/api/projects" "$connections"
    done
  done
  for setup in beast httplib; do
    measure "uncached GET /api/projects, 64 conn." "$setup" "http://127.0.0.1:${ports[$setup-uncached]}/api/projects" 64
    measure "writes, 64 conn." "$setup" "http://127.0.0.1:${ports[$setup-cached]}" 64 "$root/bench/server_writes.lua" \
      "$work_dir/ids-$setup"
  done
  cp "$work_dir/beast.db" "$work_dir/inserts.db"
  inserts=$(taskset -c "$server_cpus" "$build_dir/bench/bare_sqlite_inserts" "$work_dir/inserts.db" "$duration" 8 \
    | awk '{ print $2 }')
  echo "writes, 64 conn.|bare|$inserts|0|0" | tee -a "$results"
  rm -f "$work_dir"/inserts.db*
  measure "uncached GET /api/dashboard/stats, 64 conn." beast \
    "http://127.0.0.1:${ports[beast-uncached]}/api/dashboard/stats" 64
  measure "uncached GET /api/dashboard/stats, 64 conn." beast10k "http://127.0.0.1:${ports[large]}/api/dashboard/stats" 64
done

echo
echo "== $event_streams event streams on beast while a project is renamed 50 times, 300 ms apart"
taskset -c "$client_cpus" "$build_dir/bench/event_stream_latency" "${ports[beast-cached]}" "${tokens[beast]}" "$project_id" \
  "$event_streams" 50 300 || echo "(the event streams could not be measured)"
echo "beast instance memory: $(rss "$beast_pid")"

echo
echo "== memory of the 10000-project instance (goals: 200 MiB with 10000 idle connections, 300 MiB after the bursts)"
echo "at rest: $(rss "$large_pid")"
idle=()
for _ in $(seq 10000); do
  exec {fd}<>"/dev/tcp/127.0.0.1/${ports[large]}" || break
  idle+=("$fd")
done
sleep 1
echo "with ${#idle[@]} idle connections: $(rss "$large_pid")"
for fd in "${idle[@]}"; do exec {fd}>&-; done
for burst in 1 2 3 4 5; do
  taskset -c "$client_cpus" wrk -t"$client_threads" -c64 -d"${burst_seconds}s" --timeout 10s -H "Authorization: Bearer ${tokens[beast10k]}" \
    -H "Accept-Encoding: $accept_encoding" "http://127.0.0.1:${ports[large]}/api/projects" \
    | awk '/Requests\/sec/ { printf "%s requests/s, ", $2 }'
  sleep 2
  echo "after burst $burst of ${burst_seconds}s of GET /api/projects (10000 projects): $(rss "$large_pid")"
done

echo
echo "== medians of $repeats runs of ${duration}s (range in brackets); beast/this: the beast set-up's requests/s over this one's"
echo "   (writes: bare is inserts/s; dashboard stats: beast has 100 projects, beast10k 10000)"
awk -F'|' "$awk_median"'
  {
    key = $1 SUBSEP $2
    if (!(key in count)) { order[++keys] = key }
    n = ++count[key]; rps[key, n] = $3; p99[key, n] = $4; failed[key] += $5
  }
  END {
    printf "%-38s %-8s %24s %-16s %8s %10s\n", "load", "set-up", "requests/s", "", "p99 ms", "failures"
    for (k = 1; k <= keys; k++) {
      key = order[k]; split(key, part, SUBSEP); n = count[key]
      for (i = 1; i <= n; i++) { r[i] = rps[key, i]; q[i] = p99[key, i] }
      mr = median(r, n); rl = low; rh = high
      mq = median(q, n); ql = low; qh = high
      medianRps[key] = mr; medianP99[key] = mq
      base = part[1] SUBSEP "beast"
      ratio = (part[2] != "beast" && (base in medianRps) && mr > 0) ? sprintf("beast/this %.2f", medianRps[base] / mr) : ""
      printf "%-38s %-8s %8.0f [%6.0f-%6.0f] %-16s %8.1f [%.1f-%.1f] %10d\n", part[1], part[2], mr, rl, rh, ratio, mq, ql,
             qh, failed[key]
    }
  }' "$results"

# The host is shared: a ratio taken within one run (the set-ups measured seconds apart) moves
# less than the ratio of medians, whose runs may have met different loads.
echo
echo "== ratios within each run, median [range] of the $repeats runs"
awk -F'|' "$awk_median"'
  function report(label, numerator, denominator, column,   n, i, r) {
    n = 0
    for (i = 1; i <= count[numerator] && i <= count[denominator]; i++)
      if (value[denominator, i, column] > 0) r[++n] = value[numerator, i, column] / value[denominator, i, column]
    if (n > 0) { m = median(r, n); printf "%-62s %5.2f [%.2f-%.2f]\n", label, m, low, high }
  }
  { key = $1 "|" $2; n = ++count[key]; value[key, n, 3] = $3; value[key, n, 4] = $4 }
  END {
    cached = "cached GET /api/projects, "
    for (c = 1; c <= 3; c++) {
      connections = c == 1 ? 64 : c == 2 ? 1000 : 10000
      load = cached connections " conn."
      report("cached reads at " connections ", beast/bare requests/s", load "|beast", load "|bare", 3)
      report("cached reads at " connections ", beast/bare p99", load "|beast", load "|bare", 4)
    }
    report("cached reads, beast at 10000 / beast at 64 connections", cached "10000 conn.|beast", cached "64 conn.|beast", 3)
    report("cached reads, bare at 10000 / bare at 64 connections", cached "10000 conn.|bare", cached "64 conn.|bare", 3)
  }' "$results"
