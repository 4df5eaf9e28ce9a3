#!/usr/bin/env bash
# The render of the default assets at the start-up view equals the viewer's
# own first picture (overlay off) to within a few pixels. The viewer draws
# under the current X display; the render runs with none.
#   render_equals_viewer.sh <viewer_picture> <md2stage-cli> <folder of the default assets>
set -euo pipefail
viewer_picture=$1
cli=$2
assets=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$viewer_picture" "$work/viewer.ppm"
env -u DISPLAY "$cli" render "$assets/model.md2" --skin "$assets/model.pcx" \
    --weapon "$assets/weapon.md2" --weapon-skin "$assets/weapon.pcx" -o "$work/render.png"

viewer_size=$(identify -format '%wx%h' "$work/viewer.ppm")
render_size=$(identify -format '%wx%h' "$work/render.png")
echo "viewer $viewer_size, render $render_size"
[ "$viewer_size" = "$render_size" ] || { echo "FAIL: the sizes differ"; exit 1; }

# Pixels that differ by more than 2 % in a channel, of the 165 042.
differing=$(compare -metric AE -fuzz 2% "$work/viewer.ppm" "$work/render.png" null: 2>&1 || true)
lit=$(convert "$work/render.png" -colorspace Gray -threshold 10% -format '%[fx:int(mean*w*h)]' info:)
echo "differing pixels: $differing; lit pixels: $lit"
[ "$lit" -gt 20000 ] || { echo "FAIL: the render shows next to nothing"; exit 1; }
[ "${differing%%.*}" -le 20 ] || {
    cp "$work/viewer.ppm" "$work/render.png" "${TMPDIR:-/tmp}/" 2>/dev/null || true
    echo "FAIL: $differing pixels differ"
    exit 1
}
echo "PASS: the render equals the viewer's picture"
