#!/usr/bin/env bash
# Builds the Debian package of Plenora (client, server, desktop entry, icons, systemd user
# unit, manual pages, licence) into build/packages/. Builds only what the package holds,
# not the tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${PLENORA_BUILD_DIR:-$root/build}"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" --target plenora plenora-server plenora_icons plenora_docs
cd "$build_dir"
cpack -G DEB -B "$build_dir/packages"
ls "$build_dir"/packages/*.deb
