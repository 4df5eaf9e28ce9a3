#!/usr/bin/env bash
# End to end: md2stage starts with the default character standing on the
# floor, drawn where the model stands, and the overlay's four lines at the top
# left; the window keeps drawing (the animation runs); Alt+Q ends it with 0.
set -euo pipefail
source "$(dirname "$0")/viewer_lib.sh"

start_viewer "$1"
shot start
width=$(width_of start)
height=$(height_of start)
echo "client area ${width}x${height} below row $CLIENT_TOP"

# The model stands in the middle: its body covers most of a central strip.
body=$(convert "$WORK/start.png" -crop "$((width / 6))x$((height / 3))+$((width * 5 / 12))+$((height / 4))" +repage \
    -colorspace Gray -threshold 8% -format '%[fx:mean]' info:)
echo "non-background share of the central strip: $body"
greater "$body" 0.6 || fail "no model in the middle of the window"

# Above the floor at the sides there is only background.
sides=$(lit start "$((width / 8))x$((height / 5))+$((width - width / 8 - 2))+$((height / 4))")
greater 0.01 "$sides" || fail "the background right of the model is not black ($sides)"

# The floor fills the bottom: textured, translucent, never black.
floor=$(mean start "${width}x$((height / 20))+0+$((height - height / 20 - 1))")
greater "$floor" 0.04 || fail "no floor at the bottom ($floor)"

for line in 0 1 2 3; do
    count=$(white_in start "$(overlay_band "$line")")
    echo "overlay line $((line + 1)): $count white pixels"
    [ "$count" -gt 15 ] || fail "overlay line $((line + 1)) missing at the top left"
done

wait_for 10 changes_from start later || fail "the picture does not change: nothing animates"
quit_with_alt_q
echo "PASS: character, floor, overlay, animation, Alt+Q with exit code 0"
