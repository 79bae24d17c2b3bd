#!/usr/bin/env bash
# Builds the backup-import fuzzer with clang (libFuzzer, AddressSanitizer, UBSan) outside the
# normal build, then runs it. New inputs it finds go to the build folder; the small corpus in
# tests/fuzz/import_corpus only seeds the run. A crash is written to the build folder.
#   scripts/fuzz-import.sh [seconds, default 600] [more libFuzzer options]
# Needs clang and libclang-rt-14-dev (not part of the normal build or test run).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${PLENORA_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-600}"
shift || true

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S "$root/tests/fuzz" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "${launcher[@]}" >/dev/null
cmake --build "$build_dir"

mkdir -p "$build_dir/corpus" "$build_dir/artifacts"
exec "$build_dir/import_fuzzer" -max_total_time="$seconds" -max_len=8192 -timeout=10 -print_final_stats=1 \
  -dict="$root/tests/fuzz/backup.dict" -artifact_prefix="$build_dir/artifacts/" \
  "$build_dir/corpus" "$root/tests/fuzz/import_corpus" "$@"
