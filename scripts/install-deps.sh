#!/usr/bin/env bash
# Installs what building, running and testing Zephra needs on Debian 12, a message bus daemon
# among it (the host machine's tests run stand-ins of the Wi-Fi managers on a bus of their own).
# Safe to run again.
# With --measure also what scripts/measure.sh runs the programs on: a virtual X server, a tray
# host and the X tools it waits on the display with, and valgrind, whose callgrind counts the
# instructions of one mechanism more repeatably than CPU time (scripts/count-instructions.sh). With --fuzz also clang and its
# runtime, which scripts/fuzz.sh builds the libFuzzer targets with. With --a11y also what the
# screen reader test reads the program with: a virtual X server, a session bus, the accessibility
# bus and the system Python's AT-SPI module. With --package also what `cpack -G DEB` needs
# beyond the build (the file utility). With --desktop also the desktops the desktop tests run the program on: a virtual X server, a
# session bus, a StatusNotifierItem watcher and tray, and a Wayland compositor. With --wifi-vm
# also what scripts/test-wifi.sh boots and runs in its guest: QEMU, Debian's kernel with the
# simulated radios, a static busybox, the access points' and the station's programs, the Wi-Fi
# managers the guest can hand the station to (NetworkManager, iwd, with polkit and a system
# bus), and the Qt tray program for wpa_supplicant that scripts/measure-wifi.sh compares the
# program with.
set -euo pipefail

packages=(
  build-essential cmake ccache pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  nlohmann-json3-dev libfreetype-dev libfontconfig-dev libpng-dev
  qt6-base-dev qt6-wayland libgl1-mesa-dev
  fonts-liberation2 fonts-dejavu-core fonts-wqy-microhei
  desktop-file-utils appstream dpkg-dev
  libnl-genl-3-dev libwpa-client-dev libnm-dev
  dbus-daemon
)
for option in "$@"; do
  case "$option" in
    --measure) packages+=(xvfb trayer x11-utils valgrind strace) ;;
    --fuzz) packages+=(clang libclang-rt-14-dev) ;;
    --a11y) packages+=(xvfb dbus-daemon at-spi2-core python3-pyatspi) ;;
    --package) packages+=(file) ;;
    --desktop) packages+=(xvfb x11-utils dbus-daemon libglib2.0-bin haskell-status-notifier-item-utils
                          haskell-gtk-sni-tray-utils weston) ;;
    --wifi-vm) packages+=(qemu-system-x86 linux-image-amd64 busybox-static cpio iproute2 procps
                          hostapd wpasupplicant iw wireless-regdb wpagui
                          network-manager iwd polkitd dbus-daemon) ;;
    *) echo "install-deps.sh: unknown option $option (--measure, --fuzz, --a11y, --package, --desktop, --wifi-vm)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
