#!/usr/bin/env bash
# End to end: four command-line paths load the model mesh, model skin, weapon
# mesh and weapon skin: a red box in the middle, a blue box at its left. With
# empty skin paths ("") the skins are looked up: the game tree's mesh wears
# its green skin, and the weapon the blue one beside it (blade.bmp).
set -euo pipefail
source "$(dirname "$0")/viewer_lib.sh"
fixtures=$2
"$fixtures" "$WORK" || fail "could not write the fixture files"

start_viewer "$1" "$WORK/box.md2" "$WORK/red.pcx" "$WORK/blade.md2" "$WORK/blue.bmp"
shot boxes
width=$(width_of boxes)
height=$(height_of boxes)

# patch <x share> <y share>: a 12 by 12 region around that point of the client area.
patch() { echo "12x12+$(awk -v s="$1" -v w="$width" 'BEGIN { print int(s * w) - 6 }')+$(awk -v s="$2" -v h="$height" 'BEGIN { print int(s * h) - 6 }')"; }

# rgb <shot> <patch>: the mean red, green and blue of the patch in the shot.
rgb() { echo "$(mean "$1" "$2" r) $(mean "$1" "$2" g) $(mean "$1" "$2" b)"; }

model=$(patch 0.5 0.5)
weapon=$(patch 0.21 0.58)
read -r mr mg mb < <(rgb boxes "$model")
read -r wr wg wb < <(rgb boxes "$weapon")
echo "model patch rgb $mr $mg $mb, weapon patch rgb $wr $wg $wb"
greater "$mr" 0.2 && greater "$mr" "$(awk -v g="$mg" -v b="$mb" 'BEGIN { print 3 * (g > b ? g : b) }')" \
    || fail "the model from the command line is not the red box"
greater "$wb" 0.2 && greater "$wb" "$(awk -v r="$wr" -v g="$wg" 'BEGIN { print 3 * (r > g ? r : g) }')" \
    || fail "the weapon from the command line is not the blue box"

quit_with_alt_q

cp "$WORK/blue.bmp" "$WORK/blade.bmp"
start_viewer "$1" "$WORK/game/models/things/box/tris.md2" "" "$WORK/blade.md2" ""
shot looked-up
read -r mr mg mb < <(rgb looked-up "$model")
read -r wr wg wb < <(rgb looked-up "$weapon")
echo "with empty skin paths: model patch rgb $mr $mg $mb, weapon patch rgb $wr $wg $wb"
greater "$mg" 0.2 && greater "$mg" "$(awk -v r="$mr" -v b="$mb" 'BEGIN { print 2 * (r > b ? r : b) }')" \
    || fail "an empty model skin path does not look up the mesh's own green skin"
greater "$wb" 0.2 && greater "$wb" "$(awk -v r="$wr" -v g="$wg" 'BEGIN { print 3 * (r > g ? r : g) }')" \
    || fail "an empty weapon skin path does not look up the blue skin beside the weapon"
quit_with_alt_q
echo "PASS: the four command-line paths load model, skin, weapon and weapon skin; empty skin paths are looked up"
