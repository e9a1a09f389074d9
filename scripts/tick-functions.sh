#!/usr/bin/env bash
# Writes cmake/tick-functions.txt: the program's own functions that run while it idles, as the
# linker names them. The build lays them out first and side by side in each binary (see
# cmake/Zephra.cmake), so that a tick once a second, which finds the caches cold, reads its code
# from a few pages instead of from dozens.
#
# Runs the default tray (on a virtual X display with a tray host) and the window on Statistics
# (on one without) under callgrind, each for SECONDS after it settles, and lists every function
# of the project's binaries that ran, in the order first met: the tray's first. A list that has
# gone stale after a change only loses some of the gain; run this again after changing what a
# tick runs.
#
#   scripts/tick-functions.sh [SECONDS]      (default 10)
#
# Not part of the tests. Installs what it needs first (scripts/install-deps.sh --measure).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-10}
settle=14      # under callgrind a program takes some seconds to start and open its window

scripts/install-deps.sh --measure
cmake -S . -B build >/dev/null
cmake --build build -j2 --target zephra zephra-machine >/dev/null
bin=$(cd build/bin && pwd)

source scripts/virtual-display.sh
start_work_folder tick
start_tray_and_plain_displays

# profile NAME DISPLAY [ENV...]: callgrind of zephra, counting only the idle SECONDS after it
# settled.
profile() {
  local name=$1 display=$2
  shift 2
  mkdir -p "$work/$name/run" "$work/$name/state"
  chmod 700 "$work/$name/run"
  env DISPLAY="$display" QT_XCB_GL_INTEGRATION=none XDG_RUNTIME_DIR="$work/$name/run" XDG_STATE_HOME="$work/$name/state" \
    "$@" valgrind --tool=callgrind --demangle=no --instr-atstart=no --callgrind-out-file="$work/$name.out" \
    "$bin/zephra" >"$work/$name.log" 2>&1 &
  local pid=$!
  started+=("$pid")
  sleep "$settle"
  callgrind_control --instr=on "$pid" >/dev/null 2>&1
  sleep "$seconds"
  callgrind_control --dump "$pid" >/dev/null 2>&1
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}
profile tray "$tray_display"
profile statistics "$plain_display" ZEPHRA_MEASURE_T0="$(date +%s%N)" ZEPHRA_MEASURE_PAGE=3

# A callgrind file names an object or function once, as "ob=(id) name", and by "(id)" after.
# A cost line follows its "fn=" line; the line after "calls=" is a call's, not the function's.
# Only the dump taken while idle ($name.out.1): the file written at exit also holds the teardown.
dumps=("$work/tray.out.1" "$work/statistics.out.1")
awk -v ours="^$bin/" '
  FNR == 1 { delete ob_name; delete fn_name; ob = ""; fn = ""; in_call = 0 }
  match($0, /^(ob|cob|fn|cfn)=\([0-9]+\)/) {
    kind = substr($0, 1, index($0, "=") - 1)
    id = substr($0, RSTART + length(kind) + 1, RLENGTH - length(kind) - 1)
    name = substr($0, RLENGTH + 2)
    if (kind ~ /ob$/) { if (name != "") ob_name[id] = name; if (kind == "ob") ob = ob_name[id] }
    else { if (name != "") fn_name[id] = name; if (kind == "fn") fn = fn_name[id] }
    next
  }
  /^calls=/ { in_call = 1; next }
  /^[0-9+*-]/ {
    if (in_call) { in_call = 0; next }
    if ($2 > 0 && ob ~ ours) {
      f = fn
      sub(/'"'"'[0-9]+$/, "", f)          # a recursive call level, not a name
      if (f ~ /^(_Z|[A-Za-z_][A-Za-z0-9_]*$)/ && !(f in listed)) { listed[f] = 1; print f }
    }
  }' "${dumps[@]}" >"$work/functions.txt"
[ -s "$work/functions.txt" ] || { echo "tick-functions.sh: no function of the program ran" >&2; exit 1; }
cp "$work/functions.txt" cmake/tick-functions.txt
echo "cmake/tick-functions.txt: $(wc -l <cmake/tick-functions.txt) functions" >&2
