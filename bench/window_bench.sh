#!/usr/bin/env bash
# Start-up of the window beside a bare Qt window with as many widgets: time
# until the window is mapped and until it is first painted whole, processor
# time, and resident memory once shown; medians of many runs under Xvfb, the
# two programs alternating. Then one Enter until the boxes are repainted,
# offscreen. Expects a release build in build/release (BUILD_DIR changes it);
# RUNS sets the number of runs of each program, BENCH_LOCALE the locale they
# start in.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build/release}
bin=$build/bench
runs=${RUNS:-101}
locale=${BENCH_LOCALE:-nl_NL.UTF-8}

for tool in Xvfb dbus-run-session; do
  command -v "$tool" >/dev/null || { echo "window_bench: $tool is missing" >&2; exit 1; }
done
# Both programs run under one session bus of the benchmark's own: without
# a bus every start would pay for launching one, which hides the difference.
if [ -z "${KOERS_BENCH_BUS:-}" ]; then
  KOERS_BENCH_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi

workdir=$(mktemp -d)
# shellcheck source=scripts/lib.sh
. scripts/lib.sh
trap '[ -z "${xvfb:-}" ] || { kill "$xvfb"; wait "$xvfb"; } 2>/dev/null; rm -rf "$workdir"' EXIT
xvfb_start "$workdir" || { echo "window_bench: Xvfb did not start: $(cat "$workdir/xvfb.log")" >&2; exit 1; }
export DISPLAY=$display XDG_RUNTIME_DIR="$workdir" LC_ALL=C
unset QT_QPA_PLATFORM

koersdraaier=$PWD/$build/window/koersdraaier
bare=$PWD/$bin/bare_window
# The figures are read in the C locale; only the programs start in the other.
probe() {
  LC_ALL=$locale timeout 30 "$bin/startup_probe" "$1" && return
  echo "window_bench: the probe failed on $1" >&2
  if ! kill -0 "$xvfb" 2>/dev/null; then
    echo "window_bench: Xvfb has ended; its output:" >&2
    cat "$workdir/xvfb.log" >&2
  fi
  return 1
}
# The first start of each fills the caches and starts the services the
# session activates; it is not counted.
probe "$koersdraaier" >/dev/null
probe "$bare" >/dev/null
# Alternate the two programs, each first in turn, so that both see the same
# machine.
for run in $(seq "$runs"); do
  if [ $((run % 2)) -eq 1 ]; then
    probe "$koersdraaier" >>"$workdir/koersdraaier"
    probe "$bare" >>"$workdir/bare"
  else
    probe "$bare" >>"$workdir/bare"
    probe "$koersdraaier" >>"$workdir/koersdraaier"
  fi
done

# Median and quartiles of one column.
stats() {
  cut -d' ' -f"$2" "$workdir/$1" | sort -n |
    awk '{v[NR]=$1} END{printf "%s %s %s", v[int((NR+1)/2)], v[int((NR+3)/4)], v[int((3*NR+1)/4)]}'
}
echo "window start-up under Xvfb and one session bus, $runs runs of each, LC_ALL=$locale"
echo "  (median, quartiles in brackets; processor time of the whole run, to the first paint and 0.3 s idle)"
printf '  %-13s %21s %25s %23s %24s\n' "" "to map (ms)" "to first paint (ms)" "processor (ms)" "resident (KiB)"
for name in koersdraaier bare; do
  read -r map map1 map3 <<<"$(stats $name 1)"
  read -r paint paint1 paint3 <<<"$(stats $name 2)"
  read -r cpu cpu1 cpu3 <<<"$(stats $name 3)"
  read -r rss rss1 rss3 <<<"$(stats $name 4)"
  printf '  %-13s %7s [%5s-%5s] %11s [%5s-%5s] %9s [%5s-%5s] %10s [%5s-%5s]\n' "$name" \
    "$map" "$map1" "$map3" "$paint" "$paint1" "$paint3" "$cpu" "$cpu1" "$cpu3" "$rss" "$rss1" "$rss3"
done
# Beside the ratio of the medians, the median of each run's own ratio: the
# two starts of a run follow each other, so a busy moment of the machine
# weighs on both.
paired=$(paste -d' ' "$workdir/koersdraaier" "$workdir/bare" | awk '{print $2 / $6}' | sort -n |
  awk '{v[NR]=$1} END{print v[int((NR+1)/2)]}')
median() { stats "$1" "$2" | cut -d' ' -f1; }
awk -v k="$(median koersdraaier 2)" -v b="$(median bare 2)" -v paired="$paired" \
  -v kc="$(median koersdraaier 3)" -v bc="$(median bare 3)" \
  -v km="$(median koersdraaier 4)" -v bm="$(median bare 4)" 'BEGIN{
    ratio = k / b; extra = (km - bm) / 1024
    printf "  first paint %.3fx the bare window (%+.1f ms), median of the runs\047 own ratios %.3fx (target <= 1.05x): %s\n",
      ratio, k - b, paired, ratio <= 1.05 && paired <= 1.05 ? "met" : "NOT met"
    printf "  processor time %.3fx the bare window (%+.1f ms)\n", kc / bc, kc - bc
    printf "  resident memory %+.2f MiB beside the bare window (target <= +0.5 MiB): %s\n", extra, extra <= 0.5 ? "met" : "NOT met"
  }'
"$bin/enter_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null | grep -E 'enter|Benchmark|---'
