#!/usr/bin/env bash
# End to end: the shortcut keys change the picture as they should. P pauses
# the animation; A twice shows the first frame of the second animation; then,
# on the paused picture, R, S, F and W change the scene and N the overlay,
# each undone by pressing it again; holding an arrow key turns the camera.
set -euo pipefail
source "$(dirname "$0")/viewer_lib.sh"

start_viewer "$1"
width=$(identify -format '%w' "$WORK/measure.png")

key p
wait_for 10 settles paused || fail "P did not pause the animation"
key a
key a
wait_for 10 changes_from paused second || fail "A did not select another animation"
wait_for 10 settles base || fail "the picture moved after A while paused"
height=$(height_of base)
upper="${width}x$((height / 2 - 60))+0+60"  # above the floor
lower="${width}x$((height / 5))+0+$((height - height / 5 - 1))" # the front of the floor

# press_twice <key> <name> <geometry>: the key changes the region, pressing it again restores the scene.
press_twice() {
    key "$1"
    wait_for 10 changes_from base "$2" "$3" 20 || fail "$1 did not change the picture"
    key "$1"
    wait_for 10 returns_to base "$2-again" || fail "$1 pressed again did not restore the picture"
}

# R: the mirror image under the floor goes, the upper scene stays.
press_twice r reflection "$lower"
[ "$(differing base reflection "$upper")" = 0 ] || fail "R changed the scene above the floor"

# S: the shadow on the floor goes, the model stays.
press_twice s shadow "${width}x$((height / 2))+0+$((height / 2 - 1))"
[ "$(differing base shadow "$upper")" = 0 ] || fail "S changed the scene above the floor"

# F: no floor, no reflection, no shadow: the front of the floor turns black.
press_twice f floor "$lower"
floor_left=$(mean floor "$lower")
greater 0.01 "$floor_left" || fail "F left something at the front of the floor ($floor_left)"

# W: outlines only; the model's body is mostly background now.
press_twice w wireframe "$upper"
body() { convert "$WORK/$1.png" -crop "$((width / 6))x$((height / 4))+$((width * 5 / 12))+$((height / 4))" +repage \
    -colorspace Gray -threshold 8% -format '%[fx:mean]' info:; }
greater "$(body base)" "$(awk -v w="$(body wireframe)" 'BEGIN { print 2 * w }')" \
    || fail "W did not turn the model into outlines"

# N: the overlay's lines vanish.
for line in 0 1 2 3; do
    [ "$(white_in base "$(overlay_band "$line")")" -gt 15 ] || fail "overlay line $((line + 1)) missing"
done
key n
overlay_gone() {
    shot overlay
    local line
    for line in 0 1 2 3; do
        [ "$(white_in overlay "$(overlay_band "$line")")" -eq 0 ] || return 1
    done
}
wait_for 10 overlay_gone || fail "N did not hide the overlay"
key n

# Arrows: held, they turn the camera; the paused scene changes.
for arrow in Left Up Right Down; do
    wait_for 10 settles before-"$arrow" || fail "the picture did not settle before $arrow"
    xdotool windowfocus --sync "$WINDOW" keydown "$arrow"
    changed=0
    wait_for 10 changes_from before-"$arrow" after-"$arrow" && changed=1
    xdotool keyup "$arrow"
    [ "$changed" -eq 1 ] || fail "holding $arrow did not turn the camera"
done

quit_with_alt_q
echo "PASS: P, A, R, S, F, W, N and the arrow keys change the picture; Alt+Q"
