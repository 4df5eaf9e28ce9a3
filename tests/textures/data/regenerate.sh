#!/usr/bin/env bash
# Rewrites the ImageMagick fixtures and what ImageMagick itself decodes from
# them (<file>.rgb: red, green, blue per pixel, top row first).
set -euo pipefail
cd "$(dirname "$0")"
gradient() { # width height blue-expression, then the output options and file
    local size="$1x$2" blue="$3"
    shift 3
    convert -size "$size" xc: -channel R -fx 'i/w' -channel G -fx 'j/h' -channel B -fx "$blue" +channel -depth 8 "$@"
}
gradient 14 7 '(i+j)/(w+h)' -type TrueColor PCX:truecolor.pcx
gradient 14 7 '(i+j)/(w+h)' -type Palette PCX:palette.pcx
gradient 16 7 '(i+j)/(w+h)' -type TrueColor BMP3:truecolor.bmp
gradient 16 6 '0.5' -type Palette -compress None BMP3:palette.bmp
for file in *.pcx *.bmp; do
    convert "$file" -depth 8 "rgb:$file.rgb"
done
