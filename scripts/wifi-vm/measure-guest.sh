#!/bin/bash
# In the Wi-Fi test guest, as root, with the station associated: the idle tray's CPU time and
# context switches over a window, its Wi-Fi manager's included (wpa_supplicant, NetworkManager
# or iwd: the kernel command line's zephra.manager=), for Debian's Qt tray program for
# wpa_supplicant (wpa_gui -t, under wpa_supplicant alone) on the station's interface, the least
# any Qt tray program with a one-second timer costs here (qt_baseline --floor), the program on
# its built-in simulated machine, and the program on the same interface. Each runs alone as
# the ordinary user on a virtual X display with a tray host, from 30 s after its launch. Then
# the requests the program's idle tray makes over 10 s, by the kind of socket they go to
# (strace): nl80211 (generic netlink) and local sockets (a daemon's, the display's). Writes
# /tmp/out/measure.txt. The kernel command line's zephra.idle= sets the window (default 60 s).
set -euo pipefail
project=$(sed -n 's/.*zephra\.project=\([^ ]*\).*/\1/p' /proc/cmdline)
idle=$(sed -n 's/.*zephra\.idle=\([0-9]*\).*/\1/p' /proc/cmdline)
idle=${idle:-60}
settle=30  # seconds after launch before the window opens: start-up is slow under emulation
out=/tmp/out/measure.txt

Xvfb :1 -screen 0 1024x768x24 -nolisten tcp > /tmp/xvfb.log 2>&1 &
for _ in $(seq 100); do DISPLAY=:1 xprop -root > /dev/null 2>&1 && break; sleep 0.2; done
DISPLAY=:1 trayer --edge top --align right --widthtype pixel --width 200 --heighttype pixel --height 24 > /tmp/trayer.log 2>&1 &
tray_up() { DISPLAY=:1 xwininfo -root -children 2>/dev/null | grep -q '"panel"'; }
deadline=$((SECONDS + 60))
until tray_up; do
  [ "$SECONDS" -lt "$deadline" ] || { echo "measure: the tray host did not come up" >&2; exit 1; }
  sleep 0.2
done
# The panel's window comes before it holds the tray's selection.
sleep 5

# "cpu_ms switches" of a process, all its threads, from /proc.
use() {
  local task cpu=0 switches=0 t s
  for task in /proc/"$1"/task/*; do
    t=$(cut -d' ' -f1 "$task/schedstat" 2>/dev/null) || continue
    s=$(awk '/^(non)?voluntary_ctxt_switches:/ { n += $2 } END { print n + 0 }' "$task/status" 2>/dev/null) || continue
    cpu=$((cpu + t)); switches=$((switches + s))
  done
  echo "$((cpu / 1000000)) $switches"
}
difference() { awk -v a="$1" -v b="$2" 'BEGIN { split(a, x, " "); split(b, y, " "); print y[1] - x[1], y[2] - x[2] }'; }

manager=$(sed -n 's/.*zephra\.manager=\([^ ]*\).*/\1/p' /proc/cmdline)
manager=${manager:-wpa_supplicant}
case "$manager" in
  wpa_supplicant) daemon=$(cat /run/wpa_supplicant.pid); daemon_name=wpa_supplicant ;;
  networkmanager*) daemon=$(pgrep -o -x NetworkManager); daemon_name=NetworkManager ;;
  iwd) daemon=$(pgrep -o -x iwd); daemon_name=iwd ;;
esac
[ -n "$daemon" ] || { echo "measure: no $daemon_name runs" >&2; exit 1; }
printf '%-28s %12s %10s %22s %18s\n' "idle ${idle} s (TCG guest)" "tray cpu ms" "switches" "$daemon_name cpu ms" "switches" > "$out"
measure() {
  local name=$1; shift
  ip netns exec sta setpriv --reuid=wifi --regid=wifi --init-groups \
    env -i PATH=/usr/bin:/bin HOME=/home/wifi USER=wifi LANG=C.UTF-8 XDG_RUNTIME_DIR=/run/user/4711 \
    DISPLAY=:1 QT_XCB_GL_INTEGRATION=none "$@" > "/tmp/out/measure-$name.log" 2>&1 &
  local pid=$!
  sleep "$settle"
  kill -0 "$pid" 2>/dev/null || { echo "measure: $name ended early" >&2; cat "/tmp/out/measure-$name.log" >&2; return 1; }
  local tray0 supplicant0 tray1 supplicant1
  tray0=$(use "$pid"); supplicant0=$(use "$daemon")
  sleep "$idle"
  tray1=$(use "$pid"); supplicant1=$(use "$daemon")
  [ "$name" = zephra ] && count_requests "$pid"
  kill "$pid"; wait "$pid" 2>/dev/null || true
  read -r tcpu tsw <<< "$(difference "$tray0" "$tray1")"
  read -r scpu ssw <<< "$(difference "$supplicant0" "$supplicant1")"
  printf '%-28s %12s %10s %22s %18s\n' "$name" "$tcpu" "$tsw" "$scpu" "$ssw" >> "$out"
}
# What the idle tray sends over 10 s, by the socket it goes to: a tray tick is one nl80211
# request; a request to a local socket would wake a daemon (or redraw on the display).
count_requests() {
  # In the station's namespace, where strace can name the program's sockets.
  ip netns exec sta timeout -s INT 10 strace -f -qq -yy -e trace=sendmsg,sendto,write,writev -p "$1" \
    -o /tmp/out/requests.trace 2>/dev/null || true
  local netlink unix
  netlink=$(grep -c 'NETLINK:\[GENERIC' /tmp/out/requests.trace || true)
  unix=$(grep -c 'UNIX' /tmp/out/requests.trace || true)
  local all
  all=$(grep -c . /tmp/out/requests.trace || true)
  printf 'requests over 10 s of the idle tray (zephra --host): nl80211 %s, local sockets %s, of %s sends in all\n' \
    "$netlink" "$unix" "$all" > /tmp/out/requests.txt
}
[ "$manager" = wpa_supplicant ] && measure "wpa_gui -t" wpa_gui -t -i wlan2 -p /run/wpa_supplicant
# A tray icon and an empty one-second timer: the floor of a tray that ticks each second, as the
# program's does and the peer's does not.
measure "Qt tray floor (1 s timer)" "$project/build/bin/qt_baseline" --floor
# The program on its built-in simulated machine: what its Qt tray costs here, apart from the
# real machine.
measure "zephra (simulated)" "$project/build/bin/zephra" --in-process --fresh
measure zephra "$project/build/bin/zephra" --host --interface wlan2
cat /tmp/out/requests.txt >> "$out"
cat "$out"
