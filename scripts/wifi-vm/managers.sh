# Sourced by guest.sh. The Wi-Fi managers a desktop runs, in the station's namespace in place
# of the plain wpa_supplicant: NetworkManager (which drives wpa_supplicant over D-Bus) or iwd.
# Both take their addresses by DHCP (busybox's udhcpd serves the access points' side), and both
# already know the WPA2 network "Castle" (a profile of the user's, an iwd known network).

manager_dir=/run/zephra-wifi

# A system bus in the station's namespace, so that what it starts on demand (wpa_supplicant
# for NetworkManager, polkit) runs there too. polkit's rules get the guest's own one.
start_system_bus() {
  rm -f /etc/polkit-1
  mkdir -p /etc/polkit-1/rules.d /run/dbus
  cp -r /host-etc/polkit-1/. /etc/polkit-1/
  cp "$here/polkit-netdev.rules" /etc/polkit-1/rules.d/49-zephra-netdev.rules
  in_sta dbus-daemon --system --fork || return 1
  wait_until 10 test -S /run/dbus/system_bus_socket
}

start_castle() {
  hostapd -B -P /run/hostapd-wpa2.pid "$here/hostapd-wpa2.conf" > /tmp/hostapd-wpa2.log 2>&1
}

start_dhcp_server() {
  touch /tmp/udhcpd.leases
  busybox udhcpd "$here/udhcpd.conf"
}

stop_plain_supplicant() {
  [ -f /run/wpa_supplicant.pid ] && kill "$(cat /run/wpa_supplicant.pid)" 2> /dev/null
  wait_until 10 supplicant_gone
  in_sta ip addr flush dev wlan2
}

nm_state() { nmcli -t -g GENERAL.STATE,GENERAL.CONNECTION device show wlan2 2> /dev/null | tr '\n' ' '; }
nm_connected_to() { nm_state | grep -q "^100 (connected) $1"; }

# NetworkManager with its wpa_supplicant started as a desktop's service manager starts it
# ($1 = group: its control socket for group netdev) or by plain D-Bus activation ($1 =
# activation: the socket folder root's only). It manages the station's interface only where
# /sys is read-only in its own mount namespace, as in a container: the guest has no udev.
start_networkmanager() {
  local supplicant=$1
  stop_plain_supplicant
  mkdir -p "$manager_dir/system-connections"
  for profile in Harbour Castle; do
    install -m 0600 "$here/nm-$profile.nmconnection" "$manager_dir/system-connections/$profile.nmconnection"
  done
  if [ "$supplicant" = group ]; then
    in_sta wpa_supplicant -u -s -O "DIR=/run/wpa_supplicant GROUP=netdev" -B -P /run/wpa_supplicant-nm.pid \
      -f /tmp/wpa_supplicant-nm.log || return 1
  fi
  in_sta unshare -m sh -c 'mount -o remount,ro /sys && exec NetworkManager --debug --config="$0"' \
    "$here/NetworkManager.conf" > /tmp/NetworkManager.log 2>&1 &
  wait_until 300 nm_connected_to "Harbour" || { log "NetworkManager: $(nm_state)"; nm_report; return 1; }
}

# What NetworkManager says of itself and the station, into its log for the host.
nm_report() {
  { nmcli general; nmcli radio; nmcli device; nmcli -f all device show wlan2; } >> /tmp/nmcli-report.log 2>&1
}

iwd_state() { iwctl station wlan2 show 2> /dev/null | sed -n 's/^ *\(State\|Connected network\) *\([^ ].*[^ ]\) *$/\2/p' | tr '\n' ' '; }
iwd_connected_to() { iwd_state | grep -q "^connected $1"; }

iwd_on_bus() {
  dbus-send --system --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:net.connman.iwd | grep -q 'boolean true'
}

start_iwd() {
  stop_plain_supplicant
  rm -f /etc/iwd
  mkdir -p /etc/iwd /var/lib/iwd
  cp "$here/iwd-main.conf" /etc/iwd/main.conf
  install -m 0600 "$here/iwd-Castle.psk" /var/lib/iwd/Castle.psk
  install -m 0600 "$here/iwd-Harbour.open" /var/lib/iwd/Harbour.open
  in_sta /usr/libexec/iwd > /tmp/iwd.log 2>&1 &
  # Asked before it holds its name, the bus would start a second iwd of its own.
  wait_until 60 iwd_on_bus || return 1
  wait_until 300 iwd_connected_to "Harbour" || { log "iwd: $(iwd_state)"; return 1; }
}

# The manager $1 in place of the plain wpa_supplicant, joined to the open network.
start_manager() {
  start_castle || fail "hostapd wpa2 did not start"
  start_dhcp_server || fail "udhcpd did not start"
  start_system_bus || fail "the system bus did not start"
  case "$1" in
    networkmanager) start_networkmanager group || fail "NetworkManager did not join Harbour" ;;
    networkmanager-activated) start_networkmanager activation || fail "NetworkManager did not join Harbour" ;;
    iwd) start_iwd || fail "iwd did not join Harbour" ;;
    *) fail "unknown Wi-Fi manager '$1'" ;;
  esac
  log "$1 joined Harbour"
}

# What a user does with the manager's own tools: the known WPA2 network joined with no key,
# an address by DHCP, a ping across the air.
manager_smoke() {
  case "$1" in
    networkmanager*)
      as_user nmcli connection up "Castle (users-own)" > /tmp/nmcli.log 2>&1 || { cat /tmp/nmcli.log; return 1; }
      wait_until 180 nm_connected_to "Castle" || { log "NetworkManager: $(nm_state)"; return 1; } ;;
    iwd)
      as_user iwctl station wlan2 connect Castle > /tmp/iwctl.log 2>&1 || { cat /tmp/iwctl.log; return 1; }
      wait_until 180 iwd_connected_to "Castle" || { log "iwd: $(iwd_state)"; return 1; } ;;
  esac
  wait_until 30 in_sta sh -c 'ip -4 -o addr show dev wlan2 | grep -q "inet 10\.0\.0\."' || return 1
  in_sta busybox ping -c 2 -W 5 10.0.0.1 > /tmp/ping.log || { cat /tmp/ping.log; return 1; }
  log "$1: joined Castle with its saved key, $(in_sta ip -4 -o addr show dev wlan2 | awk '{print $4}'), ping across the air"
}
