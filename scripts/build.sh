#!/usr/bin/env bash
# Configures and builds into the given directory (default build/).
# Usage: scripts/build.sh [dir] [cmake options...] [--target name...]
# Options before --target go to the configure step, after the defaults
# (tests and benchmarks on), so that they win; --target and the names after
# it choose what to build (default: everything the configuration has). The
# defaults are given every time because build/ is shared: the run command
# turns tests off there, and the test command must get them back.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-build}; shift || true
configure=() targets=()
while [ $# -gt 0 ]; do
  if [ "$1" = --target ]; then shift; targets=("$@"); break; fi
  configure+=("$1"); shift
done
cmake -S "$root" -B "$root/$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVESK_BUILD_TESTS=ON -DVESK_BUILD_BENCH=ON ${configure[@]+"${configure[@]}"} >/dev/null
cmake --build "$root/$dir" -j"$(nproc)" ${targets[@]+--target "${targets[@]}"}
