#!/usr/bin/env bash
# Builds Vesk and starts it against the simulated instrument (COM1).
# Extra arguments go to the program, e.g. --sim-fault silent.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" build
exec "$root/build/vesk" --simulate "$@"
