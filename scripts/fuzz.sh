#!/usr/bin/env bash
# The fuzz run of the save decoder: clang + libFuzzer (with AddressSanitizer and
# UndefinedBehaviorSanitizer) in build/fuzz, one job per core, seeded with the
# valid forms of a save and the checked-in corpus, with the format's dictionary.
# FUZZ_RUNS sets the total number of inputs (default 2 million); prints the count.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${FUZZ_BUILD:-$root/build/fuzz}")
runs=${FUZZ_RUNS:-2000000}
jobs=${FUZZ_JOBS:-$(nproc)}
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVEMRA_FUZZ=ON -DVEMRA_TESTS=OFF -DVEMRA_SANITIZE=OFF >/dev/null
cmake --build "$build" --target save_decode_fuzz save_seeds >/dev/null
# The fuzzer adds what it finds to its corpus folder; keep the checked-in seeds clean.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus" "$work/logs"
cp "$root"/fuzz/corpus/save_decode/* "$work/corpus/"
"$build/fuzz/save_seeds" "$work/corpus"
per_job=$(( (runs + jobs - 1) / jobs ))
start=$(date +%s)
pids=()
for j in $(seq 1 "$jobs"); do
  # Each job reads the shared corpus and adds to it; -seed keeps them apart.
  ( cd "$work/logs" && "$build/fuzz/save_decode_fuzz" -runs="$per_job" -seed="$j" -max_len=8192 \
      -dict="$root/fuzz/save_decode.dict" -print_final_stats=1 "$work/corpus" >"job$j.log" 2>&1 ) &
  pids+=($!)
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
total=$(grep -h "stat::number_of_executed_units" "$work"/logs/*.log | awk '{s += $2} END {print s + 0}')
echo "fuzz: $total executions on $jobs cores in $(( $(date +%s) - start )) s"
if [ "$status" -ne 0 ]; then
  for f in "$work"/logs/*.log; do grep -q "ERROR\|deadly\|crash-" "$f" && tail -40 "$f"; done
  cp "$work"/logs/crash-* "$root/build/" 2>/dev/null || true
  echo "fuzz: a job failed; any crashing input is copied to build/" >&2
  exit 1
fi
if [ "$total" -lt "$runs" ]; then
  echo "fuzz: only $total of $runs executions ran" >&2
  exit 1
fi
