#!/usr/bin/env bash
# Counts the instructions zephra runs while it idles, under callgrind, where CPU time is too
# noisy to show a change of a few percent: the tray's tick (the program, its machine service
# running outside callgrind), the tray's tick with --in-process, and the window on Statistics.
# Each program runs on its own virtual X display (the tray's with a tray host); counting starts
# SETTLE seconds after launch, when it idles, and lasts SECONDS. Prints the instructions per tick
# of the tray's 1 s timer (per tick of the page's 1 s timer for the window), the ticks counted,
# and callgrind's simulated first-level instruction-cache misses and mispredicted indirect
# branches per tick. Counts of one build move by up to 2 % between runs (a tick cut at either
# end of the count); run twice to see it.
#
#   scripts/count-instructions.sh [--seconds N] [--settle N] [--vs DIR]   (defaults: 60 s, 40 s)
#
# --vs DIR counts another build's programs too, at the same time: DIR holds its programs and
# libraries, as a build's bin/ folder does.
#
# Not part of the tests. Installs what it needs first (scripts/install-deps.sh --measure).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
settle=40      # under callgrind a program takes some tens of seconds to start and open its window
vs=
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --settle) settle="$2"; shift 2 ;;
    --vs) vs="$(cd "$2" && pwd)"; shift 2 ;;
    -h|--help) sed -n '2,17p' "$0"; exit 0 ;;
    *) echo "count-instructions.sh: unknown option $1" >&2; exit 2 ;;
  esac
done

scripts/install-deps.sh --measure
cmake -S . -B build >/dev/null
cmake --build build -j2 --target zephra zephra-machine >/dev/null

source scripts/virtual-display.sh
start_work_folder count

# count NAME BIN MODE DISPLAY: runs BIN/zephra under callgrind on DISPLAY in MODE (tray,
# in-process, statistics) and writes its idle count to $work/NAME.out.1.
count() {
  local name=$1 bin=$2 mode=$3 display=$4
  local dir="$work/$name" args=() page=()
  mkdir -p "$dir/run" "$dir/state"
  chmod 700 "$dir/run"
  case $mode in
    in-process) args=(--in-process) ;;
    statistics) page=(ZEPHRA_MEASURE_T0="$(date +%s%N)" ZEPHRA_MEASURE_PAGE=3) ;;
  esac
  env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" QT_XCB_GL_INTEGRATION=none \
    XDG_RUNTIME_DIR="$dir/run" XDG_STATE_HOME="$dir/state" LD_LIBRARY_PATH="$bin" "${page[@]}" \
    valgrind --tool=callgrind --demangle=no --compress-strings=no --instr-atstart=no \
    --cache-sim=yes --branch-sim=yes --callgrind-out-file="$work/$name.out" \
    "$bin/zephra" "${args[@]}" >"$dir/log" 2>&1 &
  local pid=$!
  sleep "$settle"
  callgrind_control --instr=on "$pid" >/dev/null 2>&1
  sleep "$seconds"
  callgrind_control --dump "$pid" >/dev/null 2>&1
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  # The machine service the tray started, whose lock file holds its process id.
  local service
  service=$(cat "$dir"/run/zephra/machine-*.lock 2>/dev/null | head -n 1 || true)
  if [ -n "$service" ]; then kill "$service" 2>/dev/null || true; fi
}

# Prints a table row from $work/NAME.out.1: the events' totals, and the ticks as the calls of
# the function TICK (a mangled name) that the count saw.
row() {
  local name=$1 label=$2 tick=$3
  awk -v label="$label" -v tick="$tick" '
    /^events:/ { for (i = 2; i <= NF; i++) column[$i] = i }
    /^summary:/ { for (i = 2; i <= NF; i++) total[i] = $i }
    /^cfn=/ { callee = substr($0, 5) }
    /^calls=/ { if (callee == tick) { split(substr($0, 7), c, " "); ticks += c[1] } }
    END {
      if (ticks == 0) { printf "| %s | no tick counted | - | - | - |\n", label; exit }
      printf "| %s | %.1f K | %d | %.0f | %.0f |\n", label, total[column["Ir"]] / ticks / 1000, ticks,
        total[column["I1mr"]] / ticks, total[column["Bim"]] / ticks }' "$work/$name.out.1"
}

builds=("this:$PWD/build/bin")
[ -n "$vs" ] && builds+=("vs:$vs")
modes=(tray in-process statistics)
echo "counting ${seconds} s of each idle program, ${settle} s after its launch ..." >&2
jobs_started=()
for build in "${builds[@]}"; do
  for mode in "${modes[@]}"; do
    # Each program on a display of its own, started here so that it is stopped on exit.
    start_display
    [ "$mode" = statistics ] || start_tray_host "$started_display"
    count "${build%%:*}-$mode" "${build#*:}" "$mode" "$started_display" & jobs_started+=($!)
    sleep 2
  done
done
wait "${jobs_started[@]}"

tray_tick=_ZN14CHideMainFrame7OnTimerEm
page_tick=_ZN16CPageDiagnostics7OnTimerEm
echo
echo "| program | instructions per tick | ticks | I1 misses per tick | indirect branches mispredicted per tick |"
echo "|---|---|---|---|---|"
for build in "${builds[@]}"; do
  of=""
  [ "${build%%:*}" = vs ] && of=" of ${build#*:}"
  row "${build%%:*}-tray" "zephra$of, tray" "$tray_tick"
  row "${build%%:*}-in-process" "zephra$of --in-process, tray" "$tray_tick"
  row "${build%%:*}-statistics" "zephra$of, window on Statistics" "$page_tick"
done
