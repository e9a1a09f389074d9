#!/usr/bin/env bash
# The idle tray on the kernel's Wi-Fi stack, beside Debian's Qt tray program for
# wpa_supplicant and beside the least a Qt tray with a one-second timer costs (bench's
# qt_baseline --floor): in the Wi-Fi test guest (scripts/test-wifi.sh), each program runs alone as
# an ordinary user in a tray on a virtual X display, on the same associated interface, and
# its CPU time and context switches over the idle window are read from /proc, with
# wpa_supplicant's over the same window. The guest runs under QEMU's software emulation, so
# the times are the emulated CPU's: compare the rows, not the figures with other machines.
#
#   scripts/measure-wifi.sh [SECONDS] [MANAGER]
#       SECONDS: the idle window, default 60; MANAGER: the station's Wi-Fi manager,
#       wpa_supplicant (default), networkmanager or iwd
#
# Not part of the tests; takes about two and a half minutes more than four times the window.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p build
manager=${2:-wpa_supplicant}
scripts/test-wifi.sh --measure "${1:-60}" --manager "$manager" > build/measure-wifi.log 2>&1 || {
  tail -n 30 build/measure-wifi.log >&2
  exit 1
}
out=build/wifi-vm/out
[ "$manager" = wpa_supplicant ] || out="$out-$manager"
cat "$out/measure.txt"
