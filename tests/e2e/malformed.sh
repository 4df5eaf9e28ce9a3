#!/usr/bin/env bash
# End to end: md2stage started with four malformed files (a truncated model
# mesh, a PCX skin claiming 65535 by 65535 pixels, a weapon mesh with vertex
# indices out of range, a BMP skin with a lying palette size) shows the scene
# without them: the floor and the frame rate, no model, once one warning box
# has named the four files (and stderr a line each). It keeps drawing (F
# takes the floor away and brings it back) and Alt+Q ends it with exit code 0.
set -euo pipefail
source "$(dirname "$0")/viewer_lib.sh"
fixtures=$2
"$fixtures" "$WORK" || fail "could not write the malformed files"

start_viewer "$1" "$WORK/truncated.md2" "$WORK/huge.pcx" "$WORK/bad-indices.md2" "$WORK/lying-palette.bmp"
dismiss_warning
for file in truncated.md2 huge.pcx bad-indices.md2 lying-palette.bmp; do
    grep -q "^md2stage: $WORK/$file: ." "$WORK/viewer.err" || fail "stderr does not name $file: $(cat "$WORK/viewer.err")"
done
xdotool windowfocus --sync "$WINDOW"
shot start
width=$(width_of start)
height=$(height_of start)

# No model: the middle of the window, where one would stand, is background.
middle=$(convert "$WORK/start.png" -crop "$((width / 3))x$((height / 4))+$((width / 3))+$((height / 4))" +repage \
    -colorspace Gray -threshold 8% -format '%[fx:mean]' info:)
echo "non-background share of the middle: $middle"
greater 0.02 "$middle" || fail "something is drawn where no model should be ($middle)"

lower="${width}x$((height / 5))+0+$((height - height / 5 - 1))"
floor=$(mean start "$lower")
greater "$floor" 0.04 || fail "no floor at the bottom ($floor)"
# The empty models have no frame to name: the overlay shows the frame rate only.
[ "$(white_in start "$(overlay_band 0)")" -gt 15 ] || fail "overlay line 1 missing"
for line in 1 2 3; do
    [ "$(white_in start "$(overlay_band "$line")")" -eq 0 ] || fail "overlay line $((line + 1)) shown without a frame"
done

key f
wait_for 10 changes_from start no-floor "$lower" 20 || fail "F did not take the floor away: the viewer stopped drawing"
key f
wait_for 10 returns_to start floor-again || fail "F pressed again did not bring the floor back"

quit_with_alt_q
echo "PASS: malformed files left out, floor and frame rate drawn, F answered, Alt+Q with exit code 0"
