#!/usr/bin/env bash
# Builds the test suite with AddressSanitizer and UndefinedBehaviorSanitizer into its own folder
# and runs it headless. Leak checking is off: the system font library keeps allocations to the end
# of the process that are reported as leaks.
# Only what CTest runs is built (target tarvin_suite: no benchmarks, no program, no demo no test
# starts), in the same unity batches as the release, at -O1 with line tables only (-g1): enough
# for symbolised stacks with inlined frames, and far cheaper to compile and link than -O2 -g.
# Usage: scripts/sanitize.sh [ctest arguments]; TARVIN_SANITIZE_DIR and TARVIN_SANITIZE_JOBS
# choose the folder (default build-sanitize) and the parallel jobs (default all cores).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TARVIN_SANITIZE_DIR:-$root/build-sanitize}"
jobs="${TARVIN_SANITIZE_JOBS:-$(nproc)}"
# Stack frames are kept apart after return, and globals are checked for use before their turn.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The test programs are linked without position independence: the sanitizers' data holds millions
# of pointers, each a relocation every process start (a test, and each child a kill test starts)
# would apply again, which took seconds a start.
# float-cast-overflow is not part of GCC's "undefined" set; hostile figures reach such casts. The
# library's own checks catch an index past a string's or vector's size but inside its capacity,
# which the address sanitizer cannot see.
sanitizers="address,undefined,float-cast-overflow"
checks="-D_GLIBCXX_ASSERTIONS"
# Configured every time, so a folder made with other flags takes these (cmake re-runs only on a change).
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DCMAKE_CXX_FLAGS="-fsanitize=$sanitizers -fno-sanitize-recover=all -fno-omit-frame-pointer $checks" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=$sanitizers -no-pie" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=$sanitizers" \
  >/dev/null
cmake --build "$build" --target tarvin_suite --parallel "$jobs"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$jobs" "$@"
