#!/usr/bin/env bash
# Measures zephra as a user runs it, beside a minimal Qt 6 program (bench/QtBaseline.cpp):
# on two virtual X displays (Xvfb), one with a tray host (trayer) and one without, plus
# headless. For each program: the time from launch to its tray icon or window on screen (and
# to the first line, headless), to the loop first waiting for the user, RSS and PSS 10 s after
# launch, and the CPU time and context switches of an idle window from 10 s after launch, all
# read from /proc. Medians over the rounds, with the ratio to the baseline. The machine service
# that a program starts on demand is measured beside it; the tray also runs with --in-process.
# The same program with --floor (a tray icon and an empty 1 s timer, nothing else) shows what
# any Qt tray program costs here: the floor under zephra's tray figures; with --tip-floor (the
# same, its tip given a new reading each second, as zephra's tray tip shows the signal) what a
# Qt tray costs that shows a reading in its tip. With --repaint-floor (a window that repaints one
# small box a second) it shows what any Qt window costs that shows a change each second: the
# floor under zephra's window figures. With --text-floor (the same window with two labels and a
# read-only field whose texts change each second, as the Statistics page's readings do) it shows
# what Qt alone costs to show that page's changing texts.
#
#   scripts/measure.sh [--idle SECONDS] [--rounds N] [--vs DIR]     (defaults: 60 s, 3 rounds)
#
# --vs DIR also runs the tray and the window on Statistics of another build in each round, beside
# this one's: DIR holds its programs and libraries, as a build's bin/ folder does (a copy of it,
# made before a change).
# A change of a few tenths of a millisecond a minute shows there, where it is lost in the
# difference between one run of this script and the next.
#
# Not part of the tests. Installs what it needs first (scripts/install-deps.sh --measure).
set -euo pipefail
cd "$(dirname "$0")/.."

idle=60
rounds=3
vs=
while [ $# -gt 0 ]; do
  case "$1" in
    --idle) idle="$2"; shift 2 ;;
    --rounds) rounds="$2"; shift 2 ;;
    --vs) vs="$(cd "$2" && pwd)"; shift 2 ;;
    -h|--help) sed -n '2,25p' "$0"; exit 0 ;;
    *) echo "measure.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
settle=10      # seconds after launch: memory is read, the idle window opens
stagger=2      # seconds between launches, so that no two start-ups overlap

scripts/install-deps.sh --measure
cmake -S . -B build >/dev/null
cmake --build build -j2 --target zephra zephra-devmgr zephra-machine qt_baseline >/dev/null

source scripts/virtual-display.sh
start_work_folder measure
start_tray_and_plain_displays

now_ns() { date +%s%N; }

# One line per thread: id, time on the CPU (ns), context switches. The idle window counts the
# threads alive at both ends, so that a thread that ends meanwhile takes nothing away.
threads() {
  local task
  for task in /proc/"$1"/task/*; do
    awk -v tid="${task##*/}" 'FNR == 1 && FILENAME ~ /schedstat$/ { cpu = $1 }
      /^(voluntary|nonvoluntary)_ctxt_switches:/ { sw += $2 }
      END { printf "%s %.0f %.0f\n", tid, cpu, sw }' "$task/schedstat" "$task/status" 2>/dev/null || true
  done
}
# "cpu_us switches" between two samples of threads().
idle_use() {
  awk 'NR == FNR { cpu[$1] = $2; sw[$1] = $3; next }
       ($1 in cpu) { c += $2 - cpu[$1]; s += $3 - sw[$1] }
       END { printf "%.0f %.0f\n", c / 1000, s }' "$1" "$2"
}
memory_kb() { awk -v key="$2:" '$1 == key { print $2 }' /proc/"$1"/smaps_rollup; }

# measure NAME ROUND DISPLAY(or "none") PAGE COMMAND...: launches, samples, stops; appends a
# row "name round start answers rss pss cpu_ms switches" to $work/rows.
measure() {
  local name=$1 round=$2 display=$3 page=$4
  shift 4
  local dir="$work/$name-$round"
  mkdir -p "$dir/run" "$dir/state"
  chmod 700 "$dir/run"
  local display_env=(DISPLAY="$display")
  [ "$display" = none ] && display_env=(-u DISPLAY)
  local t0
  t0=$(now_ns)
  env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${display_env[@]}" QT_XCB_GL_INTEGRATION=none \
    XDG_RUNTIME_DIR="$dir/run" XDG_STATE_HOME="$dir/state" ZEPHRA_MEASURE_T0="$t0" ZEPHRA_MEASURE_PAGE="$page" \
    "$@" >"$dir/out" 2>"$dir/err" &
  local pid=$!
  started+=("$pid")
  sleep_until "$t0" "$settle"
  local rss pss service
  rss=$(memory_kb "$pid" Rss)
  pss=$(memory_kb "$pid" Pss)
  threads "$pid" >"$dir/threads-0"
  # The machine service the program started on demand, whose lock file holds its process id.
  service=$(cat "$dir"/run/zephra/machine-*.lock 2>/dev/null | head -n 1 || true)
  if [ -n "$service" ]; then
    threads "$service" >"$dir/service-threads-0"
    echo "$name-service $round - - - - $(memory_kb "$service" Rss) $(memory_kb "$service" Pss)" >"$dir/service-row"
  fi
  sleep_until "$t0" $((settle + idle))
  threads "$pid" >"$dir/threads-1"
  if [ -n "$service" ]; then
    threads "$service" >"$dir/service-threads-1"
    echo "$(cat "$dir/service-row") $(idle_use "$dir/service-threads-0" "$dir/service-threads-1")" >>"$work/rows"
    started+=("$service")
  fi
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -n "$service" ] && kill -TERM "$service" 2>/dev/null || true
  mark() { awk -v m="$1" '$1 == "zephra-measure:" && $2 == m { print $3; exit }' "$dir/err" | grep . || echo -; }
  echo "$name $round $(mark tray-icon) $(mark window) $(mark first-line) $(mark answers)" \
    "$rss $pss $(idle_use "$dir/threads-0" "$dir/threads-1")" >>"$work/rows"
}

sleep_until() {
  local target_ns=$(($1 + $2 * 1000000000))
  local left_ns=$((target_ns - $(now_ns)))
  [ "$left_ns" -gt 0 ] && sleep "$(awk -v n="$left_ns" 'BEGIN { printf "%.3f", n / 1e9 }')"
  return 0
}

zephra=build/bin/zephra
baseline=build/bin/qt_baseline
pages=("Connection Status" "Wireless Network" "Advanced" "Statistics" "Version")
: >"$work/rows"
echo "measuring $rounds round(s) of ${idle} s idle, one program every ${stagger} s ..." >&2
for round in $(seq "$rounds"); do
  jobs_of_round=()
  measure baseline "$round" "$tray_display" 0 "$baseline" & jobs_of_round+=($!); sleep "$stagger"
  measure floor "$round" "$tray_display" 0 "$baseline" --floor & jobs_of_round+=($!); sleep "$stagger"
  measure tip-floor "$round" "$tray_display" 0 "$baseline" --tip-floor & jobs_of_round+=($!); sleep "$stagger"
  measure repaint-floor "$round" "$plain_display" 0 "$baseline" --repaint-floor & jobs_of_round+=($!); sleep "$stagger"
  measure text-floor "$round" "$plain_display" 0 "$baseline" --text-floor & jobs_of_round+=($!); sleep "$stagger"
  measure tray "$round" "$tray_display" 0 "$zephra" & jobs_of_round+=($!); sleep "$stagger"
  measure tray-in-process "$round" "$tray_display" 0 "$zephra" --in-process & jobs_of_round+=($!); sleep "$stagger"
  if [ -n "$vs" ]; then
    measure tray-vs "$round" "$tray_display" 0 env LD_LIBRARY_PATH="$vs" "$vs/zephra" & jobs_of_round+=($!); sleep "$stagger"
    measure window-3-vs "$round" "$plain_display" 3 env LD_LIBRARY_PATH="$vs" "$vs/zephra" & jobs_of_round+=($!); sleep "$stagger"
  fi
  for i in "${!pages[@]}"; do
    measure "window-$i" "$round" "$plain_display" "$i" "$zephra" & jobs_of_round+=($!); sleep "$stagger"
  done
  measure headless "$round" none 0 "$zephra" & jobs_of_round+=($!)
  wait "${jobs_of_round[@]}"
  echo "round $round done" >&2
done

# Columns of $work/rows: name round tray window first-line answers rss_kb pss_kb cpu_us switches.
median() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
med() { awk -v n="$1" -v c="$2" '$1 == n && $c != "-" { print $c }' "$work/rows" | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "-" || b == "-" || b == 0) print "-"; else printf "x%.2f", a / b }'; }
scaled() { awk -v v="$1" -v d="$2" -v f="$3" 'BEGIN { if (v == "-") print "-"; else printf f, v / d }'; }

row() {
  local name=$1 label=$2 start_column=$3 what=$4
  local start base_start rss pss cpu switches
  start=$(med "$name" "$start_column")
  base_start=$(med baseline "$start_column")
  [ "$start_column" = 5 ] && base_start=-
  rss=$(med "$name" 7); pss=$(med "$name" 8); cpu=$(med "$name" 9); switches=$(med "$name" 10)
  printf '| %s | %s %s (%s) | %s | %s MB (%s) | %s MB (%s) | %s ms (%s) | %s (%s) |\n' "$label" \
    "$what" "$(scaled "$start" 1 '%.0f ms')" "$(ratio "$start" "$base_start")" "$(scaled "$(med "$name" 6)" 1 '%.0f ms')" \
    "$(scaled "$rss" 1024 '%.1f')" "$(ratio "$rss" "$(med baseline 7)")" \
    "$(scaled "$pss" 1024 '%.1f')" "$(ratio "$pss" "$(med baseline 8)")" \
    "$(scaled "$cpu" 1000 '%.1f')" "$(ratio "$cpu" "$(med baseline 9)")" \
    "$switches" "$(ratio "$switches" "$(med baseline 10)")"
}

echo
echo "Medians of $rounds round(s). Start: launch to the tray icon or window exposed on screen (headless: first line);"
echo "ready: launch to the loop first waiting for the user. Memory at ${settle} s; CPU and context switches over"
echo "the ${idle} s idle from ${settle} s after launch. (xN): ratio to the Qt baseline."
echo
echo "| program | start | ready | RSS | PSS | CPU per ${idle} s | context switches per ${idle} s |"
echo "|---|---|---|---|---|---|---|"
row tray "zephra, tray only" 3 "tray icon"
row tray-service "zephra-machine, serving the tray" 3 "-"
row tray-in-process "zephra --in-process, tray only" 3 "tray icon"
if [ -n "$vs" ]; then
  row tray-vs "zephra of $vs, tray only" 3 "tray icon"
  row tray-vs-service "zephra-machine of $vs, serving its tray" 3 "-"
  row window-3-vs "zephra of $vs, no tray, window on Statistics" 4 window
fi
for i in "${!pages[@]}"; do
  row "window-$i" "zephra, no tray, window on ${pages[$i]}" 4 window
done
row window-0-service "zephra-machine, serving the window on Connection Status" 3 "-"
row headless "zephra, headless" 5 "first line"
row baseline "Qt 6 baseline (tray icon)" 3 "tray icon"
row baseline "Qt 6 baseline (window)" 4 window
row floor "Qt 6 floor (tray icon, empty 1 s timer)" 3 "tray icon"
row tip-floor "Qt 6 tip floor (tray icon, a new reading in its tip a second)" 3 "tray icon"
row repaint-floor "Qt 6 repaint floor (window, one small box repainted a second)" 4 window
row text-floor "Qt 6 text floor (window, two labels and a read-only field changing their texts a second)" 4 window

# The goals, each beside the figure it is measured against. The machine service's process is
# counted with the program that started it.
sum() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "-" || b == "-") print "-"; else print a + b }'; }
goal() {
  local label=$1 value=$2 limit=$3 unit=$4 scale=$5
  awk -v l="$label" -v v="$value" -v m="$limit" -v u="$unit" -v s="$scale" 'BEGIN {
    if (v == "-" || m == "-") { printf "| %s | - | - | not measured |\n", l; exit }
    printf "| %s | %.1f %s | %.1f %s | %s |\n", l, v / s, u, m / s, u, (v <= m ? "met" : "NOT MET") }'
}
floor_cpu=$(med floor 9); floor_switches=$(med floor 10); floor_rss=$(med floor 7); base_cpu=$(med baseline 9)
tray_cpu=$(sum "$(med tray 9)" "$(med tray-service 9)")
tray_switches=$(sum "$(med tray 10)" "$(med tray-service 10)")
status_cpu=$(sum "$(med window-0 9)" "$(med window-0-service 9)")
scaled_limit() { awk -v v="$1" -v f="$2" -v a="${3:-0}" 'BEGIN { if (v == "-") print "-"; else print v * f + a }'; }
echo
echo "| goal | measured | limit | |"
echo "|---|---|---|---|"
goal "tray with its service: CPU at most 1.5 x the floor's" "$tray_cpu" "$(scaled_limit "$floor_cpu" 1.5)" ms 1000
goal "tray with its service: CPU at most 1.5 x the tip floor's (a tray showing a reading in its tip)" "$tray_cpu" \
  "$(scaled_limit "$(med tip-floor 9)" 1.5)" ms 1000
goal "tray with its service: context switches at most 1.5 x the floor's" "$tray_switches" "$(scaled_limit "$floor_switches" 1.5)" "" 1
goal "tray: RSS at most 3 MB above the floor's" "$(med tray 7)" "$(scaled_limit "$floor_rss" 1 3072)" MB 1024
goal "tray --in-process: CPU at most 1.5 x the floor's" "$(med tray-in-process 9)" "$(scaled_limit "$floor_cpu" 1.5)" ms 1000
goal "tray --in-process: context switches at most 1.5 x the floor's" "$(med tray-in-process 10)" \
  "$(scaled_limit "$floor_switches" 1.5)" "" 1
goal "tray --in-process: RSS at most 3 MB above the floor's" "$(med tray-in-process 7)" "$(scaled_limit "$floor_rss" 1 3072)" \
  MB 1024
goal "window on Connection Status with its service: CPU at most 0.25 x the baseline's" "$status_cpu" "$(scaled_limit "$base_cpu" 0.25)" ms 1000
goal "window on Statistics: CPU at most 0.25 x the baseline's" "$(med window-3 9)" "$(scaled_limit "$base_cpu" 0.25)" ms 1000
goal "window on Statistics: CPU at most 1.5 x the text floor's" "$(med window-3 9)" \
  "$(scaled_limit "$(med text-floor 9)" 1.5)" ms 1000
echo
printf 'Beside the window goals: a Qt window that repaints one small box a second costs %s ms per %s s (%s of the baseline).\n' \
  "$(scaled "$(med repaint-floor 9)" 1000 '%.1f')" "$idle" "$(ratio "$(med repaint-floor 9)" "$base_cpu")"
printf 'Beside the Statistics goal: a Qt window whose two labels and read-only field change their texts each second costs %s ms per %s s (%s of the baseline).\n' \
  "$(scaled "$(med text-floor 9)" 1000 '%.1f')" "$idle" "$(ratio "$(med text-floor 9)" "$base_cpu")"
if [ -n "$vs" ]; then
  vs_cpu=$(sum "$(med tray-vs 9)" "$(med tray-vs-service 9)")
  echo
  printf 'Tray with its service, CPU per %s s: this build %s ms, the build in %s %s ms (%s).\n' "$idle" \
    "$(scaled "$tray_cpu" 1000 '%.1f')" "$vs" "$(scaled "$vs_cpu" 1000 '%.1f')" "$(ratio "$tray_cpu" "$vs_cpu")"
  printf 'Window on Statistics, CPU per %s s: this build %s ms, the build in %s %s ms (%s).\n' "$idle" \
    "$(scaled "$(med window-3 9)" 1000 '%.1f')" "$vs" "$(scaled "$(med window-3-vs 9)" 1000 '%.1f')" \
    "$(ratio "$(med window-3 9)" "$(med window-3-vs 9)")"
fi

# The snapshots, which run the machine's clock in virtual time: wall time of the whole run,
# the median of the rounds (the goal: well under 2 s each).
snapshot_ms() {
  local program=$1 t0 t1 round times=()
  for round in $(seq "$rounds"); do
    rm -rf "$work/snapshot"
    t0=$(now_ns)
    build/bin/"$program" --snapshot "$work/snapshot" > /dev/null
    t1=$(now_ns)
    times+=($(( (t1 - t0) / 1000000 )))
  done
  printf '%s\n' "${times[@]}" | median
}
echo
echo "| snapshot | wall time |"
echo "|---|---|"
echo "| zephra --snapshot | $(snapshot_ms zephra) ms |"
echo "| zephra-devmgr --snapshot | $(snapshot_ms zephra-devmgr) ms |"
