#!/usr/bin/env bash
# zephra on a StatusNotifierItem tray, as KDE Plasma, GNOME's AppIndicator extension and most
# Wayland panels show it: a real watcher and tray host on a private session bus, the program
# on a virtual X server (x11) or on a headless Wayland compositor (wayland; the host's own
# panel stays on the X server, as the tray is reached over the session bus). Before any tray
# is there the program says so and opens its window at start. With the tray, the host's
# activation (a click; such a tray has no double-click) opens the window, and the icon's menu
# offers Show, Hide and Exit, each doing what it says.
#
#   status-notifier-tray.sh x11|wayland BIN_DIR
#
# Exits 77 (skipped) when the desktop packages are missing (scripts/install-deps.sh
# --desktop), unless ZEPHRA_REQUIRE_DESKTOP=1, as in CI, where that is a failure.
set -euo pipefail
kind=$1
bin=$(cd "$2" && pwd)
title="Norvel Wireless LAN Configuration Utility"

tools=(dbus-run-session gdbus status-notifier-watcher gtk-sni-tray-standalone Xvfb xwininfo xprop)
case "$kind" in
  x11) ;;
  wayland) tools+=(weston) ;;
  *) echo "usage: $0 x11|wayland BIN_DIR" >&2; exit 2 ;;
esac
for tool in "${tools[@]}"; do
  if ! command -v "$tool" > /dev/null; then
    echo "$tool is missing (scripts/install-deps.sh --desktop)" >&2
    [ "${ZEPHRA_REQUIRE_DESKTOP:-0}" = 1 ] && exit 1
    exit 77
  fi
done

# Says what failed, with the end of every log of the run ($work), and stops.
fail() {
  echo "status-notifier-tray ($kind): $*" >&2
  for log in "$work"/*.log; do echo "--- $(basename "$log")"; tail -n 20 "$log"; done >&2
  exit 1
}
# Polls a condition for up to ten seconds.
until_true() {
  for _ in $(seq 200); do "$@" && return 0; sleep 0.05; done
  return 1
}

if [ "${3:-}" = --in-session ]; then
  work=$4
  pids=()
  trap 'for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done' EXIT
  bus() { echo "gdbus call $*" >> "$work/gdbus.log"; gdbus call --session "$@" 2>> "$work/gdbus.log"; }
  watcher_is_there() {
    bus --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus --method org.freedesktop.DBus.NameHasOwner \
      org.kde.StatusNotifierWatcher | grep -q true
  }
  watcher_property() {
    bus --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher \
      --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher "$1"
  }
  host_is_there() { watcher_property IsStatusNotifierHostRegistered | grep -q true; }
  item_is_there() { watcher_property RegisteredStatusNotifierItems | grep -q "'"; }

  # Under Wayland the program sees no X server; only the host's panel is on it.
  if [ "$kind" = wayland ]; then unset DISPLAY; fi

  # No tray yet: the program says so and opens its window at start.
  ZEPHRA_MEASURE_T0=$(date +%s%N) "$bin/zephra" --in-process > "$work/trayless.log" 2>&1 &
  trayless=$!
  pids+=($trayless)
  until_true grep -qs "^zephra-measure: window " "$work/trayless.log" || fail "without a tray the window did not open"
  grep -q "no system tray" "$work/trayless.log" || fail "without a tray the program did not say so"
  kill "$trayless"
  wait "$trayless" || fail "the program without a tray did not end cleanly on SIGTERM"

  status-notifier-watcher > "$work/watcher.log" 2>&1 &
  pids+=($!)
  until_true watcher_is_there || fail "status-notifier-watcher did not come up"
  # The host's panel is an X11 window: on the virtual X server in both cases. The item and its
  # menu reach the host over the session bus alone, whatever the program's display.
  DISPLAY=$host_display GDK_BACKEND=x11 NO_AT_BRIDGE=1 gtk-sni-tray-standalone > "$work/tray.log" 2>&1 &
  pids+=($!)
  until_true host_is_there || fail "gtk-sni-tray-standalone did not register as the host"

  ZEPHRA_MEASURE_T0=$(date +%s%N) "$bin/zephra" --in-process > "$work/zephra.log" 2>&1 &
  zephra=$!
  pids+=($zephra)
  until_true item_is_there || fail "zephra registered no item with the watcher"
  # "SERVICE/PATH" or a bare service, whose item is at the usual path.
  item=$(watcher_property RegisteredStatusNotifierItems | grep -o "'[^']*'" | head -n 1 | tr -d "'")
  service=${item%%/*}
  path=/StatusNotifierItem
  [ "$service" = "$item" ] || path=/${item#*/}
  item_call() { bus --dest "$service" --object-path "$path" --method "org.kde.StatusNotifierItem.$1" 0 0; }
  menu=$(bus --dest "$service" --object-path "$path" --method org.freedesktop.DBus.Properties.Get \
    org.kde.StatusNotifierItem Menu | grep -o "'/[^']*'" | tr -d "'") || fail "the item names no menu"
  [ -n "$menu" ] || fail "the item names no menu"
  menu_call() { bus --dest "$service" --object-path "$menu" --method "com.canonical.dbusmenu.$1" "${@:2}"; }

  # Whether the program's window is on screen: X11 shows its map state; on Wayland the
  # program's own mark says when it was first exposed.
  window_shown() {
    if [ "$kind" = x11 ]; then
      local id
      for id in $(xwininfo -root -tree | grep -F "\"$title\"" | awk '{print $1}'); do
        xwininfo -id "$id" | grep -q "Map State: IsViewable" && return 0
      done
      return 1
    fi
    grep -qs "^zephra-measure: window " "$work/zephra.log"
  }
  window_hidden() { [ "$kind" = wayland ] || ! window_shown; }

  # The menu's entry LABEL as the host reads it: "ID enabled" or "ID disabled".
  entry() {
    local layout line
    layout=$(menu_call GetLayout 0 'int32 -1' '@as []') || return 1
    line=$(grep -oP "\(\d+, \{[^{}]*'label': <'_?$1'>[^{}]*\}" <<< "$layout" | head -n 1)
    [ -n "$line" ] || return 1
    echo "$(grep -oP '^\(\K\d+' <<< "$line") $(grep -q "'enabled': <false>" <<< "$line" && echo disabled || echo enabled)"
  }
  # Opens the menu as a host does, and waits until LABEL's entry is in the STATE the program
  # gives it; then clicks it.
  click_when() {
    menu_call AboutToShow 0 > /dev/null || fail "the menu did not answer AboutToShow"
    local state=""
    for _ in $(seq 200); do
      state=$(entry "$1" || true)
      [ "${state#* }" = "$2" ] && break
      sleep 0.05
    done
    [ "${state#* }" = "$2" ] || fail "the menu's $1 is not $2 (got: ${state:-no such entry}); the menu: $(menu_call GetLayout 0 'int32 -1' '@as []')"
    [ "$2" = disabled ] && return 0
    menu_call Event "${state%% *}" clicked '<int32 0>' 0 > /dev/null || fail "clicking $1 failed"
  }

  # The menu has its entries once the program's loop ran its start: no window by then.
  until_true entry Show > /dev/null || fail "the item's menu never got the program's entries"
  ! window_shown || fail "the window is open before the icon was activated"
  item_call Activate > /dev/null || fail "Activate was refused"
  until_true window_shown || fail "activating the icon did not open the window"
  click_when Show disabled
  click_when Hide enabled
  until_true window_hidden || fail "Hide did not close the window"
  click_when Hide disabled
  click_when Show enabled
  [ "$kind" = wayland ] || until_true window_shown || fail "Show did not open the window"
  click_when Exit enabled
  for _ in $(seq 200); do kill -0 "$zephra" 2> /dev/null || break; sleep 0.05; done
  ! kill -0 "$zephra" 2> /dev/null || fail "Exit did not end the program"
  wait "$zephra" || fail "the program ended with status $? on Exit"
  exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/zephra-sni-test.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  wait 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# Everything of its own: run-time folder, state, session bus, display.
export XDG_RUNTIME_DIR="$work/runtime" XDG_STATE_HOME="$work/state" HOME="$work/home"
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS
# The X server picks a free display itself and says which once it listens.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$work/display" > "$work/xvfb.log" 2>&1 &
pids+=($!)
until_true test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"
export host_display=$DISPLAY
until_true xprop -root > /dev/null 2>&1 || fail "Xvfb does not answer on $DISPLAY"
if [ "$kind" = x11 ]; then
  export QT_QPA_PLATFORM=xcb
else
  weston --backend=headless-backend.so --socket=wayland-zephra --idle-time=0 > "$work/weston.log" 2>&1 &
  pids+=($!)
  export WAYLAND_DISPLAY=wayland-zephra QT_QPA_PLATFORM=wayland
  until_true test -S "$XDG_RUNTIME_DIR/wayland-zephra" || fail "weston did not start"
fi

# On a session bus of its own: the watcher, the tray host, the program, the checks.
status=0
# The bus daemon's own notes (it cannot raise its file limit in a container) are left out.
dbus-run-session -- bash "$0" "$kind" "$bin" --in-session "$work" 2> >(grep -v '^dbus-daemon\[' >&2) || status=$?
[ "$status" = 0 ] || fail "the checks on the session bus failed"
echo "status-notifier-tray ($kind): activation opens the window; Show, Hide and Exit work"
