#!/usr/bin/env bash
# End to end: the default warrior's skin, written by ImageMagick as PNG, TGA
# and JPEG from the embedded PCX, and loaded with PCX after a flat red skin,
# looks as the start-up skin (the same pixels from the PCX) does on the
# paused first frame: PNG and TGA alike, JPEG within its losses. Alt+Q.
set -euo pipefail
source "$(dirname "$0")/viewer_lib.sh"
fixtures=$2
skin=$3
"$fixtures" "$WORK" || fail "could not write the fixture files"
# ImageMagick keeps a TGA's row order as it reads it and marks the file as
# stored from the bottom: told the top comes first, or given the rows flipped,
# it writes files whose pixels read as the PCX's, one of each row order.
convert "$skin" "$WORK/skin.png" &&
    convert "$skin" -orient TopLeft "$WORK/skin.tga" &&
    convert "$skin" -flip "$WORK/skin-bottom-up.tga" &&
    convert "$skin" -quality 95 "$WORK/skin.jpg" || fail "ImageMagick could not write the skins"

start_viewer "$1"
key p
key a # the first frame of the first animation, paused
wait_for 10 settles pcx || fail "the picture did not settle after P and A"

# load_skin <path>: PCX, the path typed into the file dialog.
load_skin() {
    open_through_dialog 1 "$1"
    xdotool windowfocus --sync "$WINDOW"
}

# Pixels that differ by more than 8 % from the start-up skin's picture.
for file in skin.png skin.tga skin-bottom-up.tga skin.jpg; do
    name=${file%.*}-${file##*.}
    load_skin "$WORK/red.pcx"
    wait_for 10 changes_from pcx "red-before-$name" || fail "the red skin did not replace the warrior's"
    load_skin "$WORK/$file"
    # Two equal shots alone could still be the red skin, before the file is drawn.
    wait_for 10 changes_from "red-before-$name" "loaded-$name" || fail "$file did not replace the red skin"
    wait_for 10 settles "$name" || fail "the picture did not settle after loading $file"
    count=$(differing pcx "$name" "$(scene_region pcx)")
    echo "$file: $count pixels differ from the PCX skin's picture"
    limit=0
    [ "$file" = skin.jpg ] && limit=200
    [ "$count" -le "$limit" ] || fail "$file is not shown as the PCX of the same pixels ($count pixels differ)"
done

quit_with_alt_q
echo "PASS: PNG, TGA and JPEG skins show as the PCX of the same pixels; Alt+Q"
