#!/usr/bin/env bash
# md2stage-cli render end to end, with no display: a still, a transparent
# still, a contact sheet, and animated WebPs that libwebp's own tools and
# ImageMagick decode to the right number of frames, size and frame time; a
# refused input leaves no file behind. md2stage-cli draws through md2stage-render:
# it loads no OpenGL library itself, and says so when the renderer is missing.
#   render_outputs.sh <md2stage-cli> <folder of the default assets>
set -euo pipefail
cli=$1
assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY
model=(render "$assets/model.md2" --skin "$assets/model.pcx" --weapon "$assets/weapon.md2"
       --weapon-skin "$assets/weapon.pcx")
fail() { echo "FAIL: $*"; exit 1; }

"$cli" "${model[@]}" --frame 40 --size 200x150 -o "$work/still.png"
[ "$(identify -format '%wx%h %[channels]' "$work/still.png")" = "200x150 srgb" ] || fail "still: $(identify "$work/still.png")"

"$cli" "${model[@]}" --transparent --fit -o "$work/clear.png"
[ "$(identify -format '%[channels]' "$work/clear.png")" = "srgba" ] || fail "transparent still has no alpha"
corner_alpha=$(convert "$work/clear.png" -crop 10x10+0+0 -alpha extract -format '%[fx:maxima]' info:)
[ "$corner_alpha" = 0 ] || fail "transparent corner has alpha $corner_alpha"

# The run sequence: 6 frames at 10 a second; interpolated, 5 pictures a frame at 20 ms.
"$cli" "${model[@]}" --animate --sequence run --size 120x160 -o "$work/run.webp"
info=$(webpmux -info "$work/run.webp")
grep -q "Canvas size: 120 x 160" <<<"$info" || fail "canvas: $info"
grep -q "Number of frames: 6" <<<"$info" || fail "frames: $info"
webpinfo -quiet "$work/run.webp" || fail "webpinfo finds the file malformed"
[ "$(identify -format '%W %H %T\n' "$work/run.webp" | sort -u)" = "120 160 10" ] ||
    fail "ImageMagick reads: $(identify -format '%W %H %T\n' "$work/run.webp" | sort -u)"

# A decimal rate: each of the 6 frames shown 1 / 12.5 s, 80 ms.
"$cli" "${model[@]}" --animate --sequence run --fps 12.5 --size 120x160 -o "$work/decimal.webp"
durations=$(webpmux -info "$work/decimal.webp" | awk '$1 ~ /^[0-9]+:$/ { print $7 }' | sort | uniq -c | tr -s ' ')
[ "$durations" = " 6 80" ] || fail "--fps 12.5: frame times (count, ms):$durations"

"$cli" "${model[@]}" --animate --interpolate --sequence run --size 120x160 -o "$work/smooth.webp"
grep -q "Number of frames: 30" <<<"$(webpmux -info "$work/smooth.webp")" || fail "interpolated frames"
[ "$(identify -format '%T\n' "$work/smooth.webp" | sort -u)" = 2 ] || fail "interpolated delay"

# 11 sequences; the longest (stand) has 40 frames.
"$cli" "${model[@]}" --sheet --size 40x55 -o "$work/sheet.png"
[ "$(identify -format '%wx%h' "$work/sheet.png")" = "1600x803" ] || fail "sheet: $(identify "$work/sheet.png")"

status=0
"$cli" render "$work/still.png" -o "$work/refused.png" 2>"$work/message" || status=$?
[ "$status" = 1 ] || fail "a refused model exits with $status"
grep -q "still.png: not an MD2 model that loads" "$work/message" || fail "message: $(cat "$work/message")"
[ -z "$(ls -A "$work" | grep refused)" ] || fail "a refused model left a file: $(ls -A "$work")"

status=0
"$cli" render "$assets/model.md2" --size 0x5 -o "$work/refused.png" 2>/dev/null || status=$?
[ "$status" = 2 ] || fail "a bad --size exits with $status"

! readelf -d "$cli" | grep -q "NEEDED.*OSMesa" || fail "md2stage-cli itself needs OSMesa"
mkdir "$work/alone"
cp "$cli" "$work/alone/"
status=0
"$work/alone/md2stage-cli" render "$assets/model.md2" -o "$work/alone.png" 2>"$work/message" || status=$?
[ "$status" = 1 ] || fail "render without md2stage-render exits with $status"
grep -q "md2stage-cli: cannot start .*md2stage-render: No such file or directory" "$work/message" ||
    fail "message: $(cat "$work/message")"
[ ! -e "$work/alone.png" ] || fail "render without md2stage-render left a file"
echo "PASS: still, transparent, sheet, animated WebP, refusals, the renderer apart"
