#!/usr/bin/env bash
# End to end: on the paused scene, a left-button drag across the window turns
# the camera, as do a drag up and down; the wheel zooms in and out (a notch
# toward the user undoes a notch away); a double click brings the view back
# to the start. Alt+Q ends it.
set -euo pipefail
source "$(dirname "$0")/viewer_lib.sh"

start_viewer "$1"
key p
wait_for 10 settles start || fail "P did not pause the animation"
width=$(width_of start)
height=$(height_of start)
middle_x=$((width / 2))
middle_y=$((CLIENT_TOP + height / 2))

# drag <dx> <dy>: the left button held from the middle of the scene, moved in steps, released.
drag() {
    xdotool mousemove --window "$WINDOW" "$middle_x" "$middle_y" mousedown 1
    local step
    for step in 1 2 3 4 5; do
        xdotool mousemove --window "$WINDOW" $((middle_x + step * $1 / 5)) $((middle_y + step * $2 / 5))
    done
    xdotool mouseup 1
}

drag 60 0
wait_for 10 changes_from start across || fail "a drag across the window did not turn the camera"
wait_for 10 settles across || fail "the picture moved on after the drag"

drag 0 40
wait_for 10 changes_from across down || fail "a drag downward did not turn the camera"
wait_for 10 settles down || fail "the picture moved on after the drag"

# A plain move without the button turns nothing. F pressed twice after it
# shows when the viewer has taken the move: the floor goes, then the scene
# is back as it was before the move.
xdotool mousemove --window "$WINDOW" $((middle_x - 50)) $((middle_y - 50))
key f
wait_for 10 changes_from down no-floor || fail "F after the move did not take the floor away"
key f
wait_for 10 returns_to down still || fail "moving the pointer without the button changed the picture"

xdotool mousemove --window "$WINDOW" "$middle_x" "$middle_y" click 4
wait_for 10 changes_from down wheel-away || fail "the wheel did not zoom"
wait_for 10 settles wheel-away || fail "the picture moved on after the wheel"
xdotool click 5
wait_for 10 returns_to down wheel-back || fail "a notch back did not undo the zoom"

xdotool click --repeat 2 --delay 80 1
wait_for 10 returns_to start reset || fail "a double click did not reset the view"

quit_with_alt_q
echo "PASS: drags turn the camera, the wheel zooms, a double click resets the view; Alt+Q"
