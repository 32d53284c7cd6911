#!/usr/bin/env bash
# Builds Release and runs every benchmark in bench/, then prints one table:
# measure, median (wall time of 5 repetitions), goal, the processor time of
# the benchmark's thread for the same run (steadier than the wall time on a
# busy machine; it leaves out other threads, such as the thumbnail loader's,
# holds the preparation of measures timed by hand, and for the start-up
# measure is the watcher's, not the program's), and counters such as the
# peak memory of a serial run; then whether serial printing stays linear.
#   scripts/bench.sh                  all benchmarks
#   scripts/bench.sh Sheet            only measures whose name holds "Sheet"
# BENCH_REPETITIONS changes the number of repetitions; the serial runs (one
# process each, so that the peak memory is the run's own) are taken once
# unless BENCH_SERIAL_REPETITIONS says otherwise.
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
# The start-up measures run the label edition itself, and the bare Qt
# window it is compared with.
cmake --build "$build" --target "${targets[@]}" QUIRALabelSE bare_main_window

export QT_QPA_PLATFORM=offscreen
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
run() { # target, output name, filter, repetitions
  "$build/bench/$1" --benchmark_filter="$3" --benchmark_repetitions="$4" \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$out/$2.json" 2>"$out/$2.err" ||
    echo "$1 failed: $(tail -n 3 "$out/$2.err")" >&2
}
for t in "${targets[@]}"; do
  echo "running $t ..." >&2
  if [[ "$t" == bench_serial ]]; then
    # One process per run, so that the peak memory belongs to that run;
    # each is long enough to be taken once unless asked otherwise.
    for b in SerialToPdf SerialToDroppingPrinter; do
      for n in 10000 100000; do
        if [[ "BM_$b/$n" =~ $filter ]]; then
          run "$t" "$t-$b-$n" "^BM_$b/$n/" "${BENCH_SERIAL_REPETITIONS:-1}"
        fi
      done
    done
  elif [[ "$t" == bench_startup ]]; then
    # Its one run starts both programs many times and takes the medians.
    run "$t" "$t" "$filter" 1
  else
    run "$t" "$t" "$filter" "$reps"
  fi
done

python3 - "$out" <<'EOF'
import glob, json, os, re, sys

# Goals in milliseconds (median wall time); measures without one show "-".
GOALS = {
    "BM_LoadDocument": 15,
    "BM_SheetFirstPaint_3x8": 6,
    "BM_SheetFirstPaint_5x13": 6,
    "BM_SerialToPdf/10000": 2000,
    "BM_SerialToPdf/100000": 20000,
    "BM_FirstScanEmptyCache": 3000,
    "BM_ProgramStartToIdle": 150,
    "BM_SheetRepaint_3x8": 8,
    "BM_SheetRepaint_5x13": 8,
    "BM_RichEditLoad16000Runs": 50,
    "BM_OpenNewDialog": 100,
    "BM_SearchKeystroke": 2,
    "BM_OutlineScanWarm": 2000,
}
SCALE = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}

# Counters shown beside the time, with their goals where there is one.
NOTES = {"peak_rss_MiB": 100, "pdf_bytes/label": None, "window_ms": None, "document_ms": None,
         "ratio": 1.5, "cpu_ratio": None}

rows, median, ratios = [], {}, {}
for path in sorted(glob.glob(os.path.join(sys.argv[1], "*.json"))):
    try:
        data = json.load(open(path))
    except ValueError:
        continue
    for b in data.get("benchmarks", []):
        # The median of several repetitions, or the one run.
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        if b.get("run_type") == "iteration" and b.get("repetitions", 1) > 1:
            continue
        # "/manual_time", "/real_time" and fixed iterations are no part of the name.
        name = re.sub(r"/(manual_time|real_time|iterations:\d+)", "", b["run_name"])
        ms = b["real_time"] * SCALE.get(b.get("time_unit", "ns"), 1e-6)
        cpu = b["cpu_time"] * SCALE.get(b.get("time_unit", "ns"), 1e-6)
        goal = GOALS.get(name)
        verdict = "" if goal is None else ("ok" if ms <= goal else "MISSED")
        notes = []
        for key, limit in NOTES.items():
            if key in b:
                v = b[key]
                notes.append(f"{key}={v:.1f}" + ("" if limit is None else (" ok" if v <= limit else " MISSED")))
        target = os.path.basename(path)[:-5].split("-")[0]
        rows.append((target + ": " + name, ms, goal, verdict, cpu, " ".join(notes)))
        median[name] = ms
        if "ratio" in b:
            ratios[name] = dict(b, ms=ms)

w = max([len(r[0]) for r in rows] + [7])
print(f"{'measure':<{w}}  {'median':>12}  {'goal':>9}  {'':6} {'cpu':>12}")
for name, ms, goal, verdict, cpu, notes in rows:
    g = "-" if goal is None else f"{goal} ms"
    print(f"{name:<{w}}  {ms:>9.3f} ms  {g:>9}  {verdict:6} {cpu:>9.3f} ms  {notes}".rstrip())
# The start-up against a bare Qt main window started in the same run.
b = ratios.get("BM_StartupAgainstBareWindow")
if b:
    where = "Xvfb" if b.get("xvfb") else "offscreen"
    r = b.get("ratio", 0)
    print(f"Start-up ({where}): label edition {b['ms']:.0f} ms ({b.get('program_cpu_ms', 0):.0f} ms CPU, "
          f"{b.get('libraries', 0):.0f} libraries), bare Qt window {b.get('bare_ms', 0):.0f} ms "
          f"({b.get('bare_cpu_ms', 0):.0f} ms CPU, {b.get('bare_libraries', 0):.0f} libraries): "
          f"{r:.2f} times (goal 1.5)  {'ok' if r <= 1.5 else 'MISSED'}; CPU {b.get('cpu_ratio', 0):.2f} times")
# Serial printing stays linear: ten times the records, at most ten times the time.
for run in ("BM_SerialToPdf", "BM_SerialToDroppingPrinter"):
    small, large = median.get(run + "/10000"), median.get(run + "/100000")
    if small and large:
        ratio = large / small
        print(f"{run}: 100,000 records take {ratio:.1f} times 10,000 (goal 10)  {'ok' if ratio <= 10 else 'MISSED'}")
# Opening a document stays linear in its designs: nine times the designs,
# at most nine times the time.
for named in ("1", "0"):
    small = median.get(f"BM_OpenDesigns/designs:1000/named:{named}")
    large = median.get(f"BM_OpenDesigns/designs:9000/named:{named}")
    if small and large:
        ratio = large / small
        kind = "named" if named == "1" else "unnamed"
        print(f"BM_OpenDesigns ({kind}): 9,000 designs take {ratio:.1f} times 1,000 (goal 9)  {'ok' if ratio <= 9 else 'MISSED'}")
# A text source reads in time linear in the cells its lines hold: lines of
# one value under 255 columns take about as long as under one.
for run in ("BM_TextLetters", "BM_TextNumbers", "BM_TextDeclaredDates", "BM_TextFixedDates", "BM_TextSorted"):
    one, wide = median.get(run + "/columns:1"), median.get(run + "/columns:255")
    if one and wide:
        ratio = wide / one
        print(f"{run}: 255 columns take {ratio:.1f} times one (goal 1.5)  {'ok' if ratio <= 1.5 else 'MISSED'}")
EOF
