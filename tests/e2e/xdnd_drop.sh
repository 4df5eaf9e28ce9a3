#!/usr/bin/env bash
# End to end: a real XDND drop of files (text/uri-list, as a file manager
# sends it) from another X client reaches a window of the layer as
# WM_DROPFILES, with the paths as they were and Shift in GetKeyState when it
# was held; a window that does not accept dropped files refuses the drag.
set -euo pipefail
probe=$1
xdnd_drop=$2
work=$(mktemp -d)
pid=""
trap 'xdotool keyup shift 2>/dev/null || true; [ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}

# start_probe accept|refuse: the probe's window, found within a bound.
start_probe() {
    "$probe" "$1" >"$work/out" &
    pid=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Drop target$' | head -n 1) \
        || fail "no drop target window within 30 s"
}

# ends_with_0 <what>: the probe ends within 10 s with exit code 0.
ends_with_0() {
    local status=0
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "the probe still runs 10 s after $1"
    wait "$pid" || status=$?
    pid=""
    [ "$status" -eq 0 ] || fail "the probe ended with $status after $1"
}

model="$work/models/tank/a model.md2"
skin="$work/models/tank/skin_ü.pcx"
mkdir -p "$work/models/tank"
touch "$model" "$skin"

start_probe accept
"$xdnd_drop" "$window" 30 40 "$model" "$skin" || fail "the drop was not taken (xdnd_drop: $?)"
ends_with_0 "the drop"
printf 'file: %s\nfile: %s\nshift: not held\n' "$model" "$skin" | diff -u - "$work/out" \
    || fail "WM_DROPFILES did not carry the two paths"

start_probe accept
xdotool keydown shift
"$xdnd_drop" "$window" 30 40 "$skin" || fail "the drop with Shift was not taken (xdnd_drop: $?)"
xdotool keyup shift
ends_with_0 "the drop with Shift"
printf 'file: %s\nshift: held\n' "$skin" | diff -u - "$work/out" || fail "Shift held with the drop did not show"

start_probe refuse
status=0
"$xdnd_drop" "$window" 30 40 "$model" || status=$?
[ "$status" -eq 1 ] || fail "a window that accepts no files did not refuse the drag (xdnd_drop: $status)"
xdotool windowclose "$window"
ends_with_0 "its window was destroyed"
[ ! -s "$work/out" ] || fail "the refusing window got a drop: $(cat "$work/out")"
echo "PASS: XDND drops become WM_DROPFILES with paths and Shift; refused without DragAcceptFiles"
