# Shared by the server load benchmarks (sourced, not run). Expects root, build_dir,
# baseline_commit and server_cpus to be set. Gives:
#   work_dir            a scratch folder, removed on exit with every program started;
#   build_baseline      builds plenora-server at $baseline_commit in a worktree of its own
#                       (removed on exit) and sets baseline_binary;
#   start NAME CMD...   starts CMD pinned to the server cores, output in $work_dir/NAME.out,
#                       and sets started_port from its "listening on" line;
#   awk_median          an awk function median(list, n) that also sets low and high.

work_dir="$(mktemp -d)"
baseline_tree="$work_dir/baseline"
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  git -C "$root" worktree remove --force "$baseline_tree" 2>/dev/null || true
  rm -rf "$work_dir"
}
trap cleanup EXIT

baseline_binary=""
build_baseline() {
  git -C "$root" worktree add --detach "$baseline_tree" "$baseline_commit" >/dev/null 2>&1
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  cmake -S "$baseline_tree" -B "$work_dir/baseline-build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
  cmake --build "$work_dir/baseline-build" --parallel 4 --target plenora-server >/dev/null
  baseline_binary="$work_dir/baseline-build/server/plenora-server"
}

started_port=""
start() {
  local name="$1"; shift
  taskset -c "$server_cpus" "$@" >"$work_dir/$name.out" 2>"$work_dir/$name.err" &
  pids+=($!)
  local url=""
  for _ in $(seq 100); do
    url="$(sed -n 's/^.* listening on //p' "$work_dir/$name.out")"
    [ -n "$url" ] && break
    sleep 0.1
  done
  [ -n "$url" ] || { echo "$name did not start: $(head -c 300 "$work_dir/$name.err")" >&2; return 1; }
  started_port="${url##*:}"
}

awk_median='
  function median(list, n,   sorted, i, j, t) {
    for (i = 1; i <= n; i++) sorted[i] = list[i]
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (sorted[j] < sorted[i]) { t = sorted[i]; sorted[i] = sorted[j]; sorted[j] = t }
    low = sorted[1]; high = sorted[n]
    return n % 2 ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2
  }'
