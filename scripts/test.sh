#!/usr/bin/env bash
# Set up, build with sanitizers and run every test (unit, template, runner scripts,
# window screenshots under Xvfb, the short soak runs, the fuzz run of 2 million inputs).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
jobs=$(nproc)
build="$root/build/test"
# Line tables are all a sanitizer's report needs, and cost an eighth less to
# build than full debug info; the benchmarks are no test.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DVEMRA_SANITIZE=ON \
  -DVEMRA_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300
if [ -x "$root/scripts/fuzz.sh" ]; then
  "$root/scripts/fuzz.sh"
fi
