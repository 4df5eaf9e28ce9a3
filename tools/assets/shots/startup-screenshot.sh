#!/usr/bin/env bash
# Takes a screenshot of md2stage a few seconds after start-up, with the
# embedded defaults or the arguments given, and ends it with Alt+Q:
#   tools/assets/shots/startup-screenshot.sh <md2stage binary> <out.png> [arguments...]
# Needs an X display (Xvfb is fine), xdotool and ImageMagick.
set -euo pipefail
viewer=$1
out=$2
shift 2
"$viewer" "$@" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^(.* - )?MD2$' | head -n 1)
sleep "${SHOT_SECONDS:-4}"
import -window "$window" -depth 8 "$out"
xdotool windowfocus --sync "$window" key --clearmodifiers alt+q
wait "$pid"
trap - EXIT
