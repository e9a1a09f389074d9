#!/usr/bin/env bash
# Runs the program on the Linux kernel's own Wi-Fi stack: boots a small virtual machine
# (Debian's kernel under QEMU, this computer's /usr and /etc shared read-only) with three
# simulated radios, real access points and a real wpa_supplicant, and runs the Wi-Fi
# tests inside it as an ordinary user. Needs no Wi-Fi hardware and no KVM.
#
#   scripts/test-wifi.sh            build, then the Wi-Fi tests in one guest per Wi-Fi manager:
#                                   wpa_supplicant on its own, NetworkManager (its
#                                   wpa_supplicant's socket for group netdev, then started by
#                                   plain D-Bus activation) and iwd
#   scripts/test-wifi.sh --manager M
#                                   the Wi-Fi tests under manager M only: wpa_supplicant,
#                                   networkmanager, networkmanager-activated or iwd
#   scripts/test-wifi.sh --smoke [--manager M]
#                                   only the guest's set-up: access points, association, ping;
#                                   with a manager, the station is then handed to it and it joins
#                                   the open network, then the WPA2 network it already knows
#   scripts/test-wifi.sh --measure [SECONDS] [--manager M]
#                                   the idle tray beside wpa_gui (under wpa_supplicant alone)
#                                   and a bare Qt tray, each over SECONDS (60), with the
#                                   manager's CPU; scripts/measure-wifi.sh prints it
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

run=tests
idle=60
managers=()
while [ $# -gt 0 ]; do
  case "$1" in
    --smoke) run=smoke ;;
    --measure) run=measure
      if [ $# -gt 1 ] && [ "${2#--}" = "$2" ]; then idle=$2; shift; fi ;;
    --manager)
      case "${2:-}" in
        wpa_supplicant|networkmanager|networkmanager-activated|iwd) managers=("$2") ;;
        *) echo "test-wifi.sh: --manager takes wpa_supplicant, networkmanager, networkmanager-activated or iwd, not '${2:-}'" >&2
           exit 2 ;;
      esac
      shift ;;
    *) echo "test-wifi.sh: unknown option $1 (--smoke, --measure, --manager)" >&2; exit 2 ;;
  esac
  shift
done
if [ ${#managers[@]} -eq 0 ]; then
  managers=(wpa_supplicant)
  [ "$run" = tests ] && managers+=(networkmanager networkmanager-activated iwd)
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
rm -rf "$vm/initramfs"
mkdir -p "$vm/initramfs"/{bin,modules,proc,sys,dev}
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
# Boots the guest once for manager $1; the guest's files land in $vm/out (wpa_supplicant on its
# own) or $vm/out-MANAGER.
boot() {
  local manager=$1 out="$vm/out" started=$SECONDS status=0
  [ "$manager" = wpa_supplicant ] || out="$vm/out-$manager"
  rm -rf "$out" && mkdir -p "$out"
  echo "test-wifi.sh: booting $kernel ($run, $manager)"
  timeout --foreground $((900 + 3 * idle)) qemu-system-x86_64 \
    -accel tcg -cpu max -smp 1 -m 1024 -nographic -no-reboot -nic none \
    -kernel "$kernel" -initrd "$vm/initramfs.cpio.gz" \
    -append "console=ttyS0 quiet panic=-1 no_timer_check zephra.project=$root zephra.run=$run zephra.idle=$idle zephra.manager=$manager" \
    -virtfs "$(share /usr usr readonly=on)" \
    -virtfs "$(share /etc etc readonly=on)" \
    -virtfs "$(share "$root" project readonly=on)" \
    -virtfs "$(share "$root/$out" out)" \
    || status=$?
  echo "test-wifi.sh: the guest ran $((SECONDS - started)) s"
  [ "$status" -eq 0 ] || { echo "test-wifi.sh: QEMU ended with status $status (124: timed out)" >&2; return 1; }
  [ -s "$out/status" ] || { echo "test-wifi.sh: the guest left no status; logs in $out" >&2; return 1; }
  local guest_status
  guest_status=$(cat "$out/status")
  [ "$guest_status" = 0 ] || { echo "test-wifi.sh: the guest's run failed (status $guest_status); logs in $out" >&2; return 1; }
  echo "test-wifi.sh: $run under $manager passed"
}
failed=()
for manager in "${managers[@]}"; do
  boot "$manager" || failed+=("$manager")
done
[ ${#failed[@]} -eq 0 ] || { echo "test-wifi.sh: failed under ${failed[*]}" >&2; exit 1; }
