#!/usr/bin/env bash
# Builds the program and the simulated instrument (no tests, no benchmarks)
# and starts Vesk against the simulated instrument on COM1.
# Extra arguments go to the program, e.g. --sim-fault silent.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" run
# Google Test is not needed here: without the tests it is not looked for.
"$root/scripts/build.sh" build -DVESK_BUILD_TESTS=OFF -DVESK_BUILD_BENCH=OFF --target vesk vesk-sim
exec "$root/build/vesk" --simulate "$@"
