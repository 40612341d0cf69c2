#!/usr/bin/env bash
# Long runs whose resident memory must stay flat: orvendel-sim for SIM_STEPS steps (1,000,000 by
# default) and the window's run loop offscreen for WINDOW_STEPS steps (100,000), with the energy
# plot open and a trajectory recorded. Prints the resident set after warm-up, its peak and its
# growth, and the window's step rate early and late in the run. Run from the top of the tree
# after a build.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD:-build/default}"
sim_steps="${SIM_STEPS:-1000000}"
window_steps="${WINDOW_STEPS:-100000}"
warmup="${WARMUP_SECONDS:-5}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/orvendel-lattice" "$work/lattice.gwo"

rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status" 2>/dev/null || true; }

# Samples the resident set of a command every second until it ends.
watch_rss() {
  local label=$1
  shift
  "$@" >"$work/$label.out" 2>"$work/$label.err" &
  local pid=$! start=$SECONDS base="" peak=0 last=0 now
  while kill -0 "$pid" 2>/dev/null; do
    now=$(rss_kib "$pid")
    if [ -n "$now" ]; then
      last=$now
      if [ $((SECONDS - start)) -ge "$warmup" ]; then
        [ -n "$base" ] || base=$now
        [ "$now" -gt "$peak" ] && peak=$now
      fi
    fi
    sleep 1
  done
  wait "$pid" || { echo "$label: failed"; cat "$work/$label.err"; return 1; }
  [ -n "$base" ] || base=$last
  [ "$peak" -gt 0 ] || peak=$last
  printf '%-8s %s s  RSS after warm-up %d KiB, peak %d KiB, last %d KiB, growth %d KiB\n' \
    "$label" $((SECONDS - start)) "$base" "$peak" "$last" $((peak - base))
  [ "$label" = sim ] || sed "s/^/$label   /" "$work/$label.out"
}

watch_rss sim "$build/tools/orvendel-sim" run "$work/lattice.gwo" --steps "$sim_steps" --formula PE --cool
if [ -x "$build/bench/orvendel-window-bench" ]; then
  QT_QPA_PLATFORM=offscreen watch_rss window "$build/bench/orvendel-window-bench" --soak "$window_steps" "$work/lattice.gwo"
fi
