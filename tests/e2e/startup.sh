#!/usr/bin/env bash
# End to end: md2stage opens the "MD2" window with a menu bar under the
# current X display, and Alt+Q ends it with exit code 0.
set -euo pipefail
viewer=$1
work=$(mktemp -d)
trap 'rm -rf "$work"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true' EXIT

"$viewer" &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^(.* - )?MD2$' | head -n 1) \
    || { echo "FAIL: no window titled MD2 within 30 s"; exit 1; }

# The menu bar is a light strip across the top of the window; the GL client
# area below it is drawn by the program.
import -window "$window" "$work/shot.png"
read -r width height < <(identify -format '%w %h\n' "$work/shot.png")
menu_brightness=$(convert "$work/shot.png" -crop "$((width - 20))x8+10+4" -colorspace Gray \
    -format '%[fx:mean]' info:)
echo "window ${width}x${height}, menu strip brightness $menu_brightness"
awk -v b="$menu_brightness" 'BEGIN { exit !(b > 0.5) }' || { echo "FAIL: no menu bar at the top"; exit 1; }

xdotool windowfocus --sync "$window" key --clearmodifiers alt+q
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    echo "FAIL: md2stage still running 10 s after Alt+Q"
    exit 1
fi
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || { echo "FAIL: exit code $status"; exit 1; }
echo "PASS: window, menu bar, Alt+Q, exit code 0"
