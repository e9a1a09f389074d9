#!/usr/bin/env bash
# Runs the program on the Linux kernel's own Wi-Fi stack: boots a small virtual machine
# (Debian's kernel under QEMU, this computer's /usr and /etc shared read-only) with three
# simulated radios, real access points and a real wpa_supplicant, and runs the Wi-Fi
# tests inside it as an ordinary user. Needs no Wi-Fi hardware and no KVM.
#
#   scripts/test-wifi.sh            build, then the Wi-Fi tests in the guest
#   scripts/test-wifi.sh --smoke    only the guest's set-up: access points, association, ping
#   scripts/test-wifi.sh --smoke --manager networkmanager|networkmanager-activated|iwd
#                                   the same, then the station handed to a Wi-Fi manager:
#                                   NetworkManager (its wpa_supplicant's socket for group
#                                   netdev, or started by plain D-Bus activation) or iwd joins
#                                   the open network, then the WPA2 network it already knows
#   scripts/test-wifi.sh --measure [SECONDS]
#                                   the idle tray beside wpa_gui and a bare Qt tray, each
#                                   over SECONDS (60);
#                                   scripts/measure-wifi.sh prints it
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

run=tests
idle=60
manager=wpa_supplicant
case "${1:-}" in
  "") ;;
  --smoke) run=smoke ;;
  --measure) run=measure; idle=${2:-60} ;;
  *) echo "test-wifi.sh: unknown option $1 (--smoke, --measure)" >&2; exit 2 ;;
esac
if [ "${2:-}" = --manager ] && [ "$run" = smoke ]; then
  manager=${3:-}
  case "$manager" in
    networkmanager|networkmanager-activated|iwd) ;;
    *) echo "test-wifi.sh: --manager takes networkmanager, networkmanager-activated or iwd, not '$manager'" >&2; exit 2 ;;
  esac
fi
case "$idle" in ""|*[!0-9]*) echo "test-wifi.sh: --measure takes a number of seconds, not '$idle'" >&2; exit 2 ;; esac
case "$root" in *[[:space:]]*) echo "test-wifi.sh: the project's path must not hold spaces: $root" >&2; exit 2 ;; esac

scripts/install-deps.sh --wifi-vm
[ "$run" = measure ] && scripts/install-deps.sh --measure
if [ "$run" != smoke ]; then
  cmake -S . -B build > /dev/null
  targets=(zephra zephra_wifi_tests)
  [ "$run" = measure ] && targets+=(qt_baseline)
  cmake --build build -j2 --target "${targets[@]}"
fi

# The newest installed kernel that has the simulated radios (a cloud kernel may not).
kernel=""
for candidate in $(ls -1 /boot/vmlinuz-* 2>/dev/null | sort -V); do
  modinfo -k "${candidate#/boot/vmlinuz-}" mac80211_hwsim > /dev/null 2>&1 && kernel=$candidate
done
[ -n "$kernel" ] || { echo "test-wifi.sh: no installed kernel has mac80211_hwsim (linux-image-amd64 has)" >&2; exit 1; }
version=${kernel#/boot/vmlinuz-}
[ -r "$kernel" ] || { echo "test-wifi.sh: cannot read $kernel (Debian keeps it for root): run as root" >&2; exit 1; }

# The initramfs: static busybox, the modules the shared file systems need, the first process.
vm=build/wifi-vm
rm -rf "$vm/initramfs" "$vm/out"
mkdir -p "$vm/out" "$vm/initramfs"/{bin,modules,proc,sys,dev}
cp /usr/bin/busybox "$vm/initramfs/bin/busybox"
cp scripts/wifi-vm/init "$vm/initramfs/init"
modprobe -S "$version" -a --show-depends virtio_pci 9pnet_virtio 9p | awk '$1 == "insmod" && !seen[$2]++ { print $2 }' |
  while read -r module; do
    cp "$module" "$vm/initramfs/modules/"
    basename "$module" >> "$vm/initramfs/modules/order"
  done
(cd "$vm/initramfs" && find . | cpio -o -H newc --quiet | gzip -1) > "$vm/initramfs.cpio.gz"

# no_timer_check: emulated on a busy computer, the guest's check of its timer interrupt can fail
# and stop the boot with a panic.
share() { echo "local,path=$1,mount_tag=$2,security_model=none${3:+,$3}"; }
echo "test-wifi.sh: booting $kernel ($run, $manager)"
started=$SECONDS
status=0
timeout --foreground $((900 + 3 * idle)) qemu-system-x86_64 \
  -accel tcg -cpu max -smp 1 -m 1024 -nographic -no-reboot -nic none \
  -kernel "$kernel" -initrd "$vm/initramfs.cpio.gz" \
  -append "console=ttyS0 quiet panic=-1 no_timer_check zephra.project=$root zephra.run=$run zephra.idle=$idle zephra.manager=$manager" \
  -virtfs "$(share /usr usr readonly=on)" \
  -virtfs "$(share /etc etc readonly=on)" \
  -virtfs "$(share "$root" project readonly=on)" \
  -virtfs "$(share "$root/$vm/out" out)" \
  || status=$?
echo "test-wifi.sh: the guest ran $((SECONDS - started)) s"
[ "$status" -eq 0 ] || { echo "test-wifi.sh: QEMU ended with status $status (124: timed out)" >&2; exit 1; }
[ -s "$vm/out/status" ] || { echo "test-wifi.sh: the guest left no status" >&2; exit 1; }
guest_status=$(cat "$vm/out/status")
[ "$guest_status" = 0 ] || { echo "test-wifi.sh: the guest's run failed (status $guest_status); logs in $vm/out" >&2; exit 1; }
echo "test-wifi.sh: $run passed"
