#!/usr/bin/env bash
# End to end: F12 saves the paused view as a PNG in the Pictures folder
# (XDG_PICTURES_DIR): opaque RGB, the client area's size and scene, without
# the overlay; the overlay names the file for a while; F12 again takes the
# next name and leaves the first picture as it was.
set -euo pipefail
source "$(dirname "$0")/viewer_lib.sh"

export XDG_PICTURES_DIR="$WORK/pictures"
mkdir -p "$XDG_PICTURES_DIR"
start_viewer "$1"

key p
wait_for 10 settles paused || fail "P did not pause the animation"

pictures() { find "$XDG_PICTURES_DIR" -name '*.png' | sort; }
saved_count() { [ "$(pictures | wc -l)" -eq "$1" ]; }

key F12
wait_for 10 saved_count 1 || fail "F12 saved no picture in $XDG_PICTURES_DIR"
first=$(pictures)
name=$(basename "$first")
[[ $name =~ ^md2-all-[0-9]{3}\.png$ ]] || fail "picture named $name"
[ "$(identify -format '%[channels]' "$first")" = srgb ] || fail "$name is not opaque RGB"
cp "$first" "$WORK/saved.png"
[ "$(width_of saved)x$(height_of saved)" = "$(width_of paused)x$(height_of paused)" ] \
    || fail "$name is $(width_of saved)x$(height_of saved), the client area $(width_of paused)x$(height_of paused)"

# The scene below the overlay and above the notice is the one on screen.
between="$(width_of saved)x$(($(height_of saved) - 80))+0+60"
[ "$(differing paused saved "$between")" = 0 ] || fail "$name differs from the view"
# No overlay text in the picture; on screen the overlay and the notice.
[ "$(white_in saved "$(overlay_band 0)")" -eq 0 ] || fail "$name shows the overlay"
notice_band="300x10+3+$(($(height_of saved) - 16))"
[ "$(white_in saved "$notice_band")" -eq 0 ] || fail "$name shows the notice"
notice_shown() {
    shot notice
    [ "$(white_in notice "$notice_band")" -gt 30 ]
}
wait_for 10 notice_shown || fail "no notice of the saved picture"

checksum=$(md5sum <"$first")
key F12
wait_for 10 saved_count 2 || fail "F12 again saved no second picture"
second=$(pictures | grep -v -x "$first")
[ "$(basename "$second")" = "${name%.png}-2.png" ] || fail "second picture named $(basename "$second")"
[ "$(md5sum <"$first")" = "$checksum" ] || fail "the second picture changed the first"

quit_with_alt_q
echo "PASS: F12 saves the view as $name, then ${name%.png}-2.png"
