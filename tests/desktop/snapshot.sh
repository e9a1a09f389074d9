#!/usr/bin/env bash
# `--snapshot` of both programs: the machine's clock is virtual, so two runs draw the very
# same pictures (the design's sleeps and the pages' ticks take no real time), and with
# XDG_RUNTIME_DIR unset nothing of Qt's is printed. A copy of the program that runs for the
# user does not keep a snapshot from being taken.
#
#   snapshot.sh BIN_DIR
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/zephra-snapshot-test.XXXXXX")
fail() { echo "snapshot: $*" >&2; exit 1; }
running=""
trap '[ -z "$running" ] || kill "$running" 2> /dev/null; rm -rf "$work"' EXIT

# Beside a running copy (headless, with run-time files of this test's own).
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
mkdir -m 700 "$work/runtime"
XDG_RUNTIME_DIR="$work/runtime" XDG_STATE_HOME="$work/state" "$bin/zephra" --in-process > "$work/running.log" 2>&1 &
running=$!
for _ in $(seq 200); do [ -n "$(ls -A "$work/runtime/zephra" 2> /dev/null)" ] && break; sleep 0.05; done
[ -n "$(ls -A "$work/runtime/zephra" 2> /dev/null)" ] || fail "the running copy published no window"
XDG_RUNTIME_DIR="$work/runtime" XDG_STATE_HOME="$work/state" "$bin/zephra" --snapshot "$work/beside" > /dev/null 2> "$work/beside.err" ||
  fail "a snapshot beside a running copy failed: $(cat "$work/beside.err")"
kill -0 "$running" 2> /dev/null || fail "the running copy ended when a snapshot was taken"
kill "$running"
wait "$running" || fail "the running copy did not end cleanly on SIGTERM"
running=""

# Qt's fallback for an unset XDG_RUNTIME_DIR is made under TMPDIR: here it is this test's.
export TMPDIR="$work" XDG_STATE_HOME="$work/state"
unset XDG_RUNTIME_DIR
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
