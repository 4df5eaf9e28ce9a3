#!/usr/bin/env bash
# End to end: a mesh in a game-like tree (game/models/things/box/tris.md2,
# whose stored skin name "models/things/green.pcx" lies one folder above it)
# appears with its own green skin, opened from the MD2 dialog and as the one
# path on the command line. Alt+Q ends each run.
set -euo pipefail
source "$(dirname "$0")/viewer_lib.sh"
fixtures=$2
"$fixtures" "$WORK" || fail "could not write the fixture files"
mesh=$WORK/game/models/things/box/tris.md2

# green_box <name>: the middle of the client area shows the green skin.
green_box() {
    shot "$1"
    local middle="12x12+$(($(width_of "$1") / 2 - 6))+$(($(height_of "$1") / 2 - 6))" r g b
    read -r r g b < <(echo "$(mean "$1" "$middle" r) $(mean "$1" "$middle" g) $(mean "$1" "$middle" b)")
    echo "middle of $1: rgb $r $g $b"
    greater "$g" 0.2 && greater "$g" "$(awk -v r="$r" -v b="$b" 'BEGIN { print 2 * (r > b ? r : b) }')"
}

start_viewer "$1"
open_through_dialog 0 "$mesh"
wait_for 20 green_box from-dialog || fail "the mesh opened with MD2 does not wear its own skin"
quit_with_alt_q

start_viewer "$1" "$mesh"
wait_for 20 green_box one-path || fail "the mesh given as the one path does not wear its own skin"
quit_with_alt_q
echo "PASS: the mesh wears its own skin from the MD2 dialog and as the one command-line path; Alt+Q"
