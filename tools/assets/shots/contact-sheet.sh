#!/usr/bin/env bash
# Renders the contact sheet of the default model with the viewer itself:
#   tools/assets/shots/contact-sheet.sh <md2shots binary> <out.png>
# Needs an X display (Xvfb is fine) and ImageMagick.
set -euo pipefail
shots=$1
out=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$shots" "$work"

# One row per sequence, six frames each, labelled with the frame's name.
cells=()
for picture in "$work"/frame-*.ppm; do
    name=$(basename "$picture" .ppm)
    name=${name#frame-*-}
    cell="$work/cell-$(basename "$picture" .ppm).png"
    convert "$picture" -crop 306x440+20+20 +repage -resize 50% "$cell"
    cells+=(-label "$name" "$cell")
done
montage "${cells[@]}" -tile 6x -geometry +3+3 -background '#202020' -fill '#d0d0d0' \
    -font Liberation-Sans -pointsize 12 "$work/sheet.png"
convert "$work/sheet.png" -background '#202020' -fill white -font Liberation-Sans-Bold -pointsize 16 \
    -gravity north -splice 0x28 -annotate +0+6 \
    'md2stage default model: stand, run, attack, pain, jump, flip, salute, taunt, wave, point, death' \
    -depth 8 "$out"
