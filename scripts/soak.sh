#!/usr/bin/env bash
# The soak runs, long, on the sanitizer build: random play (10 seeds x 100,000
# actions), kill mid-write (1,000 kills) and the save reader's fuzz run (100
# million inputs), each spread over the cores; prints the counts. CI runs short
# versions of the same (ctest soak.*, scripts/fuzz.sh).
# Sizes: SOAK_SEEDS, SOAK_ACTIONS, SOAK_KILLS, SOAK_FUZZ_RUNS; SOAK_BUILD the folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${SOAK_BUILD:-$root/build/soak}")
seeds=${SOAK_SEEDS:-10}
actions=${SOAK_ACTIONS:-100000}
kills=${SOAK_KILLS:-1000}
fuzz_runs=${SOAK_FUZZ_RUNS:-100000000}
jobs=$(nproc)
export ASAN_OPTIONS=detect_leaks=0

"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVEMRA_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$jobs" --target soak_play soak_kill vemra
out="$build/soak-out"
mkdir -p "$out"
status=0

# Random play: one process per seed, as many at once as there are cores.
start=$(date +%s)
running=0
for s in $(seq 1 "$seeds"); do
  "$build/tests/soak_play" --first "$s" --seeds 1 --actions "$actions" --out "$out" >"$out/play_$s.log" 2>&1 &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then wait -n || status=1; running=$((running - 1)); fi
done
while [ "$running" -gt 0 ]; do wait -n || status=1; running=$((running - 1)); done
cat "$out"/play_*.log | grep -v '^random play' || true
awk '/^random play/ {a += $5; s += $3; f += $(NF-1)} END {printf "random play: %d seeds, %d actions, %d failed", s, a, f}' "$out"/play_*.log
echo ", $(( $(date +%s) - start )) s (scripts of failing seeds in $out)"

# Kill mid-write: the kills split over one store per core.
start=$(date +%s)
per=$(( (kills + jobs - 1) / jobs ))
pids=()
for j in $(seq 1 "$jobs"); do
  "$build/tests/soak_kill" --kills "$per" --seed "$j" --out "$out" >"$out/kill_$j.log" 2>&1 &
  pids+=($!)
done
for p in "${pids[@]}"; do wait "$p" || status=1; done
cat "$out"/kill_*.log | grep -v '^kill mid-write' || true
awk '/^kill mid-write/ {k += $3} END {printf "kill mid-write: %d kills on %d stores", k, NR}' "$out"/kill_*.log
echo ", $(( $(date +%s) - start )) s"

# The save reader's fuzz run.
FUZZ_RUNS=$fuzz_runs "$root/scripts/fuzz.sh" || status=1
exit $status
