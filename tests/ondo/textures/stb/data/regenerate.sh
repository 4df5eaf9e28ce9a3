#!/usr/bin/env bash
# Rewrites the ImageMagick fixtures of the PNG, TGA and JPEG decoding and what
# ImageMagick itself decodes from them (<file>.rgb: red, green, blue per
# pixel, top row first as the file's orientation says, alpha left out).
set -euo pipefail
cd "$(dirname "$0")"
gradient() { # width height blue-expression, then the output options and file
    local size="$1x$2" blue="$3"
    shift 3
    convert -size "$size" xc: -channel R -fx 'i/w' -channel G -fx 'j/h' -channel B -fx "$blue" +channel "$@"
}
gradient 14 7 '(i+j)/(w+h)' -type Grayscale -depth 8 PNG:grey.png
gradient 14 7 '(i+j)/(w+h)' -type Palette -depth 8 PNG8:palette.png
gradient 14 7 '(i+j)/(w+h)' -depth 8 PNG24:truecolor.png
gradient 14 7 '(i+j)/(w+h)' -alpha set -channel A -fx '1-i/w' +channel -depth 8 PNG32:alpha.png
gradient 14 7 '(i+j)/(w+h)' -type GrayscaleAlpha -channel A -fx '1-i/w' +channel -depth 8 PNG:grey-alpha.png
gradient 14 7 '(i+j)/(w+h)' -depth 16 PNG48:deep.png
gradient 14 7 '(i+j)/(w+h)' -interlace PNG -depth 8 PNG24:interlaced.png
gradient 14 7 '(i+j)/(w+h)' -depth 8 -compress None TGA:truecolor.tga
gradient 14 7 '(i+j)/(w+h)' -alpha set -channel A -fx '1-i/w' +channel -depth 8 -compress RLE TGA:alpha-rle.tga
gradient 14 7 '(i+j)/(w+h)' -type Grayscale -depth 8 -compress None TGA:grey.tga
gradient 14 7 '(i+j)/(w+h)' -type Palette -depth 8 -compress None TGA:palette.tga
gradient 32 16 '0.5' -depth 8 -quality 90 -sampling-factor 2x2 JPEG:truecolor.jpg
gradient 32 16 '0.5' -type Grayscale -depth 8 -quality 90 JPEG:grey.jpg
gradient 32 16 '0.5' -depth 8 -quality 90 -interlace JPEG JPEG:progressive.jpg
for file in *.png *.tga *.jpg; do
    convert "$file" -auto-orient -alpha off -depth 8 "rgb:$file.rgb"
done
