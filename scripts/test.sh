#!/usr/bin/env bash
# Installs the packages, builds with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test; build and test times are printed at the end.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
build="${FERUN_BUILD_DIR:-build/ci}"

start=$(date +%s)
bash scripts/install-deps.sh
installed=$(date +%s)

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
# Unoptimised: with the sanitizers this compiles three times faster, and the tests stay quick.
# Sources compile in batches (FERUN_UNITY_BUILD): a fresh build then parses the shared headers far
# fewer times.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFERUN_SANITIZE=ON -DFERUN_UNITY_BUILD=ON
jobs=$(nproc)
cmake --build "$build" -j "$jobs"
built=$(date +%s)

# A sanitizer report ends the process with a failure, which fails its test.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
# One test more than cores: the whole-program runs wait on the game's steps part of the time, and a
# third test uses those moments.
(cd "$build" && ctest --output-on-failure -j "$((jobs + 1))" --timeout 600) || status=$?
tested=$(date +%s)

echo "Install time: $((installed - start)) s"
echo "Build time:   $((built - installed)) s"
echo "Test time:    $((tested - built)) s"
exit $status
