#!/usr/bin/env bash
# End to end: Options -> Wireframe through the menu (a click on "Options",
# then the item's mnemonic in the open menu) toggles wireframe, and the
# item's check mark follows: it differs after the first toggle and is back
# after the second.
set -euo pipefail
source "$(dirname "$0")/viewer_lib.sh"

start_viewer "$1"
key p
key n # no overlay: nothing changes while the menu is looked at
wait_for 10 settles base || fail "P did not pause the animation"

# open_options <name>: clicks "Options" and saves the menu that opens as $WORK/<name>.png.
open_options() {
    import -window root "$WORK/root-closed.png"
    click_menu_bar 5
    menu_open() {
        import -window root "$WORK/root-open.png"
        greater "$(compare -metric AE "$WORK/root-closed.png" "$WORK/root-open.png" null: 2>&1 | cut -d' ' -f1)" 500
    }
    wait_for 10 menu_open || fail "clicking Options opened no menu"
    # Until two looks in a row agree: the menu has finished drawing.
    menu_drawn() {
        cp "$WORK/root-open.png" "$WORK/root-previous.png"
        import -window root "$WORK/root-open.png"
        [ "$(compare -metric AE "$WORK/root-previous.png" "$WORK/root-open.png" null: 2>&1 | cut -d' ' -f1)" = 0 ]
    }
    wait_for 10 menu_drawn || fail "the menu kept changing"
    local box
    # compare exits 1 for images that differ, which they do.
    box=$({ compare "$WORK/root-closed.png" "$WORK/root-open.png" -compose src -highlight-color white \
        -lowlight-color black miff:- 2>/dev/null || true; } | convert - -format '%@' info:)
    convert "$WORK/root-open.png" -crop "$box" +repage "$WORK/$1.png"
    echo "menu $1 at $box"
}

open_options menu-before
key w
wait_for 10 changes_from base wireframe || fail "Options -> Wireframe did not change the picture"
# The first change seen may be the menu itself, still up: the reference is
# the picture once it holds still.
wait_for 10 settles wireframe || fail "the picture kept changing after Options -> Wireframe"

open_options menu-checked
key Escape
wait_for 10 returns_to wireframe closed || fail "Escape did not close the menu"
[ "$(differing menu-before menu-checked)" -gt 5 ] || fail "the Wireframe item's check mark did not change"

open_options menu-again
key w
wait_for 10 returns_to base unwired || fail "Options -> Wireframe again did not restore the picture"
open_options menu-after
key Escape
[ "$(differing menu-before menu-after)" = 0 ] || fail "the check mark did not go back"

quit_with_alt_q
echo "PASS: Options -> Wireframe toggles the picture and its check mark"
