#!/usr/bin/env bash
# `--snapshot` of both programs: the machine's clock is virtual, so two runs draw the very
# same pictures (the design's sleeps and the pages' ticks take no real time), and with
# XDG_RUNTIME_DIR unset nothing of Qt's is printed.
#
#   snapshot.sh BIN_DIR
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/zephra-snapshot-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "snapshot: $*" >&2; exit 1; }

# Qt's fallback for an unset XDG_RUNTIME_DIR is made under TMPDIR: here it is this test's.
export TMPDIR="$work" XDG_STATE_HOME="$work/state"
unset XDG_RUNTIME_DIR DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
for program in zephra zephra-devmgr; do
  for run in 1 2; do
    "$bin/$program" --snapshot "$work/$program-$run" > "$work/$program-$run.out" 2> "$work/$program-$run.err" ||
      fail "$program --snapshot failed: $(cat "$work/$program-$run.err")"
    [ ! -s "$work/$program-$run.err" ] || fail "$program --snapshot printed: $(cat "$work/$program-$run.err")"
  done
  pictures=$(cd "$work/$program-1" && ls *.png)
  [ -n "$pictures" ] || fail "$program drew no pictures"
  for picture in $pictures; do
    cmp -s "$work/$program-1/$picture" "$work/$program-2/$picture" || fail "$program drew $picture differently twice"
  done
done
echo "snapshot: both programs drew the same pictures twice, quietly"
