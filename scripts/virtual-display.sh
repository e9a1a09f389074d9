# Virtual X displays for the scripts that run the programs as a user would (sourced, not run).
# The sourcing script calls start_work_folder first: its temporary folder is then $work, and the
# processes in the array $started are stopped on exit. The functions run in the caller's shell,
# not in a subshell, so that what they start is stopped with the rest.

# Makes $work (a temporary folder named after $1) and the empty $started; on exit, stops what
# was started and removes the folder.
start_work_folder() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/zephra-$1.XXXXXX")
  started=()
  trap stop_started EXIT
}

stop_started() {
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}

# Starts an X server on a free display and waits until it answers; sets started_display to its
# name.
start_display() {
  local n=90
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb-$n.log" 2>&1 &
  started+=($!)
  for _ in $(seq 100); do
    DISPLAY=":$n" xprop -root >/dev/null 2>&1 && { started_display=":$n"; return; }
    sleep 0.1
  done
  echo "$(basename "$0"): Xvfb :$n did not start" >&2
  exit 1
}

# Starts a system tray (trayer) on display $1 and waits until its panel is there.
start_tray_host() {
  DISPLAY=$1 trayer --edge top --align right --widthtype pixel --width 200 --heighttype pixel --height 24 \
    >"$work/trayer.log" 2>&1 &
  started+=($!)
  for _ in $(seq 100); do
    DISPLAY=$1 xwininfo -root -children 2>/dev/null | grep -q '"panel"' && break
    sleep 0.1
  done
}

# Starts the two displays the programs run on as a user sees them: tray_display, with a system
# tray, where the program shows its icon, and plain_display, without one, where it opens its
# window at start.
start_tray_and_plain_displays() {
  start_display
  tray_display=$started_display
  start_display
  plain_display=$started_display
  start_tray_host "$tray_display"
}
