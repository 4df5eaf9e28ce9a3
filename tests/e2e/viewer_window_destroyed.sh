#!/usr/bin/env bash
# End to end: another X client destroys md2stage's window (xdotool
# windowclose); the program takes it as its window's destruction and ends
# with exit code 0 within a few seconds.
set -euo pipefail
source "$(dirname "$0")/viewer_lib.sh"

start_viewer "$1"
xdotool windowclose "$WINDOW"
wait_for 10 bash -c "! kill -0 $VIEWER_PID 2>/dev/null" || fail "md2stage still running 10 s after its window was destroyed"
status=0
wait "$VIEWER_PID" || status=$?
VIEWER_PID=""
[ "$status" -eq 0 ] || fail "exit code $status after the window was destroyed"
echo "PASS: window destroyed from outside, exit code 0"
