#!/usr/bin/env bash
# End to end: "MD2" on the menu bar opens the file dialog; a typed path loads
# that model (a flat box: the skins are dropped with a new mesh and it has
# none of its own, so it shows untextured). "?" opens the About box and Enter closes it. Alt+Q ends it.
set -euo pipefail
source "$(dirname "$0")/viewer_lib.sh"
fixtures=$2
"$fixtures" "$WORK" || fail "could not write the fixture files"

start_viewer "$1"
width=$(identify -format '%w' "$WORK/measure.png")

# The middle of the body: the character's textured armour varies, the box's
# untextured face only changes smoothly with the lighting.
spread() {
    convert "$WORK/$1.png" -crop "$((width / 10))x$((width / 10))+$((width * 9 / 20))+$(($(height_of "$1") / 2))" +repage \
        -colorspace Gray -format '%[fx:standard_deviation]' info:
}
shot character
character_spread=$(spread character)
echo "spread in the middle of the character: $character_spread"

open_through_dialog 0 "$WORK/box.md2" file-dialog

box_shown() {
    shot box
    local middle
    middle=$(mean box "$((width / 10))x$((width / 10))+$((width * 9 / 20))+$(($(height_of box) / 2))")
    greater "$middle" 0.1 && greater "$(awk -v s="$character_spread" 'BEGIN { print s / 3 }')" "$(spread box)"
}
wait_for 20 box_shown || fail "the chosen model is not shown (spread $(spread box))"
echo "spread in the middle of the box: $(spread box)"

click_menu_bar 6
about=$(timeout 20 xdotool search --sync --onlyvisible --name '^About$' | head -n 1) || fail "? opened no About box"
import -window "$about" "$WORK/about.png"
xdotool windowfocus --sync "$about" key Return
wait_for 20 window_gone '^About$' || fail "Enter did not close the About box"
kill -0 "$VIEWER_PID" || fail "md2stage ended with the About box"

quit_with_alt_q
echo "PASS: MD2 -> file dialog -> typed path loads the model; ? -> About, Enter closes it; Alt+Q"
