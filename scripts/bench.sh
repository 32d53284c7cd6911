#!/usr/bin/env bash
# Builds Release and runs every benchmark in bench/, then prints one table:
# measure, median (wall time of 5 repetitions), goal.
#   scripts/bench.sh                  all benchmarks
#   scripts/bench.sh Sheet            only measures whose name holds "Sheet"
# BENCH_REPETITIONS changes the number of repetitions.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$here}"
# The ordinary build folder when it is a Release build, else one of its own.
build="${BUILD_DIR:-$here/build}"
if [[ -f "$build/CMakeCache.txt" ]] && ! grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$build/CMakeCache.txt"; then
  build="$here/build-bench"
fi
filter="${1:-.}"
reps="${BENCH_REPETITIONS:-5}"

if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
targets=()
for f in "$here"/bench/bench_*.cpp; do
  targets+=("$(basename "$f" .cpp)")
done
cmake --build "$build" --target "${targets[@]}"

export QT_QPA_PLATFORM=offscreen
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
for t in "${targets[@]}"; do
  echo "running $t ..." >&2
  "$build/bench/$t" --benchmark_filter="$filter" --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$out/$t.json" 2>"$out/$t.err" ||
    echo "$t failed: $(tail -n 3 "$out/$t.err")" >&2
done

python3 - "$out" <<'EOF'
import glob, json, os, sys

# Goals in milliseconds (median wall time); measures without one show "-".
GOALS = {
    "BM_LoadDocument": 20,
    "BM_SheetFirstPaint_3x8": 16,
    "BM_SheetFirstPaint_5x13": 16,
    "BM_SheetRepaint_3x8": 8,
    "BM_SheetRepaint_5x13": 8,
    "BM_RichEditLoad16000Runs": 50,
    "BM_OpenNewDialog": 100,
    "BM_SearchKeystroke": 2,
    "BM_OutlineScanWarm": 2000,
}
SCALE = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}

rows = []
for path in sorted(glob.glob(os.path.join(sys.argv[1], "*.json"))):
    try:
        data = json.load(open(path))
    except ValueError:
        continue
    for b in data.get("benchmarks", []):
        if b.get("aggregate_name") != "median":
            continue
        # Measures timed by hand are named ".../manual_time".
        name = b["run_name"].removesuffix("/manual_time")
        ms = b["real_time"] * SCALE.get(b.get("time_unit", "ns"), 1e-6)
        goal = GOALS.get(name)
        verdict = "" if goal is None else ("ok" if ms <= goal else "MISSED")
        rows.append((os.path.basename(path)[:-5] + ": " + name, ms, goal, verdict))

w = max([len(r[0]) for r in rows] + [7])
print(f"{'measure':<{w}}  {'median':>12}  {'goal':>9}")
for name, ms, goal, verdict in rows:
    g = "-" if goal is None else f"{goal} ms"
    print(f"{name:<{w}}  {ms:>9.3f} ms  {g:>9}  {verdict}")
EOF
