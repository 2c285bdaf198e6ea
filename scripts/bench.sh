#!/usr/bin/env bash
# Builds Release and prints each of the engine's figures next to its baseline,
# measured in the same run: whole processes paired run by run (medians of the
# pair ratios), the rest from the Google Benchmark targets (medians of repeats).
#   scripts/bench.sh [--quick]     --quick: fewer repeats
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/bench-release"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target vemra vemra_bench bare_sdl >/dev/null
exec python3 - "$root" "$build" "$@" <<'EOF'
import json, os, re, statistics, subprocess, sys, tempfile, time

root, build = sys.argv[1], sys.argv[2]
quick = "--quick" in sys.argv[3:]
vemra, bench, bare = f"{build}/vemra", f"{build}/bench/vemra_bench", f"{build}/bench/bare_sdl"
pairs = 2 if quick else 5
rows = []

def row(name, value, baseline, ratio, goal):
    rows.append((name, value, baseline, ratio, goal))

cpu_of = {}

def run(cmd, env=None, cwd=None):
    """Runs cmd; its output, wall seconds and peak resident memory in MB (its CPU
    seconds in cpu_of[cmd[0]])."""
    t0 = time.perf_counter()
    p = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env, cwd=cwd)
    out = p.stdout.read().decode(errors="replace")
    _, status, usage = os.wait4(p.pid, 0)
    p.returncode = os.waitstatus_to_exitcode(status)
    cpu_of[cmd[0]] = usage.ru_utime + usage.ru_stime
    return out, time.perf_counter() - t0, usage.ru_maxrss / 1024

def median_ratio(pairs_):
    return statistics.median(a / b for a, b in pairs_)

tmp = tempfile.mkdtemp(prefix="vemra_bench_")

# Cold start to the first presented frame and peak memory, against the bare SDL2
# program, under a virtual display.
r, w = os.pipe()
xvfb = None
try:
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "720x1280x24", "-nolisten", "tcp"],
                            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    display = os.read(r, 16).decode().strip()
except FileNotFoundError:
    display = ""
if display:
    env = dict(os.environ, DISPLAY=":" + display)
    starts, mems, cpus = [], [], []
    for i in range(pairs):
        store = f"{tmp}/play{i}.db"
        game, _, game_mb = run([vemra, "play", "--stats", "--store", store], env=env)
        base, _, base_mb = run([bare, "--stats"], env=env)
        cpus.append((cpu_of[vemra], cpu_of[bare]))
        g = re.search(r"startup: ([\d.]+) ms", game)
        b = re.search(r"startup: ([\d.]+) ms", base)
        if g and b:
            starts.append((float(g.group(1)), float(b.group(1))))
            mems.append((game_mb, base_mb))
    xvfb.terminate()
    if starts:
        row("cold start to the first frame (title)", f"{statistics.median(s[0] for s in starts):.0f} ms",
            f"{statistics.median(s[1] for s in starts):.0f} ms bare SDL2", median_ratio(starts), "<= 1.3x")
        row("peak memory (title, 600 frames)", f"{statistics.median(m[0] for m in mems):.1f} MB",
            f"{statistics.median(m[1] for m in mems):.1f} MB bare SDL2", median_ratio(mems), "<= 1.3x")
        row("CPU for start-up and 600 frames of the still title", f"{statistics.median(c[0] for c in cpus):.2f} s",
            f"{statistics.median(c[1] for c in cpus):.2f} s bare SDL2", median_ratio(cpus), "<= 1x")
else:
    print("(no Xvfb: cold start and memory left out)", file=sys.stderr)

# The headless walkthrough as a whole process against the game time it covers.
scripts = f"{root}/tests/scripts"
walk = []
for i in range(pairs * 4):
    out, wall, _ = run([vemra, "run", "--script", "walk_1f.vr", "--seed", "1", "--stats"], cwd=scripts)
    m = re.search(r"game time: ([\d.]+) s", out)
    if m:
        walk.append((float(m.group(1)), wall))
if walk:
    game_s = walk[0][0]
    wall = statistics.median(w for _, w in walk)
    row("headless walkthrough (tests/scripts/walk_1f.vr)", f"{wall * 1000:.1f} ms", f"{game_s:.1f} s game time",
        game_s / wall, ">= 1000x faster")
def libs(path):
    return set(l.split("=>")[0].strip() for l in subprocess.run(["ldd", path], capture_output=True,
                                                               text=True).stdout.splitlines() if "=>" in l)
headless = libs(vemra)
windowed = headless | libs(f"{build}/libvemra_window.so")
row("shared libraries of `vemra run` and `save`", f"{len(headless)}", f"{len(windowed)} for `play`", None,
    "no window, audio or image")

# The Google Benchmark targets: each figure with its baseline in a process of
# their own, so that neither inherits the heap another group left behind.
med = {}
for i, group in enumerate(["PhysicsStep|BareBox2dStep", "SceneBuild|IdleFrame|DrawList", "StageTemplate|BareParse",
                           "SaveCommit|BareUpsert", "PlaythroughTick"]):
    out_file = f"{tmp}/bench{i}.json"
    subprocess.run([bench, f"--benchmark_filter={group}",
                    # Repeats interleaved at random, so a figure and its baseline share
                    # whatever else the machine is doing.
                    f"--benchmark_repetitions={2 if quick else 5}", "--benchmark_enable_random_interleaving=true",
                    "--benchmark_report_aggregates_only=true",
                    f"--benchmark_out={out_file}", "--benchmark_out_format=json"],
                   stdout=subprocess.DEVNULL, check=True)
    for b in json.load(open(out_file))["benchmarks"]:
        if b.get("aggregate_name") == "median":
            # A fixed iteration count is part of the run's name; the figure is the same.
            med[re.sub(r"/iterations:\d+$", "", b["run_name"])] = b

def us(name):
    b = med[name]
    scale = {"ns": 1e-3, "us": 1, "ms": 1e3}[b["time_unit"]]
    return b["real_time"] * scale

tick = med["BM_PlaythroughTick"]
row("p99 logic tick, headless playthrough with random taps", f"{tick['p99_ms']:.3f} ms", "16.67 ms frame",
    tick["p99_ms"] / 16.667, "<= 0.5 %")
row("one save commit (a new record)", f"{us('BM_SaveCommit'):.0f} us", f"{us('BM_BareUpsert'):.0f} us bare UPSERT",
    us("BM_SaveCommit") / us("BM_BareUpsert"), "")
row("every stage template, first load", f"{us('BM_LoadEveryStageTemplateCold') / 1000:.2f} ms",
    f"{us('BM_BareParseOfStageFiles') / 1000:.2f} ms bare parse",
    us("BM_LoadEveryStageTemplateCold") / us("BM_BareParseOfStageFiles"), "<= 1.2x")
row("every stage template, a later game", f"{us('BM_LoadEveryStageTemplate') / 1000:.2f} ms",
    f"{us('BM_BareParseOfStageFiles') / 1000:.2f} ms bare parse",
    us("BM_LoadEveryStageTemplate") / us("BM_BareParseOfStageFiles"), "")
for n in (10, 100, 1000, 3000, 10000):
    row(f"physics step, {n} boxes", f"{us(f'BM_PhysicsStep/{n}'):.1f} us",
        f"{us(f'BM_BareBox2dStep/{n}'):.1f} us bare Box2D",
        us(f"BM_PhysicsStep/{n}") / us(f"BM_BareBox2dStep/{n}"), "<= 1.2x" if 100 <= n <= 3000 else "")

print()
print("| figure | vemra | baseline | ratio | goal |")
print("|---|---|---|---|---|")
for name, value, baseline, ratio, goal in rows:
    if ratio is None:
        r = ""
    elif goal.endswith("%"):
        r = f"{ratio * 100:.2f} %"
    else:
        r = f"{ratio:.2f}x"
    print(f"| {name} | {value} | {baseline} | {r} | {goal} |")

print()
print("Growth (time per object against 10 objects; flat is linear)")
print()
print("| objects | frame | per object | scene build + teardown | per object | physics step | per body "
      "| bare Box2D step | per body |")
print("|---|---|---|---|---|---|---|---|---|")
base = {}
for n in (10, 100, 1000, 10000):
    cells = [f"{n:,}"]
    for key in ("BM_IdleFrame", "BM_SceneBuildAndTeardown", "BM_PhysicsStep", "BM_BareBox2dStep"):
        t = us(f"{key}/{n}")
        per = t / n
        base.setdefault(key, per)
        cells += [f"{t:,.1f} us", f"{per * 1000:.0f} ns ({per / base[key]:.2f}x)"]
    print("| " + " | ".join(cells) + " |")
EOF
