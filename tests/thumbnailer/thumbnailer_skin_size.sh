#!/usr/bin/env bash
# The largest skin md2stage-thumbnailer decodes follows the size it is asked
# for: a skin past it leaves the model untextured, the thumbnail written and
# the reason on stderr; at a size that allows the skin, it is drawn with it.
# The skins are black PNGs beside the model, found by its base name.
#   thumbnailer_skin_size.sh <md2stage-thumbnailer> <default model>
set -euo pipefail
thumbnailer=$1
model=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A thumbnail of the model beside a black skin of the given size: its
# pixels brighter than a third, and the stderr in $work/stderr.
lit_pixels() {
    local skin_size=$1 size=$2
    rm -rf "$work/model" && mkdir "$work/model"
    cp "$model" "$work/model/tris.md2"
    convert -size "$skin_size" xc:black "$work/model/tris.png"
    "$thumbnailer" -s "$size" "$work/model/tris.md2" "$work/thumbnail.png" 2>"$work/stderr" ||
        fail "skin $skin_size at $size: exit code $?: $(cat "$work/stderr")"
    [ "$(identify -format '%wx%h' "$work/thumbnail.png")" = "${size}x$size" ] || fail "skin $skin_size at $size: no thumbnail"
    convert "$work/thumbnail.png" -alpha off -colorspace Gray -threshold 33% -format '%[fx:int(mean*w*h)]' info:
}

# At 256 pixels a skin may have 2048 x 2048 pixels.
black=$(lit_pixels 2048x2048 256)
[ ! -s "$work/stderr" ] || fail "a skin of 2048 x 2048 at 256: $(cat "$work/stderr")"
untextured=$(lit_pixels 2049x2048 256)
expected="md2stage-thumbnailer: warning: $work/model/tris.png: the model's skin was found but does not load: does not decode as PNG: 2049 x 2048 pixels: more than the 4194304 (2048 x 2048) a skin may have"
[ "$(cat "$work/stderr")" = "$expected" ] || fail "a skin of 2049 x 2048 at 256: $(cat "$work/stderr")"
echo "lit pixels at 256: $black with the black skin, $untextured untextured"
[ "$untextured" -gt $((2 * black + 1000)) ] || fail "the model without its skin is not drawn in the light grey"

# At 512 pixels, 4096 x 4096.
lit_pixels 2049x2048 512 >/dev/null
[ ! -s "$work/stderr" ] || fail "a skin of 2049 x 2048 at 512: $(cat "$work/stderr")"
echo "PASS: skins past the thumbnail's limit leave the model untextured, with the reason"
