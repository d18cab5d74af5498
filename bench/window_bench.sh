#!/usr/bin/env bash
# Start-up time until the window is mapped and resident memory once shown,
# median of several runs under Xvfb, beside a bare Qt window with as many
# widgets; then one Enter until the boxes are repainted, offscreen.
# Expects a release build in build/release.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/release/bench
runs=${RUNS:-31}
workdir=$(mktemp -d)
exec 3>"$workdir/display"
Xvfb -displayfd 3 -screen 0 640x520x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$workdir"' EXIT
for _ in $(seq 100); do [ -s "$workdir/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$workdir/display")" XDG_RUNTIME_DIR="$workdir"
unset QT_QPA_PLATFORM

median() { sort -n | awk '{v[NR]=$1} END{print v[int((NR+1)/2)]}'; }
# Alternate the two programs so that both see the same machine.
for _ in $(seq "$runs"); do
  "$bin/startup_probe" "$PWD/build/release/window/koersdraaier" >>"$workdir/koersdraaier"
  "$bin/startup_probe" "$PWD/$bin/bare_window" >>"$workdir/bare"
done
k_ms=$(cut -d' ' -f1 "$workdir/koersdraaier" | median)
b_ms=$(cut -d' ' -f1 "$workdir/bare" | median)
k_kib=$(cut -d' ' -f2 "$workdir/koersdraaier" | median)
b_kib=$(cut -d' ' -f2 "$workdir/bare" | median)
echo "window start-up, median of $runs runs under Xvfb:"
printf '  %-14s %8s ms to map %8s KiB resident\n' koersdraaier "$k_ms" "$k_kib" bare_window "$b_ms" "$b_kib"
awk -v k="$k_ms" -v b="$b_ms" -v km="$k_kib" -v bm="$b_kib" \
  'BEGIN{printf "  start-up ratio %.2f (target <= 1.20), memory difference %.2f MiB (target <= 3)\n", k/b, (km-bm)/1024}'
"$bin/enter_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null | grep -E 'enter|Benchmark|---'
