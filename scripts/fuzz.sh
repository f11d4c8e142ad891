#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for
# the given number of seconds (default 60), starting from a copy of its seed
# corpus. Prints executions and coverage per target; exits non-zero on any
# finding (crash, undefined behaviour, leak, timeout). Without clang or its
# libFuzzer runtime it says so and does nothing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build="$root/build-fuzz"

probe_dir=$(mktemp -d)
trap 'rm -rf "$probe_dir"' EXIT
if ! command -v clang++ >/dev/null \
  || ! echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
     | clang++ -x c++ -fsanitize=fuzzer,address,undefined - -o "$probe_dir/probe" 2>/dev/null; then
  echo "fuzz.sh: clang++ with libFuzzer is not available; fuzzing skipped"
  exit 0
fi

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVESK_FUZZ=ON -DVESK_SANITIZE=ON -DVESK_BUILD_TESTS=OFF -DVESK_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target vesk_fuzzers -j"$(nproc)"

export QT_QPA_PLATFORM=offscreen # the chart's fuzzers draw text without a display
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

failed=()
summary=()
# targets.txt: one "<target>\t<seed corpus dir>" line per fuzzer, written by CMake.
while IFS=$'\t' read -r target seeds; do
  corpus="$build/fuzz-corpus/$target" # grows here, never in the repo
  artifacts="$build/fuzz-artifacts/$target"
  log="$build/fuzz-logs/$target.log"
  mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
  if [ -d "$seeds" ]; then
    cp -R "$seeds/." "$corpus/"
  fi
  echo "== $target: ${seconds} s"
  status=0
  "$build/fuzz/$target" "$corpus" -max_total_time="$seconds" -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" >"$log" 2>&1 || status=$?
  # Last status line ("#N DONE cov: C ft: F corp: ...") and the final stats.
  cov=$(grep -Eo 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+/[^ ]+' "$log" | tail -n 1 || true)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  summary+=("$target: ${runs:-?} executions (${rate:-?}/s), ${cov:-no coverage line}")
  if [ "$status" -ne 0 ]; then
    failed+=("$target")
    echo "!! $target found a problem (exit $status); log: $log"
    # From the first report to the saved input: what broke, the stack, the input's bytes.
    sed -n '/fuzz invariant broken\|runtime error\|==ERROR\|ALARM/,/Test unit written/p' "$log" | head -n 80
    echo "   reproduce: $build/fuzz/$target <the input written under $artifacts/>"
  fi
done <"$build/fuzz/targets.txt"

printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz.sh: findings in: ${failed[*]}"
  exit 1
fi
