# Sourced by guest.sh. The guest's control: what a test running as the ordinary user asks
# root to do to the world around the program (switch an access point off, take the
# station's interface away, stop wpa_supplicant, send traffic) and what it asks to read from
# it. One request at a time through two FIFOs: a line "COMMAND ARGUMENT..." into request,
# then the reply from reply: its lines, the last "end STATUS". Commands that change the world
# return once the change is visible to the kernel or to wpa_supplicant (each within a bound),
# so that the test itself never waits on real time.

control_dir=/run/guest-control

supplicant_state() { in_sta wpa_cli -i wlan2 status 2>/dev/null | sed -n 's/^wpa_state=//p'; }
supplicant_answers() { in_sta wpa_cli -i wlan2 ping 2>/dev/null | grep -q PONG; }
supplicant_gone() { ! supplicant_answers && [ ! -e /run/wpa_supplicant/wlan2 ]; }
ssid_is() { in_sta wpa_cli -i wlan2 status 2>/dev/null | grep -qx "ssid=$1"; }
state_is() { [ "$(supplicant_state)" = "$1" ]; }
completed_on() { state_is COMPLETED && ssid_is "$1"; }
not_completed() { ! state_is COMPLETED; }
station_is_down() { ! in_sta ip -o link show wlan2 | grep -q '[<,]UP[,>]'; }
# The station's radio switch (rfkill, soft) set to $1 (1: off the air).
station_radio_switch() {
  in_sta sh -c 'for state in /sys/class/net/wlan2/phy80211/rfkill*/soft; do echo "$0" > "$state"; done' "$1"
}

# Back to the world every test starts from: both access points up, the station's interface
# up with power saving off, wpa_supplicant running on the user's own configuration and
# associated with the open network. Costs nothing when that is how the world already is.
reset_world() {
  local network
  for network in open wep; do
    [ -f "/run/hostapd-$network.pid" ] || control_command ap-on "$network" || return 1
  done
  in_sta test -e /sys/class/net/wlan2 || control_command station-add || return 1
  station_radio_switch 0
  in_sta ip link set wlan2 up
  station_routes
  in_sta iw dev wlan2 set power_save off
  if ! supplicant_answers || ! cmp -s "$here/wpa_supplicant.conf" /run/zephra-wifi/wpa_supplicant.conf; then
    supplicant_answers && control_command supplicant-stop
    cp "$here/wpa_supplicant.conf" /run/zephra-wifi/wpa_supplicant.conf
    control_command supplicant-start || return 1
  fi
  completed_on Harbour || in_sta wpa_cli -i wlan2 select_network 0 > /dev/null
  wait_until 90 completed_on Harbour || { in_sta wpa_cli -i wlan2 status; return 1; }
}

# NetworkManager (managers.sh): the world its tests start from, and what a user does with nmcli.
# Only the program's profiles ("Zephra ...") are removed between tests; the user's stay.
nm_device_state() { nmcli -t -g GENERAL.STATE device show wlan2 2> /dev/null; }
nm_active_profile() { nmcli -t -g GENERAL.CONNECTION device show wlan2 2> /dev/null; }
nm_program_profiles() { nmcli -t -f NAME connection show | sed -n '/^Zephra /p' | sort; }
nm_reset_world() {
  local network id
  for network in open wep wpa2; do
    [ -f "/run/hostapd-$network.pid" ] || control_command ap-on "$network" ||
      { echo "access point $network did not start"; return 1; }
  done
  nm_connected_to "Harbour (users-own)" || nmcli connection up "Harbour (users-own)"
  wait_until 90 nm_connected_to "Harbour (users-own)" || { echo "NetworkManager: $(nm_state)"; return 1; }
  nm_program_profiles | while IFS= read -r id; do nmcli connection delete id "$id" > /dev/null; done
  in_sta iw dev wlan2 set power_save off
}

# iwd: the world under iwd, which owns the station (no wpa_supplicant runs beside it). The
# known networks are iwd's files; iwd reads them again when they change.
iwd_station_is() { iwd_state | grep -q "^$1 "; }
# Read whole first: grep -q ends early, and the dump would then fail on its closed pipe.
iwd_seen() {
  local dump
  dump=$(in_sta iw dev wlan2 scan dump) && grep -q "SSID: $1\$" <<< "$dump"
}
iwd_reset_world() {
  local network file
  for network in open wep; do
    [ -f "/run/hostapd-$network.pid" ] || control_command ap-on "$network" || return 1
  done
  in_sta test -e /sys/class/net/wlan2 || control_command station-add || return 1
  station_radio_switch 0
  iwd_on_bus || control_command iwd-start || return 1
  for file in Castle.psk Harbour.open; do
    # Renamed into place: iwd reads a file as soon as it appears, and a half-written one is lost.
    cmp -s "$here/iwd-$file" "/var/lib/iwd/$file" ||
      { install -m 0600 "$here/iwd-$file" "/var/lib/iwd/$file.new" && mv "/var/lib/iwd/$file.new" "/var/lib/iwd/$file"; }
  done
  wait_until 30 iwd_station_is '[a-z]*' || return 1
  iwd_connected_to Harbour || iwctl station wlan2 connect Harbour > /dev/null 2>&1
  wait_until 90 iwd_connected_to Harbour || { log "iwd: $(iwd_state)"; return 1; }
}

# iwd: the station's own commands, as a user would give them with iwctl.
iwd_command() {
  local command=$1 argument=${2:-}
  case "$command" in
    iwd-disconnect)
      iwctl station wlan2 disconnect && wait_until 30 iwd_station_is disconnected ;;
    iwd-connect)
      iwctl station wlan2 connect "$argument" && wait_until 90 iwd_connected_to "$argument" ;;
    iwd-wait-connected)
      # How long the station took to join after the program's connect, for the host to read.
      local asked
      asked=$(cut -d' ' -f1 /proc/uptime)
      wait_until 90 iwd_connected_to "$argument" || { log "iwd: $(iwd_state)"; return 1; }
      awk -v asked="$asked" -v ssid="$argument" '{ printf "%s joined %.1f s after the connect was sent (iwd)\n", ssid, $1 - asked }' \
        /proc/uptime >> /tmp/connect-times.log ;;
    iwd-state) iwd_state ;;
    iwd-stop)
      kill "$(pidof iwd)" && wait_until 10 sh -c '! pidof iwd > /dev/null' ;;
    iwd-start)
      in_sta /usr/libexec/iwd >> /tmp/iwd.log 2>&1 &
      wait_until 60 iwd_on_bus ;;
    iwd-wait-seen)
      # The kernel's scan results hold the network once a scan of iwd's found it.
      wait_until 20 iwd_seen "$argument" ;;
    iwd-forget)
      iwctl known-networks "$argument" forget ;;
    iwd-known)
      ls /var/lib/iwd ;;
    iwd-watch-scans)
      # Every Station.Scan call on the bus from now on, for iwd-scans to count.
      [ -n "$(cat /run/iwd-monitor.pid 2> /dev/null)" ] && kill "$(cat /run/iwd-monitor.pid)" 2> /dev/null
      : > /tmp/iwd-scans.log
      dbus-monitor --system "type='method_call',interface='net.connman.iwd.Station',member='Scan'" \
        > /tmp/iwd-scans.log 2>&1 < /dev/null &
      echo $! > /run/iwd-monitor.pid
      # The monitor prints its own name once it is listening.
      wait_until 10 grep -q NameAcquired /tmp/iwd-scans.log ;;
    iwd-scans)
      grep -c 'member=Scan$' /tmp/iwd-scans.log || true ;;
    *) echo "unknown command '$command'"; return 2 ;;
  esac
}

control_command() {
  local command=${1:-} argument=${2:-}
  case "$command" in
    iwd-*) iwd_command "$@" ;;
    ap-off)
      [ -f "/run/hostapd-$argument.pid" ] || { echo "no access point '$argument'"; return 2; }
      kill "$(cat "/run/hostapd-$argument.pid")"
      wait_until 10 sh -c "! kill -0 $(cat "/run/hostapd-$argument.pid") 2>/dev/null"
      rm -f "/run/hostapd-$argument.pid"
      # The station notices a vanished access point only after its beacons stop.
      wait_until 60 not_completed ;;
    ap-on)
      [ -f "$here/hostapd-$argument.conf" ] || { echo "no access point '$argument'"; return 2; }
      hostapd -B -P "/run/hostapd-$argument.pid" "$here/hostapd-$argument.conf" > /dev/null ;;
    wait-connected)
      # How long the station took to join after the program's connect, for the host to read.
      local asked
      asked=$(cut -d' ' -f1 /proc/uptime)
      wait_until 90 completed_on "$argument" || { in_sta wpa_cli -i wlan2 status; return 1; }
      awk -v asked="$asked" -v ssid="$argument" '{ printf "%s joined %.1f s after the connect was sent\n", ssid, $1 - asked }' \
        /proc/uptime >> /tmp/connect-times.log ;;
    station-down)
      in_sta ip link set wlan2 down && wait_until 10 sh -c '! ip netns exec sta iw dev wlan2 link | grep -q Connected' ;;
    station-up)
      in_sta ip link set wlan2 up ;;
    radio-off)
      # The kernel's wireless core closes the radio's interfaces.
      station_radio_switch 1 && wait_until 10 station_is_down ;;
    radio-on)
      # wpa_supplicant opens the interface again when it hears of it; a desktop's network
      # service would too.
      station_radio_switch 0 && in_sta ip link set wlan2 up ;;
    station-remove)
      in_sta iw dev wlan2 del ;;
    station-add)
      # Made anew on the same radio: a new interface index, the same name and address.
      in_sta iw phy "$station_phy" interface add wlan2 type managed && station_interface_up && station_routes ;;
    supplicant-stop)
      in_sta wpa_cli -i wlan2 terminate > /dev/null && wait_until 10 supplicant_gone ;;
    supplicant-start)
      start_supplicant && wait_until 10 supplicant_answers ;;
    ping)
      in_sta busybox ping -c "${argument:-3}" -W 5 10.0.0.1 | tail -n 2 ;;
    reset)
      case "$manager" in
        networkmanager*) nm_reset_world ;;
        iwd) iwd_reset_world ;;
        *) reset_world ;;
      esac ;;
    # NetworkManager's: nmcli as a user at the desktop would use it.
    nm-disconnect)
      nmcli device disconnect wlan2 > /dev/null && wait_until 30 sh -c '! ip netns exec sta iw dev wlan2 link | grep -q Connected' ;;
    nm-up)
      # The user's own profile for network $argument; nmcli returns once it is active.
      nmcli connection up "$argument (users-own)" > /dev/null ;;
    nm-wait-active)
      # The profile named by the rest of the line, active and connected.
      shift
      wait_until 90 nm_connected_to "$*" || { nm_state; return 1; } ;;
    nm-active) nm_active_profile ;;
    nm-wait-power-save)
      # NetworkManager applies a profile's power saving when it activates it, or reapplies it.
      wait_until 90 sh -c "ip netns exec sta iw dev wlan2 get power_save | grep -qx 'Power save: $argument'" ||
        { in_sta iw dev wlan2 get power_save; return 1; } ;;
    nm-program-profiles)
      # Each with whom it is for and whether NetworkManager joins it on its own.
      nm_program_profiles | while IFS= read -r id; do
        echo "$id: $(nmcli --escape no -g connection.permissions,connection.autoconnect connection show id "$id" | tr '\n' ' ')"
      done ;;
    nm-users-profiles)
      # The user's profiles as NetworkManager holds them (less what a connection changes: the
      # access points seen, the time used) and their files.
      for id in "Harbour (users-own)" "Castle (users-own)"; do
        nmcli --show-secrets -t -f connection,802-11-wireless,802-11-wireless-security,ipv4 connection show "$id" |
          grep -v -e '^connection.timestamp:' -e '^802-11-wireless.seen-bssids:'
      done
      (cd "$manager_dir/system-connections" && md5sum -- *) ;;
    status) in_sta wpa_cli -i wlan2 status ;;
    networks) in_sta wpa_cli -i wlan2 list_networks ;;
    network-config) in_sta wpa_cli -i wlan2 get_network "$argument" "${3:-ssid}" ;;
    power-save) in_sta iw dev wlan2 get power_save ;;
    link) in_sta iw dev wlan2 link ;;
    module-file) modinfo -n "$argument" ;;
    counters) in_sta cat /sys/class/net/wlan2/statistics/tx_bytes /sys/class/net/wlan2/statistics/rx_bytes ;;
    *) echo "unknown command '$command'"; return 2 ;;
  esac
}

serve_control() {
  mkdir -p "$control_dir"
  mkfifo "$control_dir/request" "$control_dir/reply"
  chown root:wifi "$control_dir" "$control_dir/request" "$control_dir/reply"
  chmod 0750 "$control_dir"
  chmod 0620 "$control_dir/request"
  chmod 0640 "$control_dir/reply"
  local line status
  while true; do
    read -r line < "$control_dir/request" || continue
    log "control: $line"
    # The reply is written whole once the command is done: a daemon it started must not hold
    # the FIFO open, nor may a reader see its end before the command's.
    # shellcheck disable=SC2086 # a request is words
    control_command $line > /tmp/control-reply < /dev/null 2>&1
    status=$?
    # Some answers (wpa_cli get_network) end without a newline.
    [ -z "$(tail -c 1 /tmp/control-reply)" ] || echo >> /tmp/control-reply
    echo "end $status" >> /tmp/control-reply
    cat /tmp/control-reply > "$control_dir/reply"
  done
}
