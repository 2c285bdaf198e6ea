#!/usr/bin/env bash
# A short fuzz run of the save decoder: clang + libFuzzer in build/fuzz, a fixed
# number of runs (well under a minute), seeded with valid saves from fuzz/corpus.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVEMRA_FUZZ=ON -DVEMRA_TESTS=OFF -DVEMRA_SANITIZE=OFF >/dev/null
cmake --build "$build" --target save_decode_fuzz
# The fuzzer adds what it finds to its corpus folder; keep the checked-in seeds clean.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root"/fuzz/corpus/save_decode/* "$work"/
"$build/fuzz/save_decode_fuzz" -runs=500000 -max_total_time=50 -max_len=8192 \
  -print_final_stats=1 "$work"
