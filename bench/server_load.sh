#!/usr/bin/env bash
# Load benchmark of plenora-server, in three set-ups measured in the same run:
#   SQLite                    one instance on its own database file (the default set-up);
#   PostgreSQL                one instance on a throwaway PostgreSQL cluster;
#   2 × PostgreSQL + haproxy  two instances on one PostgreSQL database behind haproxy,
#                             configured by a copy of server/deploy/haproxy.cfg.
# Each set-up starts from an empty database, seeds 100 projects × 5 actions × 5 sub-actions ×
# 4 tasks through the API, then runs wrk with 64 connections against GET /api/projects and
# GET /api/dashboard/stats, with the Accept-Encoding of the desktop client, first as the server
# runs by default (replies reused while the data is unchanged), then with --reply-cache 0,
# where every request reads the database and builds its JSON; last come write loads
# (bench/server_writes.lua: task edits, completions and reopenings, creations) from the
# seeded account alone, then spread over 8 accounts as a team's would be. A table sets the
# set-ups side by side at the end.
#
# The instances share the machine with their database, and so its connections, as the README
# advises: about 4 per processor core that the benchmark may use (nproc, which follows
# taskset) between several instances, at most 8 (the default) each. On 2 cores two instances
# take 4 each; from 4 cores on, 8 each, as one instance does (--db-connections).
# Before each load the database catches up with its upkeep (VACUUM ANALYZE and CHECKPOINT
# on PostgreSQL, a WAL checkpoint on SQLite), and a set-up's PostgreSQL database is dropped
# once it is measured, so that no set-up pays for the work another left behind.
#
# The cluster keeps fsync and synchronous_commit on, as a deployment that must not lose an
# acknowledged write would (PLENORA_PG_SYNCHRONOUS_COMMIT=off measures without waiting for
# the disk at each commit, SQLite's own guarantee); it listens on a free loopback port, runs as `nobody` when the
# script runs as root, and is removed on exit. The server connects as a role that owns its
# database and holds no other privilege. Set-ups whose tools are missing (PostgreSQL in
# PLENORA_PG_BIN, haproxy) are skipped with a message.
#
# Prints numbers; never fails on them. Loopback only; every run is bounded by its duration.
#
#   bench/server_load.sh [DURATION_SECONDS]      (default 15)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${PLENORA_BUILD_DIR:-$root/build}"
pg_bin="${PLENORA_PG_BIN:-/usr/lib/postgresql/15/bin}"
# "off" trades the last few hundred milliseconds of acknowledged writes on a crash of the
# machine (never the database's consistency) for commits that do not wait for the disk:
# the guarantee SQLite gives with synchronous=NORMAL.
pg_synchronous_commit="${PLENORA_PG_SYNCHRONOUS_COMMIT:-on}"
duration="${1:-15}"
connections=64
threads=2
# What the desktop client's HTTP stack (Debian's Qt 6) asks for.
accept_encoding="zstd, br, gzip, deflate"
# Database connections of the instances of a set-up between them, and at most of each one.
cores="$(nproc)"
database_connections=$((4 * cores))
connections_per_instance=8
# Two instances with their pools, the script's own psql sessions, and room to spare.
pg_max_connections=50

command -v wrk >/dev/null || { echo "wrk is missing: apt-get install wrk (scripts/install-deps.sh)" >&2; exit 1; }
[ -d "$build_dir" ] || "$root/scripts/build.sh"
cmake --build "$build_dir" --target plenora-server plenora-server-seed >/dev/null
server_binary="$build_dir/server/plenora-server"

work_dir="$(mktemp -d)"
pg_dir=""
server_pids=()
haproxy_pid=""

as_cluster_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}

stop_instances() {
  local pid
  for pid in "${server_pids[@]}" $haproxy_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  server_pids=()
  haproxy_pid=""
}

cleanup() {
  stop_instances
  if [ -n "$pg_dir" ]; then
    as_cluster_owner "$pg_bin/pg_ctl" -D "$pg_dir/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$pg_dir"
  fi
  rm -rf "$work_dir"
}
trap cleanup EXIT

# A port below Linux's ephemeral range, so that no outgoing connection takes it meanwhile.
free_port() {
  local port
  for _ in $(seq 50); do
    port=$((10000 + RANDOM % 20000))
    [ -z "$(ss -Hltn "sport = :$port" 2>/dev/null)" ] && { echo "$port"; return 0; }
  done
  return 1
}

# Database connections of each of $1 instances: one instance keeps the default.
instance_connections() {
  local share=$((database_connections / $1))
  if [ "$1" -eq 1 ] || [ "$share" -gt "$connections_per_instance" ]; then
    share=$connections_per_instance
  fi
  echo $((share > 0 ? share : 1))
}

# Starts one instance on a free port with the given database (a file path, or "" to take
# PLENORA_DB_URL from the environment) and extra options; appends its port to instance_ports.
start_instance() {
  local db="$1"; shift
  local out="$work_dir/server-${#server_pids[@]}.out"
  local db_option=()
  [ -n "$db" ] && db_option=(--db "$db")
  (cd "$work_dir" && exec "$server_binary" --listen 127.0.0.1:0 "${db_option[@]}" "$@") >"$out" 2>"$out.err" &
  server_pids+=($!)
  for _ in $(seq 100); do grep -q listening "$out" 2>/dev/null && break; sleep 0.1; done
  local url
  url="$(sed -n 's/^plenora-server listening on //p' "$out")"
  if [ -z "$url" ]; then
    echo "plenora-server did not start: $(head -c 300 "$out.err")" >&2
    return 1
  fi
  instance_ports+=("${url##*:}")
}

# Starts haproxy on a copy of the sample configuration, its frontend and servers moved to
# this run's ports, without the lines that need root or the system's log socket.
start_haproxy() {
  local front_port="$1"; shift
  local config="$work_dir/haproxy.cfg" servers="" index=0 port
  for port in "$@"; do
    index=$((index + 1))
    servers+="    server plenora$index 127.0.0.1:$port check"$'\n'
  done
  # The sample's server lines give way to this run's, where the first of them stood.
  sed -E -e '/^\s*(chroot|user|group|stats socket|log \/dev\/log)\b/d' \
    -e "s/^(\s*bind )127\.0\.0\.1:[0-9]+/\1127.0.0.1:$front_port/" "$root/server/deploy/haproxy.cfg" \
    | awk -v servers="$servers" '/^[ \t]*server / { if (!done) printf "%s", servers; done = 1; next } { print }' >"$config"
  grep -q "bind 127.0.0.1:$front_port\$" "$config" \
    || { echo "server/deploy/haproxy.cfg has no 'bind 127.0.0.1:PORT' line to move to this run's port" >&2; return 1; }
  haproxy -db -f "$config" >"$work_dir/haproxy.out" 2>&1 &
  haproxy_pid=$!
  # Ready once the health checks have found the instances up.
  for _ in $(seq 100); do
    [ "$(curl -s -o /dev/null -w '%{http_code}' "http://127.0.0.1:$front_port/api/health")" = 200 ] && return 0
    sleep 0.1
  done
  echo "haproxy did not report the instances healthy: $(tail -c 300 "$work_dir/haproxy.out")" >&2
  return 1
}

# Starts the throwaway cluster with a role that owns its databases and nothing more.
pg_password="banc-$RANDOM$RANDOM"
start_cluster() {
  pg_dir="$(mktemp -d)"
  chmod 755 "$pg_dir"
  [ "$(id -u)" -eq 0 ] && chown nobody "$pg_dir"
  pg_port="$(free_port)" || return 1
  (umask 077 && printf '%s\n' "$pg_password" >"$pg_dir/superuser-password")
  [ "$(id -u)" -eq 0 ] && chown nobody "$pg_dir/superuser-password"
  as_cluster_owner "$pg_bin/initdb" -D "$pg_dir/data" -U postgres --auth-local=peer --auth-host=scram-sha-256 \
    --pwfile="$pg_dir/superuser-password" --encoding=UTF8 --locale=C.UTF-8 >"$pg_dir/initdb.out" 2>&1 \
    || { echo "initdb failed: $(tail -c 300 "$pg_dir/initdb.out")" >&2; return 1; }
  cat >>"$pg_dir/data/postgresql.conf" <<EOF
listen_addresses = '127.0.0.1'
port = $pg_port
unix_socket_directories = '$pg_dir'
max_connections = $pg_max_connections
fsync = on
synchronous_commit = $pg_synchronous_commit
EOF
  as_cluster_owner "$pg_bin/pg_ctl" -D "$pg_dir/data" -l "$pg_dir/server.log" -w -t 30 start >/dev/null \
    || { echo "PostgreSQL did not start: $(tail -c 300 "$pg_dir/server.log")" >&2; return 1; }
  pg_sql "CREATE ROLE plenora LOGIN PASSWORD '$pg_password'" || return 1
}

# Runs SQL as the cluster's superuser, in database $2 (by default postgres); the statement
# goes on standard input, out of the process list.
pg_sql() {
  PGPASSWORD="$pg_password" "$pg_bin/psql" -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$pg_port" -U postgres \
    -d "${2:-postgres}" -f - <<<"$1" >/dev/null
}

# The database of the set-up being measured: a PostgreSQL database's name, or a SQLite file.
pg_current=""
sqlite_current=""

# Lets the database catch up with its upkeep before a load, so that no load pays for what
# the loads before it left behind (dead rows for autovacuum, a log for the next checkpoint).
settle() {
  if [ -n "$pg_current" ]; then
    pg_sql "VACUUM ANALYZE" "$pg_current" && pg_sql "CHECKPOINT"
  elif [ -n "$sqlite_current" ] && command -v sqlite3 >/dev/null; then
    sqlite3 "$sqlite_current" "PRAGMA wal_checkpoint(TRUNCATE)" >/dev/null
  fi
}

pg_database() {
  pg_sql "CREATE DATABASE $1 OWNER plenora" || return 1
  pg_sql "REVOKE ALL ON DATABASE $1 FROM PUBLIC" || return 1
  echo "postgresql://plenora:$pg_password@127.0.0.1:$pg_port/$1?sslmode=disable"
}

# wrk's figures kept for the table: requests/s, p50 and p99 in ms, failed requests.
declare -A results
record() {
  local mode="$1" load="$2" output="$3"
  results["$mode|$load"]="$(awk '
    function ms(v) { if (v ~ /us$/) return v / 1000; if (v ~ /ms$/) return v + 0; if (v ~ /m$/) return v * 60000; return v * 1000 }
    /Requests\/sec/ { rps = $2 }
    $1 == "50%" { p50 = ms($2) }
    $1 == "99%" { p99 = ms($2) }
    /Non-2xx/ { failed += $NF }
    /Socket errors/ { gsub(",", ""); failed += $4 + $6 + $8 + $10 }
    END { printf "%.0f/s %.1f/%.1f ms%s", rps, p50, p99, failed ? " (" failed " failed)" : "" }' "$output")"
}

run_wrk() {
  local mode="$1" load="$2"; shift 2
  local output="$work_dir/wrk.out"
  echo
  echo "== $load, $connections connections, $threads wrk threads, ${duration}s"
  settle || echo "(the database did not settle before this load)"
  wrk -t"$threads" -c"$connections" -d"${duration}s" --latency -H "Authorization: Bearer $token" "$@" >"$output" 2>&1 || true
  grep -E "Requests/sec|Transfer/sec|Latency|50%|90%|99%|requests in|Non-2xx|Socket errors" "$output" || cat "$output"
  record "$mode" "$load" "$output"
}

reads() {
  local mode="$1" suffix="$2" path size sent
  for path in /api/projects /api/dashboard/stats; do
    size=$(curl -s -H "Authorization: Bearer $token" "$url$path" | wc -c)
    sent=$(curl -s -H "Authorization: Bearer $token" -H "Accept-Encoding: $accept_encoding" "$url$path" | wc -c)
    run_wrk "$mode" "GET $path$suffix" -H "Accept-Encoding: $accept_encoding" "$url$path"
    echo "($size bytes per reply, $sent sent)"
  done
}

# Appends to $1 the ids the write load works on: every sub-action and task of the account
# whose token is $2, each line led by that token.
collect_ids() {
  local ids="$1" account="$2" actions
  actions=$(curl -s -H "Authorization: Bearer $account" "$url/api/projects" \
    | grep -oE '\{"id":[0-9]+,"project_id"' | grep -oE '[0-9]+' | sed "s|^|$url/api/actions/|")
  # shellcheck disable=SC2086 # one URL a word: curl reuses its connection for all of them
  curl -s -H "Authorization: Bearer $account" $actions \
    | grep -oE '\{"id":[0-9]+,"(sub_)?action_id"' \
    | sed -E 's/\{"id":([0-9]+),"sub_action_id"/task \1/; s/\{"id":([0-9]+),"action_id"/sub_action \1/' \
    | sed "s/^/$account /" >>"$ids"
}

# Writes as one busy account makes them, then as a team: 8 accounts of 12 projects each.
writes() {
  local one="$work_dir/ids-one" team="$work_dir/ids-team"
  : >"$one"
  : >"$team"
  collect_ids "$one" "$token"
  echo "one account: $(grep -c ' task ' "$one") tasks and $(grep -c ' sub_action ' "$one") sub-actions"
  run_wrk "$mode" "writes, 1 account" -s "$root/bench/server_writes.lua" "$url" -- "$one"
  echo
  echo "== seeding 8 accounts x 12 projects x 5 actions x 5 sub-actions x 4 tasks, all at once"
  local index pids=()
  for index in $(seq 8); do
    "$build_dir/server/plenora-server-seed" "${url##*:}" 12 5 5 4 >"$work_dir/member-$index" &
    pids+=($!)
  done
  for index in $(seq 8); do
    wait "${pids[index - 1]}" || { echo "seeding failed" >&2; return 1; }
    collect_ids "$team" "$(cat "$work_dir/member-$index")"
  done
  echo "8 accounts: $(grep -c ' task ' "$team") tasks and $(grep -c ' sub_action ' "$team") sub-actions"
  run_wrk "$mode" "writes, 8 accounts" -s "$root/bench/server_writes.lua" "$url" -- "$team"
}

seed() {
  echo "== seeding 100 projects x 5 actions x 5 sub-actions x 4 tasks through the API"
  local start end requests
  start=$(date +%s.%N)
  token="$("$build_dir/server/plenora-server-seed" "${url##*:}" 100 5 5 4)" || { echo "seeding failed" >&2; return 1; }
  end=$(date +%s.%N)
  # registration, projects, actions, sub-actions, tasks, and the completion of one task in three
  requests=$((1 + 100 + 500 + 2500 + 10000 + (10000 + 2) / 3))
  awk -v s="$start" -v e="$end" -v n="$requests" \
    'BEGIN { printf "seeded in %.1f s (%d write requests, %.0f requests/s over 4 connections)\n", e - s, n, n / (e - s) }'
  results["$mode|seeding (4 connections)"]="$(awk -v s="$start" -v e="$end" -v n="$requests" 'BEGIN { printf "%.0f/s", n / (e - s) }')"
}

# Runs one set-up: $1 its name, $2 the database ("" for PLENORA_DB_URL), $3 the instance count.
run_mode() {
  mode="$1"
  modes+=("$mode")
  local db="$2" count="$3" front_port="" phase
  echo
  echo "################ $mode"
  echo "load average: $(cut -d' ' -f1-3 /proc/loadavg 2>/dev/null || echo unknown)"
  echo "$cores processor cores; $count instance(s) with --db-connections $(instance_connections "$count") each"
  [ "$count" -gt 1 ] && { front_port="$(free_port)" || return 1; }
  for phase in default no-cache writes; do
    instance_ports=()
    local options=()
    [ "$phase" = no-cache ] && options=(--reply-cache 0)
    # As in the README: behind haproxy the instances count sign-ins per forwarded client.
    [ "$count" -gt 1 ] && options+=(--trusted-proxy 127.0.0.1)
    options+=(--db-connections "$(instance_connections "$count")")
    for _ in $(seq "$count"); do start_instance "$db" "${options[@]}" || return 1; done
    if [ "$count" -gt 1 ]; then
      start_haproxy "$front_port" "${instance_ports[@]}" || return 1
      url="http://127.0.0.1:$front_port"
    else
      url="http://127.0.0.1:${instance_ports[0]}"
    fi
    case "$phase" in
      default)
        seed || return 1
        [ -n "$db" ] && [ -f "$db" ] && printf "database: %s KiB\n" "$(($(cat "$db"* | wc -c) / 1024))"
        echo
        echo "######## $mode: default settings"
        reads "$mode" ""
        ;;
      no-cache)
        echo
        echo "######## $mode: --reply-cache 0 (every request reads the database and builds its JSON)"
        reads "$mode" " (no reply cache)"
        ;;
      writes)
        echo
        echo "######## $mode: writes (half task edits, a quarter completions and reopenings, a quarter creations)"
        writes || return 1
        ;;
    esac
    # An instance taken out by its health check under load would skew the figures: say so.
    [ "$count" -gt 1 ] && { grep -hE "is (DOWN|UP)" "$work_dir/haproxy.out" | sed 's/^/haproxy: /' || true; }
    stop_instances
  done
}

# A set-up that stops half-way keeps the figures it measured.
modes=()
skipped=()
sqlite_current="$work_dir/bench.db"
run_mode SQLite "$sqlite_current" 1 || { echo "SQLite set-up stopped"; stop_instances; }
sqlite_current=""

if [ ! -x "$pg_bin/initdb" ] || [ ! -x "$pg_bin/pg_ctl" ]; then
  skipped+=("PostgreSQL set-ups skipped: no initdb/pg_ctl in $pg_bin (apt-get install postgresql, or set PLENORA_PG_BIN)")
elif ! "$server_binary" --help | grep -q PLENORA_DB_URL; then
  skipped+=("PostgreSQL set-ups skipped: this build of plenora-server has no PostgreSQL store")
elif ! start_cluster; then
  skipped+=("PostgreSQL set-ups skipped: the throwaway cluster did not start")
else
  echo
  echo "PostgreSQL $("$pg_bin/postgres" --version | grep -oE '[0-9]+(\.[0-9]+)*' | head -n1) on 127.0.0.1:$pg_port:" \
    "fsync on, synchronous_commit $pg_synchronous_commit, max_connections $pg_max_connections"
  pg_current=plenora_one
  { PLENORA_DB_URL="$(pg_database plenora_one)" && export PLENORA_DB_URL && run_mode PostgreSQL "" 1; } \
    || { echo "PostgreSQL set-up stopped"; stop_instances; }
  # Its rows would keep the cluster busy (autovacuum) while the next set-up is measured.
  pg_sql "DROP DATABASE plenora_one" || true
  if ! command -v haproxy >/dev/null; then
    skipped+=("two-instance set-up skipped: haproxy is missing (apt-get install haproxy)")
  else
    pg_current=plenora_two
    { PLENORA_DB_URL="$(pg_database plenora_two)" && export PLENORA_DB_URL \
      && run_mode "2 × PostgreSQL + haproxy" "" 2; } || { echo "two-instance set-up stopped"; stop_instances; }
  fi
fi

echo
for message in "${skipped[@]}"; do echo "$message"; done
echo
echo "################ summary: requests/s, p50/p99 latency ($connections connections, ${duration}s each)"
loads=("seeding (4 connections)" "GET /api/projects" "GET /api/dashboard/stats" "GET /api/projects (no reply cache)"
  "GET /api/dashboard/stats (no reply cache)" "writes, 1 account" "writes, 8 accounts")
# A dash: not measured, the set-up stopped before.
{
  printf "load"
  for mode in "${modes[@]}"; do printf "\t%s" "$mode"; done
  printf "\n"
  for load in "${loads[@]}"; do
    printf "%s" "$load"
    for mode in "${modes[@]}"; do printf "\t%s" "${results["$mode|$load"]:--}"; done
    printf "\n"
  done
} | column -t -s $'\t' -o ' | '
