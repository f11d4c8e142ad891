#!/usr/bin/env bash
# Builds Vesk and runs the whole test suite; under CI it also builds the
# Debian package from that build and checks it (scripts/check-package.sh),
# and runs the suite once more in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" test fuzz
"$root/scripts/build.sh" build
(cd "$root/build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)")
if [ "${CI:-}" = "true" ]; then
  # From build/, already compiled: packing and checking take seconds.
  deb=$("$root/scripts/package.sh" build | tail -1)
  "$root/scripts/check-package.sh" "$deb"
fi
if [ "${CI:-}" = "true" ] || [ "${VESK_SANITIZE:-}" = "1" ]; then
  "$root/scripts/build.sh" build-sanitize -DVESK_SANITIZE=ON -DVESK_BUILD_BENCH=OFF
  export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  (cd "$root/build-sanitize" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)")
fi
if [ "${CI:-}" = "true" ]; then
  "$root/scripts/fuzz.sh" 60 # s per fuzzer; skips itself without clang
fi
