#!/usr/bin/env bash
# The test command: installs what is missing, builds the sanitized test tree (GCC, AddressSanitizer
# and UndefinedBehaviorSanitizer), the libFuzzer tree (clang) and a small ThreadSanitizer tree
# (only the tests labelled tsan: the threads that share state), then runs the whole suite and,
# right after it, the tsan tests.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
scripts/deps.sh

jobs=${TUMBLIX_JOBS:-$(nproc)}

cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTUMBLIX_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build build/fuzz --target fuzzers -j "$jobs"

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTUMBLIX_SANITIZE=ON \
  -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
  -DTUMBLIX_FUZZ_BIN_DIR="$top/build/fuzz/bin/fuzz" >/dev/null
cmake --build build/test -j "$jobs"

cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTUMBLIX_TSAN=ON \
  -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ >/dev/null
cmake --build build/tsan --target tsan_tests -j "$jobs"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
ctest --test-dir build/test --output-on-failure -j "$jobs" "$@"
TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1} \
  ctest --test-dir build/tsan --output-on-failure -j "$jobs" -L tsan
