#!/bin/bash
# The Wi-Fi test guest, as root: the kernel's simulated radios, two access points bridged to
# one wired side (10.0.0.1), a station in a network namespace of its own (so its traffic
# crosses the simulated air) managed by wpa_supplicant, handed to the Wi-Fi manager the
# kernel command line names (zephra.manager=, managers.sh) where it names one, then the run it
# names (zephra.run=): smoke, tests or measure. Its exit status goes to /out/status; the guest
# powers off in every case.
set -uo pipefail
project=$(sed -n 's/.*zephra\.project=\([^ ]*\).*/\1/p' /proc/cmdline)
run=$(sed -n 's/.*zephra\.run=\([^ ]*\).*/\1/p' /proc/cmdline)
manager=$(sed -n 's/.*zephra\.manager=\([^ ]*\).*/\1/p' /proc/cmdline)
manager=${manager:-wpa_supplicant}
here="$project/scripts/wifi-vm"
export PATH=/usr/sbin:/usr/bin

log() { echo "guest: $* ($(cut -d' ' -f1 /proc/uptime) s)"; }
# What the guest leaves for the host: the run's files and the daemons' logs.
collect() { cp -r /tmp/out/. /out/ 2>/dev/null; cp /tmp/*.log /out/ 2>/dev/null; }
finish() {
  collect
  echo "$1" > /out/status
  sync
  log "done, status $1"
  echo o > /proc/sysrq-trigger
  sleep 10
}
fail() { log "FAILED: $*"; finish 1; }
# Waits up to $1 seconds for a command to succeed.
wait_until() {
  local deadline=$((SECONDS + $1)); shift
  until "$@" > /dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}

# The project keeps its path, also where it lies under a folder the guest covers with its own.
mkdir -p /project-share && mount --bind "$project" /project-share
mount -t tmpfs -o mode=1777 tmpfs /tmp
mount -t tmpfs -o mode=0755 tmpfs /run
mount -t tmpfs -o mode=0755 tmpfs /var
if [ ! -e "$here/guest.sh" ]; then
  mkdir -p "$project" && mount --bind /project-share "$project"
fi
mkdir -p /dev/pts /dev/shm /run/netns /var/tmp /var/lib /run/user
mount -t devpts devpts /dev/pts
mount -t tmpfs -o mode=1777 tmpfs /dev/shm
ln -s /run /var/run
hostname zephra-guest
echo 1 > /proc/sys/kernel/sysrq
ip link set lo up

# The program's user: not root, in group netdev like a desktop user on Debian.
rm -f /etc/passwd /etc/group /etc/shadow /etc/hostname /etc/resolv.conf
netdev_gid=$(sed -n 's/^netdev:x:\([0-9]*\):.*/\1/p' /host-etc/group)
{ grep -v '^netdev:' /host-etc/group; echo "netdev:x:${netdev_gid:-110}:wifi"; echo "wifi:x:4711:"; } > /etc/group
{ cat /host-etc/passwd; echo "wifi:x:4711:4711:Wi-Fi tester:/home/wifi:/bin/bash"; } > /etc/passwd
echo zephra-guest > /etc/hostname
printf 'nameserver 10.0.0.1\nnameserver 192.0.2.53\nsearch test\n' > /etc/resolv.conf
mkdir -p /home/wifi /run/user/4711 && chown 4711:4711 /home/wifi /run/user/4711 && chmod 0700 /run/user/4711
log "user and files ready"

modprobe mac80211_hwsim radios=4 || fail "mac80211_hwsim did not load"
wait_until 10 test -e /sys/class/net/wlan2 || fail "no third radio"
station_phy=$(cat /sys/class/net/wlan2/phy80211/name)
ip netns add sta
iw phy "$station_phy" set netns name sta || fail "could not move $station_phy"
log "radios: wlan0 wlan1 here, wlan2 ($station_phy) in namespace sta"

# No IPv6: its chatter would move the counters the statistics are compared with.
sysctl -qw net.ipv6.conf.all.disable_ipv6=1 net.ipv6.conf.default.disable_ipv6=1
ip link add br0 address 02:00:00:00:00:01 type bridge
ip addr add 10.0.0.1/24 dev br0
ip link set br0 up
mkdir -p /run/hostapd
for network in open wep; do
  hostapd -B -P "/run/hostapd-$network.pid" "$here/hostapd-$network.conf" > "/tmp/hostapd-$network.log" 2>&1 \
    || { cat "/tmp/hostapd-$network.log"; fail "hostapd $network did not start"; }
done
log "access points up"

in_sta() { ip netns exec sta "$@"; }
in_sta sysctl -qw net.ipv6.conf.all.disable_ipv6=1 net.ipv6.conf.default.disable_ipv6=1
in_sta ip link set lo up
# The station's interface up with its two addresses; again when it has been made anew.
station_interface_up() {
  in_sta ip link set wlan2 up
  in_sta ip addr replace 10.0.0.2/24 dev wlan2
  in_sta ip addr replace 10.0.0.3/24 dev wlan2
}
station_interface_up
# The default route and fixed neighbours on both sides (no address resolution moves the
# counters behind a test's back). The interface going down takes them; this puts them back.
station_routes() {
  local station_mac
  station_mac=$(in_sta cat /sys/class/net/wlan2/address)
  in_sta ip route replace default via 10.0.0.1 dev wlan2
  in_sta ip neigh replace 10.0.0.1 lladdr 02:00:00:00:00:01 nud permanent dev wlan2
  ip neigh replace 10.0.0.2 lladdr "$station_mac" nud permanent dev br0
  ip neigh replace 10.0.0.3 lladdr "$station_mac" nud permanent dev br0
}
station_routes
mkdir -p /run/zephra-wifi
cp "$here/wpa_supplicant.conf" /run/zephra-wifi/wpa_supplicant.conf
start_supplicant() {
  in_sta wpa_supplicant -B -D nl80211 -i wlan2 -c /run/zephra-wifi/wpa_supplicant.conf \
    -P /run/wpa_supplicant.pid -f /tmp/wpa_supplicant.log
}
associated() { in_sta wpa_cli -i wlan2 status | grep -q '^wpa_state=COMPLETED'; }
start_supplicant || fail "wpa_supplicant did not start"
wait_until 60 associated || { in_sta wpa_cli -i wlan2 status; fail "the station did not associate"; }
log "station associated: $(in_sta wpa_cli -i wlan2 status | grep -E '^(ssid|freq)=' | tr '\n' ' ')"
in_sta busybox ping -c 2 -W 5 10.0.0.1 > /tmp/ping.log || { cat /tmp/ping.log; fail "no ping across the air"; }
log "ping across the air: $(grep -o '[0-9]* packets received' /tmp/ping.log)"

both_seen() {
  local results
  results=$(in_sta wpa_cli -i wlan2 scan_results)
  grep -q 'Harbour' <<< "$results" && grep -q 'WEP.*Lighthouse' <<< "$results"
}
in_sta wpa_cli -i wlan2 scan > /dev/null
wait_until 30 both_seen || { in_sta wpa_cli -i wlan2 scan_results; fail "a scan did not find both networks"; }
log "a scan finds both networks"

# shellcheck source=control.sh
source "$here/control.sh"

# Runs a command in the station's namespace as the program's user, in a session of its own.
as_user() {
  in_sta setpriv --reuid=wifi --regid=wifi --init-groups \
    env -i PATH=/usr/bin:/bin HOME=/home/wifi USER=wifi LANG=C.UTF-8 XDG_RUNTIME_DIR=/run/user/4711 \
    QT_QPA_PLATFORM=offscreen GUEST_CONTROL="$control_dir" WIFI_INTERFACE=wlan2 WIFI_MANAGER="$manager" \
    OUT_DIR=/tmp/out "$@"
}
mkdir -p /tmp/out && chown wifi:wifi /tmp/out

if [ "$manager" != wpa_supplicant ]; then
  # shellcheck source=managers.sh
  source "$here/managers.sh"
  start_manager "$manager"
  if [ "$run" = smoke ]; then
    manager_smoke "$manager" || fail "$manager did not join Castle"
  fi
fi

case "$run" in
  smoke) finish 0 ;;
  tests)
    serve_control &
    as_user "$project/build/bin/zephra_wifi_tests" --gtest_color=no --gtest_output=xml:/tmp/out/wifi-tests.xml
    status=$?
    log "tests ended with status $status"
    # The program's own pictures of the real networks, the README's among them.
    control_command reset > /dev/null
    as_user "$project/build/bin/zephra" --host --interface wlan2 --snapshot /tmp/out/snapshot > /tmp/snapshot.log 2>&1 \
      || { cat /tmp/snapshot.log; log "the snapshot failed"; status=1; }
    finish "$status" ;;
  measure)
    "$here/measure-guest.sh"
    finish "$?" ;;
  *) fail "unknown run '$run'" ;;
esac
